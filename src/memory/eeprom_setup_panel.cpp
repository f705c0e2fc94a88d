/*
 * Builds the right-hand panel of the EEPROM windows: a read-only device size with address, page
 * size and write time settings, then the Fill and Copy Block groups made of hex range edits.
 * configure loads a size's tables into the combos, the spin box and the edits. The getters read
 * the current choices back as numbers, and the setters select a value, adding it to a combo when
 * it is absent. Every range edit carries a RangeValidator, which accepts only hex digits and holds
 * the length to the edit's typing limit.
 */
#include "memory/eeprom_setup_panel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QValidator>

#include "memory/eeprom_geometry.h"

namespace tw {

namespace {

// Hex digits only, shown in upper case, and no longer than the edit's typing
// limit unless the text was already longer (the user may still shorten it).
class RangeValidator : public QValidator {
public:
    explicit RangeValidator(RangeLineEdit* edit) : QValidator(edit), edit_(edit) {}
    // Each character must be 0-9 or A-F in either case. Any other character makes the whole input
    // Invalid, so the edit keeps its previous text.
    State validate(QString& input, int&) const override
    {
        for (QChar c : input)
            if (!c.isDigit() && !(c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F')))
                return Invalid;
        // Longer than the limit is refused only when the text also grows past its current length.
        // With limit 3 and current text "1234", "1235" is accepted (4 is not above 4), and
        // shortening to "124" is accepted, but "12345" is refused.
        if (input.size() > edit_->typingLimit() && input.size() > edit_->text().size())
            return Invalid;
        // Lower-case digits are rewritten in place, so the edit only ever holds upper case. An
        // empty input also ends here as Acceptable, so an edit may be cleared.
        input = input.toUpper();
        return Acceptable;
    }

private:
    RangeLineEdit* edit_;
};

RangeLineEdit* rangeEdit(const char* name, QWidget* parent)
{
    return new RangeLineEdit(QString::fromLatin1(name), parent);
}

QPushButton* button(const char* name, const QString& caption, const QString& hint, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setStatusTip(hint);
    return b;
}

}  // namespace

RangeLineEdit::RangeLineEdit(const QString& name, QWidget* parent) : QLineEdit(parent)
{
    setObjectName(name);
    setValidator(new RangeValidator(this));
    setAlignment(Qt::AlignCenter);
    // The width is fixed at five W's in the edit's font, whatever its typing limit.
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("WWWWW")));
}

EepromSetupPanel::EepromSetupPanel(const RangeEditNames& names, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("InspectorBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // The settings, shown the way a property inspector shows them: caption and value.
    auto* setup = new QGroupBox(QStringLiteral("Device Setup"), this);
    setup->setObjectName(QStringLiteral("grbDeviceSetup"));
    auto* form = new QFormLayout(setup);
    form->setLabelAlignment(Qt::AlignLeft);
    edtDeviceSize = new QLineEdit(setup);
    edtDeviceSize->setObjectName(QStringLiteral("edtDeviceSize"));
    edtDeviceSize->setReadOnly(true);
    // The size is only shown and is kept out of the focus chain. deviceSize reads it back from
    // this text.
    edtDeviceSize->setFocusPolicy(Qt::NoFocus);
    cmbDeviceAddress = new QComboBox(setup);
    cmbDeviceAddress->setObjectName(QStringLiteral("cmbDeviceAddress"));
    cmbPageSize = new QComboBox(setup);
    cmbPageSize->setObjectName(QStringLiteral("cmbPageSize"));
    spnWriteTime = new QSpinBox(setup);
    spnWriteTime->setObjectName(QStringLiteral("spnWriteTime"));
    // The same bound is the clamp in setWriteTimeMs.
    spnWriteTime->setRange(0, kMaxWriteTimeMs);
    form->addRow(QStringLiteral("Device Size"), edtDeviceSize);
    form->addRow(QStringLiteral("Address"), cmbDeviceAddress);
    form->addRow(QStringLiteral("Page Size"), cmbPageSize);
    form->addRow(QStringLiteral("Write Time"), spnWriteTime);
    layout->addWidget(setup);

    auto* fill = new QGroupBox(this);
    fill->setObjectName(QStringLiteral("grbFill"));
    auto* fillGrid = new QGridLayout(fill);
    fillFrom = rangeEdit(names.fillFrom, fill);
    fillTo = rangeEdit(names.fillTo, fill);
    fillWith = rangeEdit(names.fillWith, fill);
    fillGrid->addWidget(new QLabel(QStringLiteral(" Fill from"), fill), 0, 0);
    fillGrid->addWidget(fillFrom, 0, 1);
    fillGrid->addWidget(new QLabel(QStringLiteral(" Fill to"), fill), 1, 0);
    fillGrid->addWidget(fillTo, 1, 1);
    fillGrid->addWidget(new QLabel(QStringLiteral(" Fill with"), fill), 2, 0);
    fillGrid->addWidget(fillWith, 2, 1);
    btnFill = button("btnFill", QStringLiteral("Fill Buffer"), QStringLiteral("Fill address range with data"), fill);
    fillGrid->addWidget(btnFill, 3, 0, 1, 3);
    fillGrid->setColumnStretch(2, 1);
    layout->addWidget(fill);

    auto* copy = new QGroupBox(this);
    copy->setObjectName(QStringLiteral("grbCopy"));
    auto* copyGrid = new QGridLayout(copy);
    copyStart = rangeEdit(names.copyStart, copy);
    copyEnd = rangeEdit(names.copyEnd, copy);
    targetStart = rangeEdit(names.targetStart, copy);
    targetEnd = rangeEdit(names.targetEnd, copy);
    // The user never types the target end. Its text comes from configure and from the window.
    targetEnd->setReadOnly(true);
    targetEnd->setFocusPolicy(Qt::NoFocus);
    copyGrid->addWidget(new QLabel(QStringLiteral("Copy from"), copy), 0, 0);
    copyGrid->addWidget(copyStart, 0, 1);
    copyGrid->addWidget(copyEnd, 0, 2);
    copyGrid->addWidget(new QLabel(QStringLiteral("Copy to"), copy), 1, 0);
    copyGrid->addWidget(targetStart, 1, 1);
    copyGrid->addWidget(targetEnd, 1, 2);
    btnCopy = button("btnCopy", QStringLiteral("Copy Block"),
                     QStringLiteral("Copy data from one address range to another"), copy);
    // The button spans four columns, and the stretch in column 3 takes up the spare width so the
    // edits stay at their fixed size.
    copyGrid->addWidget(btnCopy, 2, 0, 1, 4);
    copyGrid->setColumnStretch(3, 1);
    layout->addWidget(copy);
}

void EepromSetupPanel::configure(const EepromSize& size)
{
    edtDeviceSize->setText(QString::number(size.bytes));
    // The combos are rebuilt from the size, so items added earlier through setAddressText or
    // setPageSize are gone. The first address is selected.
    cmbDeviceAddress->clear();
    cmbDeviceAddress->addItems(size.addressTexts());
    cmbDeviceAddress->setCurrentIndex(0);
    cmbPageSize->clear();
    for (int bytes : size.pageSizes())
        cmbPageSize->addItem(QString::number(bytes));
    // The first addItem into the emptied combo selects index 0. If the initial page size is not
    // among the offered sizes, setCurrentText finds no match and that first item stays selected.
    cmbPageSize->setCurrentText(QString::number(size.initialPageSize));
    spnWriteTime->setValue(size.initialWriteTimeMs);
    const RangeEdits& r = size.ranges;
    const std::pair<RangeLineEdit*, RangeEdit> edits[] = {
        {fillFrom, r.fillFrom},   {fillTo, r.fillTo},           {fillWith, r.fillWith}, {copyStart, r.copyStart},
        {copyEnd, r.copyEnd},     {targetStart, r.targetStart}, {targetEnd, r.targetEnd},
    };
    for (const auto& [edit, initial] : edits) {
        // setText does not pass through the validator, so a default text longer than the limit
        // still loads. The user may then only keep or shorten its length.
        edit->setTypingLimit(initial.maxLength);
        edit->setText(QString::fromLatin1(initial.text));
    }
}

int EepromSetupPanel::deviceSize() const
{
    // toInt gives 0 for an empty or non-numeric text.
    return edtDeviceSize->text().toInt();
}

std::optional<std::uint8_t> EepromSetupPanel::baseAddress() const
{
    bool ok = false;
    // The combo text is read as hex. A text that does not parse, or a value above 0xFF, gives no
    // address. Otherwise bit 0 is cleared: for example, "A1" becomes 0xA0.
    const uint value = cmbDeviceAddress->currentText().toUInt(&ok, 16);
    if (!ok || value > 0xFF)
        return std::nullopt;
    return static_cast<std::uint8_t>(value & 0xFE);
}

int EepromSetupPanel::pageSize() const
{
    // An empty combo or a non-numeric item gives 0.
    return cmbPageSize->currentText().toInt();
}

int EepromSetupPanel::writeTimeMs() const
{
    return spnWriteTime->value();
}

namespace {

void chooseOrAdd(QComboBox* box, const QString& text)
{
    // The match is on the exact text. A missing text is appended and then selected, so repeated
    // calls with the same text add it only once.
    int index = box->findText(text);
    if (index < 0) {
        box->addItem(text);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

}  // namespace

void EepromSetupPanel::setAddressText(const QString& text)
{
    chooseOrAdd(cmbDeviceAddress, text);
}

void EepromSetupPanel::setPageSize(int bytes)
{
    chooseOrAdd(cmbPageSize, QString::number(bytes));
}

void EepromSetupPanel::setWriteTimeMs(int ms)
{
    // Values outside 0 to kMaxWriteTimeMs are clamped to the nearer bound. For example, -5 becomes
    // 0.
    spnWriteTime->setValue(std::clamp(ms, 0, kMaxWriteTimeMs));
}

}  // namespace tw
