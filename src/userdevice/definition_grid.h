#pragma once
// The User Definable Device's register grid `stgMemory`: a table view over the
// definition, 16 registers a row, one row per started block of 16 defined
// registers. Cells take two upper-case hex characters; leaving a cell with Tab
// completes it ("" becomes "00", "7" becomes "07").
#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

namespace tw {

class DeviceDefinition;

class DefinitionGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DefinitionGridModel(DeviceDefinition& definition, QObject* parent = nullptr);

    [[nodiscard]] static int registerOf(const QModelIndex& index) { return index.row() * 16 + index.column(); }
    [[nodiscard]] QModelIndex indexOf(int r) const { return index(r / 16, r % 16); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void followMaxRegister(int maxRegister);

    DeviceDefinition& definition_;
    int rows_;
};

// A cell's editor: two characters at most, upper case, hex digits only (or any
// text). Its completion runs when the cell is left with Tab, or whenever its
// editing ends.
class HexCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class CompleteWhen { LeftWithTab, EditingEnds };
    HexCellDelegate(CompleteWhen when, std::function<QString(const QString&)> completion, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // Hands an open editor's text to the model and closes it (a dialog's OK).
    void commitOpenEditor();
    void setAnyText(bool on) { anyText_ = on; }

signals:
    // A cell was opened for editing.
    void editingStarted() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CompleteWhen when_;
    std::function<QString(const QString&)> completion_;
    bool anyText_ = false;
    mutable QPointer<QWidget> editor_;
};

class DefinitionGridView : public QTableView {
    Q_OBJECT
public:
    explicit DefinitionGridView(QWidget* parent = nullptr);
    // Typed letters open the cell instead of searching the grid.
    void keyboardSearch(const QString&) override {}
    [[nodiscard]] bool editing() const { return state() == EditingState; }
};

}  // namespace tw
