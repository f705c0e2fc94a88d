#pragma once
// TfrmDefine: Define New Device and Edit Current Device. A table of register
// descriptions and values with a register count, a fill value, the device's
// name and address; OK applies it all to the User Definable Device window.
// The table keeps the texts of all 256 registers, so rows hidden by a smaller
// count come back with their texts when the count grows again.
#include <QAbstractTableModel>
#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;
class QTableView;

namespace tw {

class HexCellDelegate;
class TfrmLongI2C;

class DefineTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kRows = 256;
    enum Column { Description = 0, Value = 1 };

    explicit DefineTableModel(QObject* parent = nullptr);

    [[nodiscard]] int count() const { return count_; }
    void setCount(int n);
    [[nodiscard]] const QString& description(int row) const { return rows_[idx(row)].description; }
    [[nodiscard]] const QString& value(int row) const { return rows_[idx(row)].value; }
    void setRow(int row, const QString& description, const QString& value);
    void setDescription(int row, const QString& description);
    // Rows 1 to count-1: an empty description becomes "Undefined Register", an empty value "FF".
    void fillEmpty();
    void setAllValues(const QString& value);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Row {
        QString description;
        QString value;
    };
    [[nodiscard]] static std::size_t idx(int row) { return static_cast<std::size_t>(row); }
    std::array<Row, kRows> rows_;
    int count_ = kRows;
};

class TfrmDefine : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDefine(TfrmLongI2C& device);
    ~TfrmDefine() override;

    // Define New Device: a fresh table of 256 "FF" registers, address AE.
    void defineNew();
    // Edit Current Device: the table, name and address from the window;
    // fresh says the dialog was just made.
    void editCurrent(bool fresh);

    void edtAddressChange();
    void edtAddressExit();
    void edtSpinChange();
    void spnRegistersUpClick();
    void spnRegistersDownClick();
    void edtFillChange();
    void edtFillExit();
    void btnOKClick();
    void btnCancelClick();

    [[nodiscard]] DefineTableModel& table() { return table_; }
    // A value cell's completion when its editing ends: "" becomes "FF", "7" "07".
    [[nodiscard]] static QString completedValue(const QString& text);

private:
    void selectLastRow();

    TfrmLongI2C& device_;
    DefineTableModel table_;
    QLineEdit* edtName_;
    QLineEdit* edtAddress_;
    QLineEdit* edtSpin_;
    QLineEdit* edtFill_;
    QTableView* stgDefinition_;
    HexCellDelegate* valueDelegate_;
    HexCellDelegate* descriptionDelegate_;
    bool newDevice_ = false;
};

}  // namespace tw
