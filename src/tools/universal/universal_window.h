#pragma once
// The Universal Transmitter/Receiver: five free-form messages of up to 22 bytes,
// each with an optional repeated START inside, sent one at a time, as a sequence
// once or repeatedly, read back into the message, and kept in a data file.
#include <QGroupBox>
#include <QLineEdit>
#include <array>
#include <functional>

#include "tools/universal/universal_body.h"
#include "tools/universal/universal_message.h"
#include "widgets/device_window.h"

class QProgressBar;
class QPushButton;
class QSpinBox;

namespace tw {

class TfrmUniversal : public DeviceWindow {
    Q_OBJECT
public:
    explicit TfrmUniversal(AppContext& context);

    void FormCreate() override;
    bool canClose() override;

    void btnSendClick();
    void btnSingleClick();
    void btnRepeatClick();
    void btnStopClick();
    void mnuOpenClick();
    void mnuSaveAsClick();

    // Message g (1 to 5) as the window holds it now.
    [[nodiscard]] universal::Message message(int g);
    // Shows a body in message g's row.
    void Display(int g, const QString& body);
    [[nodiscard]] int activeMessage() const { return active_; }
    void setActiveMessage(int g);
    [[nodiscard]] bool running() const { return running_; }

    // The wait between the messages of Single and Repeat, in milliseconds; it
    // keeps the window responsive. Tests replace it.
    std::function<void(int ms)> LoopDelay;

protected:
    bool keyDown(QWidget* target, QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QGroupBox* group = nullptr;
        QLineEdit* start = nullptr;
        QLineEdit* address = nullptr;
        QLineEdit* direction = nullptr;
        std::array<QLineEdit*, universal::kCellBoxes> cells{};
        QString body;
    };

    void buildLayout();
    QGroupBox* buildRow(int g);
    // The body of message g from its boxes.
    QString Data(int g);
    [[nodiscard]] QStringList cellTexts(int g) const;
    void showBoxes(int g, const QStringList& texts);
    void styleBox(QLineEdit* box);
    bool sendMessage(int g);
    // The message numbers of the sequence; false (and a message) when it holds none.
    bool sequenceNumbers(std::vector<int>& numbers);
    void startRun(bool repeat);
    void runSequence(const std::vector<int>& numbers, bool repeat);
    void finishRun();
    void closeWhenIdle();
    [[nodiscard]] bool locate(QWidget* widget, int& g, int& cell) const;
    void cellChanged(int g, int cell);
    void cellExit(int g, int cell);
    void applyEdit(int g, int cell, const std::optional<universal::Edit>& edit);

    std::array<Row, 5> rows_;
    int active_ = 1;
    QGroupBox* grbSend_ = nullptr;
    QPushButton* btnSend_ = nullptr;
    QPushButton* btnSingle_ = nullptr;
    QPushButton* btnRepeat_ = nullptr;
    QPushButton* btnStop_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    QLineEdit* edtSequence_ = nullptr;
    QSpinBox* spnDelay_ = nullptr;
    bool sendBusy_ = false;
    bool runBusy_ = false;
    bool running_ = false;  // Repeat goes on while it is set
    bool displaying_ = false;
    bool lastSendOk_ = false;
};

}  // namespace tw
