#pragma once
// The Bus Monitor: every transaction any window puts on the bus, START to STOP,
// as the recorder wrote it down, in a dock of the frame. Pause, Clear, a filter
// by address, copy of the selected rows, and saving as text or as a VCD waveform.
#include <QDockWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace tw {

class BusRecorder;
class TransactionModel;
struct AppContext;

class BusMonitor : public QDockWidget {
    Q_OBJECT
public:
    BusMonitor(BusRecorder& recorder, AppContext& context, QWidget* parent = nullptr);

    [[nodiscard]] TransactionModel* model() const { return model_; }
    [[nodiscard]] QTableView* view() const { return tblTransactions_; }
    // Takes in the newest transactions now (the timer does it ten times a second).
    void refresh();

    void btnPauseClick(bool paused);
    void btnClearClick();
    void btnSaveTextClick();
    void btnExportVcdClick();
    void copySelection();

private:
    void filterChanged(const QString& text);
    [[nodiscard]] std::vector<std::size_t> rowsToSave() const;
    void save(const QString& caption, const QString& filter, const std::string& contents);

    BusRecorder& recorder_;
    AppContext& context_;
    TransactionModel* model_;
    QTableView* tblTransactions_;
    QPushButton* btnPause_;
    QLineEdit* edtFilter_;
    QLabel* lblCount_;
    QTimer* timer_;
};

}  // namespace tw
