#pragma once
// The Add Ports dialog: a port address typed in, or one used before, becomes a
// port the Options menu offers. The list of ports used before is kept in the
// user's settings as NonstandardLPT1..NonstandardLPT10.
#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tw {

class TfrmAddLPT : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxStored = 10;

    explicit TfrmAddLPT(QWidget* parent = nullptr);
    // Writes the list back: values 1..n in list order, none after them.
    ~TfrmAddLPT() override;

    [[nodiscard]] QListWidget* lstPort() const { return lstPort_; }

    void btnAddLPTClick();
    void btnAddFromRegistryClick();
    void btnDeleteAddressClick();

signals:
    // The user asked to use this port.
    void portAdded(std::uint16_t base);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edtPortValue_;
    QLabel* lblPortProblem_;
    QListWidget* lstPort_;
};

}  // namespace tw
