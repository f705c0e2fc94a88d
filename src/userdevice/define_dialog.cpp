/*
 * Runs the register-definition dialog of the User Definable Device window. The table model holds
 * 256 fixed rows and shows only the first count_ of them; the dialog adds fields for the device's
 * name, address, register count and fill value. defineNew or editCurrent loads the table and shows
 * the dialog, and edits reach the model through setData and the two hex-cell delegates. btnOKClick
 * writes the name, address, values and descriptions back into the TfrmLongI2C device's definition.
 * The dialog deletes itself when closed, and its destructor re-enables the device's File and Edit
 * menus.
 */
#include "userdevice/define_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "services/prompter.h"
#include "userdevice/definition_grid.h"
#include "userdevice/hex_text.h"
#include "userdevice/long_i2c_window.h"
#include "widgets/device_window.h"
#include "widgets/hex_field.h"

namespace tw {

DefineTableModel::DefineTableModel(QObject* parent) : QAbstractTableModel(parent)
{
    // Every one of the 256 rows starts as an undefined register with value FF, and count_ starts
    // at kRows, so all of them are visible at first.
    rows_.fill({kUndefinedRegister, QStringLiteral("FF")});
}

void DefineTableModel::setCount(int n)
{
    // Only the visible window of rows grows or shrinks at the end; rows_ is never touched here, so
    // hidden rows keep their texts. For example, going from 256 to 10 removes view rows 10 to 255.
    n = std::clamp(n, 1, kRows);
    if (n > count_) {
        beginInsertRows({}, count_, n - 1);
        count_ = n;
        endInsertRows();
    } else if (n < count_) {
        beginRemoveRows({}, n, count_ - 1);
        count_ = n;
        endRemoveRows();
    }
}

void DefineTableModel::setRow(int row, const QString& description, const QString& value)
{
    // The row is stored even when it is beyond count_, but views are told only about visible rows,
    // because an index past rowCount would be invalid.
    rows_[idx(row)] = {description, value};
    if (row < count_)
        emit dataChanged(index(row, 0), index(row, 1));
}

void DefineTableModel::setDescription(int row, const QString& description)
{
    // The row keeps its current value and only the description changes.
    setRow(row, description, rows_[idx(row)].value);
}

void DefineTableModel::fillEmpty()
{
    // Row 0 is deliberately left out, so an empty first row stays empty. The change signal still
    // covers rows 0 to count_-1 in both columns.
    for (int row = 1; row < count_; ++row) {
        Row& r = rows_[idx(row)];
        if (r.description.isEmpty())
            r.description = kUndefinedRegister;
        if (r.value.isEmpty())
            r.value = QStringLiteral("FF");
    }
    emit dataChanged(index(0, 0), index(count_ - 1, 1));
}

void DefineTableModel::setAllValues(const QString& value)
{
    // Only visible rows are overwritten; hidden rows keep their old values until the count brings
    // them back.
    for (int row = 0; row < count_; ++row)
        rows_[idx(row)].value = value;
    emit dataChanged(index(0, Value), index(count_ - 1, Value));
}

int DefineTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count_;
}

int DefineTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant DefineTableModel::data(const QModelIndex& index, int role) const
{
    // Only the display, edit and alignment roles get answers; every other role gets an empty
    // QVariant.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole))
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == Value ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    const Row& row = rows_[idx(index.row())];
    return index.column() == Value ? row.value : row.description;
}

bool DefineTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    Row& row = rows_[idx(index.row())];
    (index.column() == Value ? row.value : row.description) = value.toString();
    emit dataChanged(index, index);
    return true;
}

QVariant DefineTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return hex2(static_cast<std::uint8_t>(section));
    return section == Value ? QStringLiteral("Value\n(Hex)") : QStringLiteral("Register Description");
}

Qt::ItemFlags DefineTableModel::flags(const QModelIndex& index) const
{
    // Every valid cell in both columns is editable.
    return index.isValid() ? QAbstractTableModel::flags(index) | Qt::ItemIsEditable : Qt::NoItemFlags;
}

