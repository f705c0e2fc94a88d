#pragma once
// Options ▸ Scan Bus: probes every address the cautious way and shows who
// answered in the familiar 8 × 16 grid; choosing a found address lists the
// windows that work at it, and a double-click opens one there.
#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

namespace tw {

class BusScan;
class I2CAdapter;

class ScanDialog : public QDialog {
    Q_OBJECT
public:
    struct WindowChoice {
        QString menuItem;  // "mnuPCA9554"
        QString caption;   // "PCA9554  8-bit I/O Expander"
    };
    // The windows that can work at a slave address (write form).
    using WindowsAt = std::function<QList<WindowChoice>(std::uint8_t address)>;
    // Opens a window by its menu item at a slave address.
    using OpenAt = std::function<void(const QString& menuItem, std::uint8_t address)>;

    ScanDialog(I2CAdapter& adapter, WindowsAt windowsAt, OpenAt openAt, QWidget* parent = nullptr);
    ~ScanDialog() override;

    void btnScanClick();
    void btnCancelClick();
    // Probes a batch of addresses; the timer calls it until the scan is done.
    void scanSome();
    [[nodiscard]] bool scanning() const;

protected:
    void reject() override;

private:
    void showCell(int address);
    void cellChosen();
    void openChosen();

    I2CAdapter& adapter_;
    WindowsAt windowsAt_;
    OpenAt openAt_;
    std::unique_ptr<BusScan> scan_;
    QTableWidget* tblScan_;
    QCheckBox* chbReserved_;
    QProgressBar* prgScan_;
    QPushButton* btnScan_;
    QPushButton* btnCancel_;
    QLabel* lblResult_;
    QListWidget* lstWindows_;
    QTimer* timer_;
};

}  // namespace tw