QString TfrmDefine::completedValue(const QString& text)
{
    // Trimmed input decides the case: blank text becomes FF, and one character gets a leading 0,
    // so " 7 " gives "07". Any longer text is returned untrimmed.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QStringLiteral("FF");
    return t.size() == 1 ? QLatin1Char('0') + t : text;
}

TfrmDefine::TfrmDefine(TfrmLongI2C& device)
    : QDialog(&device, Qt::Dialog | Qt::WindowStaysOnTopHint), device_(device), table_(this)
{
    setObjectName(QStringLiteral("frmDefine"));
    // Closing deletes the dialog, and the destructor then re-enables the device's menus.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;

    edtName_ = new QLineEdit(this);
    edtName_->setObjectName(QStringLiteral("edtName"));
    edtName_->setMaxLength(20);
    fields->addWidget(new QLabel(QStringLiteral("Device Name:"), this), 0, 0);
    fields->addWidget(edtName_, 1, 0);

    edtAddress_ = makeTwoHexEdit(QStringLiteral("edtAddress"), this);
    // Each change forces the address to be even; leaving the field pads it to two digits.
    connect(edtAddress_, &QLineEdit::textChanged, this, &TfrmDefine::edtAddressChange);
    whenFocusLeaves(edtAddress_, [this] { edtAddressExit(); });
    fields->addWidget(new QLabel(QStringLiteral("Device Address:"), this), 0, 1);
    fields->addWidget(edtAddress_, 1, 1);

    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Number of Registers"), this));
    // The field starts at "256", which matches the model's initial count. Three characters allow
    // up to 999, and edtSpinChange rejects anything above 256.
    edtSpin_ = new QLineEdit(QStringLiteral("256"), this);
    edtSpin_->setObjectName(QStringLiteral("edtSpin"));
    edtSpin_->setMaxLength(3);
    edtSpin_->setFixedWidth(edtSpin_->fontMetrics().horizontalAdvance(QStringLiteral("WWWWW")));
    connect(edtSpin_, &QLineEdit::textChanged, this, &TfrmDefine::edtSpinChange);
    countRow->addWidget(edtSpin_);
    auto* spnRegisters = new QWidget(this);
    spnRegisters->setObjectName(QStringLiteral("spnRegisters"));
    auto* arrows = new QVBoxLayout(spnRegisters);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    // Two stacked arrow buttons, each half the height of the count field, act as a spinner that
    // steps the count up or down by one.
    for (const auto& [name, arrow, slot] :
         {std::tuple{"spnRegistersUp", Qt::UpArrow, &TfrmDefine::spnRegistersUpClick},
          std::tuple{"spnRegistersDown", Qt::DownArrow, &TfrmDefine::spnRegistersDownClick}}) {
        auto* button = new QToolButton(spnRegisters);
        button->setObjectName(QString::fromLatin1(name));
        button->setArrowType(arrow);
        button->setFixedHeight(edtSpin_->sizeHint().height() / 2);
        connect(button, &QToolButton::clicked, this, slot);
        arrows->addWidget(button);
    }
    countRow->addWidget(spnRegisters);
    countRow->addSpacing(16);
    countRow->addWidget(new QLabel(QStringLiteral("Fill:"), this));
    edtFill_ = makeTwoHexEdit(QStringLiteral("edtFill"), this);
    // The text is set before textChanged is connected, so the fill confirmation is not asked while
    // the dialog is being built.
    edtFill_->setText(QStringLiteral("00"));
    connect(edtFill_, &QLineEdit::textChanged, this, &TfrmDefine::edtFillChange);
    whenFocusLeaves(edtFill_, [this] { edtFillExit(); });
    countRow->addWidget(edtFill_);
    countRow->addStretch(1);
    fields->addLayout(countRow, 2, 0, 1, 2);
    layout->addLayout(fields);

    stgDefinition_ = new QTableView(this);
    stgDefinition_->setObjectName(QStringLiteral("stgDefinition"));
    stgDefinition_->setModel(&table_);
    // The value column completes each cell through completedValue when editing ends. The
    // description delegate gets no completer and accepts any text.
    valueDelegate_ = new HexCellDelegate(HexCellDelegate::CompleteWhen::EditingEnds, completedValue, stgDefinition_);
    stgDefinition_->setItemDelegateForColumn(DefineTableModel::Value, valueDelegate_);
    descriptionDelegate_ = new HexCellDelegate(HexCellDelegate::CompleteWhen::EditingEnds, {}, stgDefinition_);
    descriptionDelegate_->setAnyText(true);
    stgDefinition_->setItemDelegateForColumn(DefineTableModel::Description, descriptionDelegate_);
    stgDefinition_->setSelectionMode(QAbstractItemView::SingleSelection);
    stgDefinition_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    const QFontMetrics metrics(stgDefinition_->font());
    stgDefinition_->horizontalHeader()->resizeSection(DefineTableModel::Description,
                                                     metrics.horizontalAdvance(QString(40, QLatin1Char('n'))));
    stgDefinition_->horizontalHeader()->resizeSection(DefineTableModel::Value,
                                                     metrics.horizontalAdvance(QStringLiteral("(Hex)WW")));
    // The header is tall enough for the two lines of "Value\n(Hex)".
    stgDefinition_->horizontalHeader()->setFixedHeight(metrics.lineSpacing() * 2 + 8);
    stgDefinition_->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
    stgDefinition_->setMinimumSize(metrics.horizontalAdvance(QString(52, QLatin1Char('n'))), metrics.height() * 22);
    layout->addWidget(stgDefinition_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    setHint(btnOK, QStringLiteral("Click to accept"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfrmDefine::btnOKClick);
    auto* btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    setHint(btnCancel, QStringLiteral("Click to cancel the copy"));
    connect(btnCancel, &QPushButton::clicked, this, &TfrmDefine::btnCancelClick);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
}

TfrmDefine::~TfrmDefine()
{
    device_.setFileAndEditMenusEnabled(true);
}

void TfrmDefine::defineNew()
{
    // This flag is remembered so that OK can make the device forget its current file.
    newDevice_ = true;
    edtAddress_->setText(QStringLiteral("AE"));
    edtName_->setText(QStringLiteral("New Device"));
    setWindowTitle(QStringLiteral("Define New Device"));
    // All 256 rows are reset, not only the visible ones; the register count is left as it is.
    for (int row = 0; row < DefineTableModel::kRows; ++row)
        table_.setRow(row, kUndefinedRegister, QStringLiteral("FF"));
    show();
    raise();
}

void TfrmDefine::editCurrent(bool fresh)
{
    newDevice_ = false;
    DeviceDefinition& d = device_.definition();
    // On a fresh dialog, all 256 descriptions are loaded from the definition, so rows past
    // maxRegister show the device's texts if the count is raised later.
    if (fresh)
        for (int row = 0; row < DefineTableModel::kRows; ++row)
            table_.setDescription(row, d.description(row));
    edtAddress_->setText(device_.addressField()->text());
    // Setting this text runs edtSpinChange, which resizes the table and fills empty rows. For
    // example, a maxRegister of 127 gives "128".
    edtSpin_->setText(QString::number(d.maxRegister() + 1));
    // A longer name from a file is not cut short by merely editing the device.
    edtName_->setMaxLength(std::max<int>(20, static_cast<int>(d.storedName().size())));
    edtName_->setText(d.storedName());
    for (int r = 0; r <= d.maxRegister(); ++r)
        table_.setRow(r, d.description(r), d.value(r));
    setWindowTitle(QStringLiteral("Edit Current Device"));
    show();
    raise();
}

void TfrmDefine::edtAddressChange()
{
    // Only a complete two-digit hex value is adjusted. Bit 0 is cleared, so AF becomes AE; the
    // re-entrant textChanged then finds the text already even and stops.
    const auto value = twoHexDigits(edtAddress_->text());
    if (!value)
        return;
    const QString even = hex2(*value & 0xFE);
    if (edtAddress_->text() != even)
        edtAddress_->setText(even);
}

void TfrmDefine::edtAddressExit()
{
    edtAddress_->setText(padTwoDigits(edtAddress_->text(), QStringLiteral("AE")));
}

void TfrmDefine::edtSpinChange()
{
    const QString text = edtSpin_->text();
    // Empty text is ignored so the field can be cleared and retyped. A non-number raises a
    // conversion error, a negative number is silently ignored, and 0 or anything above 256 gets a
    // message; only 1 to 256 resizes the table.
    if (text.isEmpty())
        return;
    bool ok = false;
    const int n = text.toInt(&ok);
    Prompter& prompter = *device_.context().prompter;
    if (!ok) {
        prompter.conversionError(this, text);
        return;
    }
    if (n < 0)
        return;
    if (n == 0) {
        prompter.plainMessage(this, QStringLiteral("Please enter a number between 1 and 256"));
        return;
    }
    if (n > DefineTableModel::kRows) {
        prompter.plainMessage(this, QStringLiteral("Please enter an integer between 1 and 256"));
        return;
    }
    table_.setCount(n);
    table_.fillEmpty();
    selectLastRow();
}

void TfrmDefine::selectLastRow()
{
    stgDefinition_->setCurrentIndex(table_.index(table_.count() - 1, DefineTableModel::Description));
}

void TfrmDefine::spnRegistersUpClick()
{
    // The model grows before the text is set, so the setCount inside edtSpinChange does nothing;
    // that handler still fills empty rows and selects the new last row.
    if (table_.count() >= DefineTableModel::kRows)
        return;
    table_.setCount(table_.count() + 1);
    edtSpin_->setText(QString::number(table_.count()));
}

void TfrmDefine::spnRegistersDownClick()
{
    if (table_.count() <= 1)
        return;
    // The current last row is selected before it is removed; edtSpinChange then selects the new
    // last row.
    selectLastRow();
    table_.setCount(table_.count() - 1);
    edtSpin_->setText(QString::number(table_.count()));
}

void TfrmDefine::edtFillChange()
{
    const QString t = edtFill_->text();
    // The question is asked only once two characters are present, and a Yes overwrites only the
    // visible rows.
    if (t.size() != 2)
        return;
    const auto answer = device_.context().prompter->ask(
        this, QMessageBox::Question, windowTitle(),
        QStringLiteral("Are you sure you want to set all the values to ") + t + QLatin1Char('?'),
        QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        table_.setAllValues(t);
}

void TfrmDefine::edtFillExit()
{
    edtFill_->setText(padTwoDigits(edtFill_->text()));
}

void TfrmDefine::btnOKClick()
{
    // Return on OK: an open cell and the fields are completed first, as leaving them would.
    valueDelegate_->commitOpenEditor();
    descriptionDelegate_->commitOpenEditor();
    edtAddressExit();
    edtFillExit();

    DeviceDefinition& d = device_.definition();
    device_.setWindowTitle(edtName_->text());
    d.setStoredName(edtName_->text());
    device_.showDeviceName();
    device_.setAddressText(edtAddress_->text());
    // The count goes to apply as the highest register number, count-1, so 128 rows give 127. Empty
    // descriptions become undefined registers, and every value is completed the same way the cell
    // editor completes it.
    const int count = table_.count();
    std::vector<QString> values;
    std::vector<QString> descriptions;
    for (int row = 0; row < count; ++row) {
        const QString description = table_.description(row);
        descriptions.push_back(description.isEmpty() ? kUndefinedRegister : description);
        values.push_back(completedValue(table_.value(row)));
    }
    d.apply(count - 1, values, descriptions, CellPaint::InfoBand);
    device_.refreshRegisterLabel();
    device_.setModified();
    // Only a new definition makes the device forget its current file; editing the current device
    // leaves the file as it is.
    if (newDevice_)
        device_.forgetCurrentFile();
    close();
}

void TfrmDefine::btnCancelClick()
{
    // Cancel closes the dialog without touching the device's definition, name or address; the
    // dialog is then deleted.
    close();
}

}  // namespace tw
