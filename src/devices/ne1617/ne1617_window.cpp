/*
 * Builds and runs the NE1617 window: nine read groups on the left, one per register command
 * 0x00..0x08, and the write controls, address list and bulk buttons on the right. Each read goes
 * through strict_ and, only on success, updates the group's caption, text line or flag boxes. Each
 * write goes through writes_, whose failure handler unchecks Auto Write. The WC boxes, the rate
 * combo and the limit spin boxes send their byte only while autoWriteOn() is true, and Write All
 * turns it on for the length of one pass over those same handlers. Each access leaves its result
 * in lastStatus_.
 */
#include "devices/ne1617/ne1617_window.h"

#include "devices/lm75a/temperature.h"
#include "devices/common/button_row.h"
#include "widgets/address_combo.h"
#include "widgets/auto_write_box.h"
#include "widgets/busy_guard.h"
#include "widgets/state_check_box.h"
#include "widgets/value_display.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

namespace {

// One read group. The captions after a read are spelled as the groups have
// always shown them, spacing and all.
struct ReadGroupRow {
    const char* group;
    const char* caption;  // before the first read
    const char* hint;
    const char* button;
    const char* handler;
    const char* readCaption;  // followed by two hex digits
    // Object name of the group's ValueDisplay; the two flag groups have none and show check boxes
    // instead.
    const char* text;         // the text line, or nullptr
    const char* initialText;
    // The RCR row has a text line but no prefix, so showRead builds its text from kRates instead.
    const char* textPrefix;   // followed by the signed value and "°C"
};

// The index is also the register command: readRegister(6) reads register 0x06 and shows it in the
// grbRILL group. Indexes 2 and 3 are the flag groups that the layout and showRead pick out by
// number.
constexpr std::array<ReadGroupRow, 9> kReadGroups{{
    {"grbRIT", "RIT Register (0x00) = 0x00", " Internal temperature of NE1617", "btnReadReg0", "btnReadReg0Click",
     "RIT Register(0x00) = 0x", "lblTempRIT", "Internal Temperature = 127°C", "Internal Temperature = "},
    {"grbRET", "RET Register (0x01) = 0x00", " External diode temperature", "btnRET", "btnRETClick",
     "RET Register(0x01) = 0x", "lblTempRET", "External Temperature = 0°C", "External Temperature = "},
    {"grbStatus", "Status Byte (0x02) = 0x00", "Status byte is read only. Checked=high. Unchecked=low.",
     "btnReadStatus", "btnReadStatusClick", "Status Byte (0x02) = 0x", nullptr, nullptr, nullptr},
    {"grbRC", "RC Register (0x03)=0x00", " Config register is read only. Checked=high. Unchecked=low.", "btnReadRC",
     "btnReadRCClick", "RC Register (0x03)=0x", nullptr, nullptr, nullptr},
    {"grbRCR", "RCR Register (0x04) = 0x02", " Read conversion rate byte", "btnRCR", "btnRCRClick",
     "RCR Register (0x04) = 0x", "lblRCR", "Conversion rate = 0.25 Hz", nullptr},
    {"grbRIHL", "RIHL Register (0x05) = 0x7F", " Read internal temperature HIGH limit byte", "btnRIHL",
     "btnRIHLClick", "RIHL Register(0x05)=0x", "lblRIHL", "Int High Temp Limit = 127°C", "Int High Temp Limit = "},
    {"grbRILL", "RILL Register (0x06) = 0xC9", " Read internal temperature LOW limit byte", "btnRILL",
     "btnRILLClick", "RILL Register(0x06) = 0x", "lblRILL", "Int Low Temp Limit = -55°C", "Int Low Temp Limit = "},
    {"grbREHL", "REHL Register (0x07) = 0x7F", " Read external temperature HIGH limit byte", "btnREHL",
     "btnREHLClick", "REHL Register(0x07) = 0x", "lblREHL", "Ext High Temp Limit = 127°C", "Ext High Temp Limit = "},
    {"grbRELL", "RELL Register (0x08) = 0xC9", " Read external temperature LOW limit byte", "btnRELL",
     "btnRELLClick", "RELL Register(0x08) = 0x", "lblRELL", "Ext Low Temp Limit = -55°C", "Ext Low Temp Limit = "},
}};

// The index is the conversion-rate code: a read of 2 shows "0.25 Hz", and choosing the combo's
// fifth item writes 4.
constexpr std::array<const char*, 8> kRates{"0.0625", "0.125", "0.25", "0.5", "1", "2", "4", "8"};

// A flag box: the first caption in red for a set bit, the second in green.
struct FlagRow {
    const char* name;
    const char* set;
    const char* clear;
    // Bit number tested in the read byte: a status byte of 0x44 checks IHLF (bit 6) and OPEN (bit
    // 2).
    int bit;
};

constexpr std::array<FlagRow, 6> kStatusFlags{{
    {"chbBUSY", "ADC busy", "ADC not busy", 7},
    {"chbIHLF", "Int high temp tripped", "Int high temp not tripped", 6},
    {"chbILLF", "Int low temp tripped", "Int low temp not tripped", 5},
    {"chbEHLF", "Ext high temp tripped", "Ext high temp not tripped", 4},
    {"chbELLF", "Ext low temp tripped", "Ext low temp not tripped", 3},
    {"chbOPEN", "External diode open", "External diode not open", 2},
}};

constexpr std::array<FlagRow, 2> kConfigFlags{{
    {"chbMask", "Alert interrupt disabled", "Alert interrupt enabled", 7},
    {"chbRunStop", "Standby mode", "Running mode", 6},
}};

StateCheckBox* flagBox(const FlagRow& row, QWidget* parent)
{
    return new StateCheckBox(text(row.name),
                             {text(row.set), text(row.clear), QStringLiteral("clRed"), QStringLiteral("clGreen")},
                             parent);
}

struct LimitRow {
    const char* name;
    const char* label;
    const char* handler;
    // Write command of the limit register, 0x0B..0x0E; initial is the spin box's starting value in
    // degrees.
    std::uint8_t command;
    int initial;
};

// buildWriteSide takes entry 2g+i for row i of group g, so the first two entries go to the
// internal group and the last two to the external one.
constexpr std::array<LimitRow, 4> kLimits{{
    {"spnWIHL", " WIHL (0x0B)", "spnWIHLChange", 0x0B, 127},
    {"spnWILL", " WILL (0x0C)", "spnWILLChange", 0x0C, -55},
    {"spnWEHL", " WEHL (0x0D)", "spnWEHLChange", 0x0D, 127},
    {"spnWELL", " WELL (0x0E)", "spnWELLChange", 0x0E, -55},
}};

// Two uppercase hex digits without a prefix, e.g. 0xC9 gives "C9", for appending to captions that
// end in "0x".
QString hex2(std::uint8_t value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

ArrowSpinBox::ArrowSpinBox(const QString& name, int minimum, int maximum, int value, QWidget* parent)
    : QSpinBox(parent)
{
    setObjectName(name);
    setRange(minimum, maximum);
    setValue(value);
    // The field can't be typed into, so the value changes only by stepping, and each step emits
    // valueChanged.
    lineEdit()->setReadOnly(true);
}

TfrmNE1617::TfrmNE1617(AppContext& context, QWidget* parent) : DeviceWindow(context, parent)
{
    setWindowTitle(QStringLiteral("NE1617(A) Temperature Monitor"));
    setKeyFilterEnabled(false);  // no hex fields; the lists keep their keyboard search
    // The address is passed as a function rather than a value, so slaveAddress() is evaluated
    // whenever the access calls it, not once here.
    auto address = [this] { return slaveAddress(); };
    strict_ = makeRegisterAccess(address, AccessOptions{true, true, false});
    writes_ = makeRegisterAccess(address);
    // Unchecking Auto Write stops later control changes from sending more writes after one has
    // failed.
    writes_->onWriteFailed = [this] { autoWriteBox()->setChecked(false); };

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(buildReadGroups(), 1);
    layout->addWidget(buildWriteSide());
}

TfrmNE1617::~TfrmNE1617() = default;

QWidget* TfrmNE1617::buildReadGroups()
{
    auto* side = new QWidget(this);
    auto* grid = new QGridLayout(side);
    grid->setContentsMargins(0, 0, 0, 0);
    // command serves both as the index into kReadGroups and the slots of groups_ and texts_, and
    // as the register byte read.
    for (int command = 0; command < static_cast<int>(kReadGroups.size()); ++command) {
        const ReadGroupRow& row = kReadGroups[static_cast<std::size_t>(command)];
        auto* group = new QGroupBox(text(row.caption), side);
        group->setObjectName(text(row.group));
        setHint(group, text(row.hint));
        // A text line has its button beside it, a column of flag boxes its button below.
        QBoxLayout* inner = row.text ? static_cast<QBoxLayout*>(new QHBoxLayout(group)) : new QVBoxLayout(group);
        if (row.text) {
            auto* line = new ValueDisplay(text(row.text), text(row.initialText), group, Qt::white, Qt::black);
            // Sized for the widest text a signed byte gives, so the line keeps its width as values
            // change.
            line->fitText(QStringLiteral("Internal Temperature = -128°C"));
            // Only rows with a text line fill texts_; showRead never touches the slots of commands
            // 2 and 3.
            texts_[static_cast<std::size_t>(command)] = line;
            inner->addWidget(line, 1);
        } else {
            auto* boxes = new QVBoxLayout;
            if (command == 2)
                for (std::size_t i = 0; i < kStatusFlags.size(); ++i)
                    boxes->addWidget(statusBoxes_[i] = flagBox(kStatusFlags[i], group));
            else
                for (std::size_t i = 0; i < kConfigFlags.size(); ++i)
                    boxes->addWidget(rcBoxes_[i] = flagBox(kConfigFlags[i], group));
            inner->addLayout(boxes, 1);
        }
        QPushButton* read = makeButton({row.button, "Read", "", row.handler}, group);
        // command is captured by value so each button reads its own register; the status is kept
        // in lastStatus_ instead.
        connect(read, &QPushButton::clicked, this, [this, command] { (void)readRegister(command); });
        inner->addWidget(read, 0, row.text ? Qt::AlignVCenter : Qt::AlignRight);
        groups_[static_cast<std::size_t>(command)] = group;
        // The two flag groups take a column of their own beside the others.
        if (command == 2)
            grid->addWidget(group, 0, 1, 5, 1);
        else if (command == 3)
            grid->addWidget(group, 5, 1, 2, 1);
        else
            grid->addWidget(group, command < 2 ? command : command - 2, 0);
    }
    // The flag boxes only mirror bytes read from the chip; the user can't change them.
    for (StateCheckBox* box : statusBoxes_)
        box->makeReadOnly();
    for (StateCheckBox* box : rcBoxes_)
        box->makeReadOnly();
    // The last group ends at row 6, so row 8 sits below every group and takes the spare height.
    grid->setRowStretch(8, 1);
    return side;
}

QWidget* TfrmNE1617::buildWriteSide()
{
    auto* side = new QWidget(this);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);

    auto* addressGroup = new QGroupBox(QStringLiteral("Device Address"), side);
    AddressCombo* cmbAddress = makeAddressCombo({QStringLiteral("0x30"), QStringLiteral("0x32"), QStringLiteral("0x34"),
                                                 QStringLiteral("0x52"), QStringLiteral("0x54"), QStringLiteral("0x56"),
                                                 QStringLiteral("0x98"), QStringLiteral("0x9A"), QStringLiteral("0x9C")});
    (new QVBoxLayout(addressGroup))->addWidget(cmbAddress);
    column->addWidget(addressGroup);

    grbWC_ = new QGroupBox(QStringLiteral(" WC Register (0x09)=0x00"), side);
    grbWC_->setObjectName(QStringLiteral("grbWC"));
    setHint(grbWC_, QStringLiteral(" Write configuration byte. Checked=high. Unchecked=low."));
    chbWCM_ = new StateCheckBox(QStringLiteral("chbWCM"),
                                {QStringLiteral("Alert interrupt disabled"), QStringLiteral("Alert interrupt enabled"),
                                 QStringLiteral("clRed"), QStringLiteral("clGreen")},
                                grbWC_);
    chbWCRS_ = new StateCheckBox(QStringLiteral("chbWCRS"),
                                 {QStringLiteral("Standby mode enabled"), QStringLiteral("Running mode enabled"),
                                  QStringLiteral("clRed"), QStringLiteral("clGreen")},
                                 grbWC_);
    chbWCRS_->setText(QStringLiteral("Running mode"));  // its first caption is the short one
    // Both boxes share one handler because together they form the single WC byte.
    for (StateCheckBox* box : {chbWCM_, chbWCRS_}) {
        box->setProperty("handler", QStringLiteral("chbWCClick"));
        connect(box, &QCheckBox::toggled, this, &TfrmNE1617::chbWCClick);
    }
    auto* wcLayout = new QVBoxLayout(grbWC_);
    wcLayout->addWidget(chbWCM_);
    wcLayout->addWidget(chbWCRS_);
    column->addWidget(grbWC_);

    grbWCR_ = new QGroupBox(QStringLiteral(" WCR Register (0x0A)"), side);
    grbWCR_->setObjectName(QStringLiteral("grbWCR"));
    setHint(grbWCR_, QStringLiteral(" Write conversion rate byte"));
    cmbWCR_ = new QComboBox(grbWCR_);
    cmbWCR_->setObjectName(QStringLiteral("cmbWCR"));
    for (const char* rate : kRates)
        cmbWCR_->addItem(QStringLiteral("%1 Hz").arg(QString::number(QString::fromLatin1(rate).toDouble(), 'f', 4)));
    // Set before the signal is connected, so building the window writes nothing to the chip.
    cmbWCR_->setCurrentIndex(2);
    connect(cmbWCR_, &QComboBox::currentIndexChanged, this, &TfrmNE1617::cmbWCRChange);
    (new QVBoxLayout(grbWCR_))->addWidget(cmbWCR_);
    column->addWidget(grbWCR_);

    const struct {
        const char* name;
        const char* caption;
        const char* hint;
    } limitGroups[] = {
        {"grbINTLimits", "Set Int Temp Limits (°C)", " Write internal temperature limits"},
        {"grbEXTLimits", "Set Ext Temp Limits (°C)", " Write external temperature limits"},
    };
    // Traced: g=1, i=0 gives limit 2, the spnWEHL row with command 0x0D.
    for (int g = 0; g < 2; ++g) {
        auto* group = new QGroupBox(text(limitGroups[g].caption), side);
        group->setObjectName(text(limitGroups[g].name));
        setHint(group, text(limitGroups[g].hint));
        auto* grid = new QGridLayout(group);
        for (int i = 0; i < 2; ++i) {
            const int limit = 2 * g + i;
            const LimitRow& row = kLimits[static_cast<std::size_t>(limit)];
            // The range -128..127 is exactly what one signed byte can hold.
            auto* spin = new ArrowSpinBox(text(row.name), -128, 127, row.initial, group);
            spin->setProperty("handler", text(row.handler));
            limits_[static_cast<std::size_t>(limit)] = spin;
            connect(spin, &QSpinBox::valueChanged, this, [this, limit] { limitChange(limit); });
            grid->addWidget(new QLabel(text(row.label), group), i, 0);
            grid->addWidget(spin, i, 1);
        }
        column->addWidget(group);
    }

    auto* autoGroup = new QGroupBox(QStringLiteral("Automatic Write"), side);
    autoGroup->setObjectName(QStringLiteral("grbAutoWrite"));
    setHint(autoGroup, QStringLiteral(" Automatically send changes to NE1617, when enabled"));
    (new QVBoxLayout(autoGroup))->addWidget(makeAutoWriteBox());
    column->addWidget(autoGroup);

    QPushButton* oneShot = makeButton({"btnOneShot", "One Shot", "", "btnOneShotClick"}, side);
    QPushButton* readAll = makeButton({"btnReadAll", "Read All", "", "btnReadAllClick"}, side);
    QPushButton* writeAll = makeButton({"btnWriteAll", "Write All", "", "btnWriteAllClick"}, side);
    connect(oneShot, &QPushButton::clicked, this, &TfrmNE1617::btnOneShotClick);
    connect(readAll, &QPushButton::clicked, this, &TfrmNE1617::btnReadAllClick);
    connect(writeAll, &QPushButton::clicked, this, &TfrmNE1617::btnWriteAllClick);
    column->addWidget(oneShot);
    column->addWidget(readAll);
    column->addWidget(writeAll);
    column->addStretch(1);
    return side;
}

StatusCode TfrmNE1617::readRegister(int command)
{
    std::uint8_t value = 0;
    // On failure the group keeps its previous caption and text.
    lastStatus_ = strict_->ReadByte(static_cast<std::uint8_t>(command), value);
    if (lastStatus_ == Status::Ok)
        showRead(command, value);
    return lastStatus_;
}

// Example: command 6 with 0xC9 titles the group "RILL Register(0x06) = 0xC9" and shows "Int Low
// Temp Limit = -55°C", since signedByte(0xC9) is -55.
void TfrmNE1617::showRead(int command, std::uint8_t value)
{
    const ReadGroupRow& row = kReadGroups[static_cast<std::size_t>(command)];
    groups_[static_cast<std::size_t>(command)]->setTitle(text(row.readCaption) + hex2(value));
    QLabel* line = texts_[static_cast<std::size_t>(command)];
    if (row.textPrefix)
        line->setText(text(row.textPrefix) + QString::number(signedByte(value)) + QStringLiteral("°C"));
    else if (command == 4 && value < kRates.size())
        line->setText(QStringLiteral("Conversion rate = %1 Hz").arg(QLatin1String(kRates[value])));
    // Checks box i when bit rows[i].bit of the read byte is 1.
    const auto showFlags = [value](const auto& rows, const auto& boxes) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            boxes[i]->setChecked((value >> rows[i].bit) & 1);
    };
    if (command == 2)
        showFlags(kStatusFlags, statusBoxes_);
    else if (command == 3)
        showFlags(kConfigFlags, rcBoxes_);
}

StatusCode TfrmNE1617::write(std::uint8_t command, std::uint8_t value)
{
    // A failed write also runs the writes_ failure handler set in the constructor, which unchecks
    // Auto Write.
    return lastStatus_ = writes_->WriteByte(command, value);
}

void TfrmNE1617::chbWCClick()
{
    // Bit 7 is the mask and bit 6 run/stop: mask checked and run/stop clear gives 0x80.
    const auto value = static_cast<std::uint8_t>((chbWCM_->isChecked() ? 0x80 : 0) | (chbWCRS_->isChecked() ? 0x40 : 0));
    // The caption follows the boxes even when nothing is written.
    grbWC_->setTitle(QStringLiteral(" WC Register (0x09)=0x") + hex2(value));
    if (autoWriteOn())
        (void)write(0x09, value);
}

void TfrmNE1617::cmbWCRChange()
{
    // The item index is sent as the rate code: "1.0000 Hz", index 4, writes 0x04.
    const auto value = static_cast<std::uint8_t>(cmbWCR_->currentIndex());
    grbWCR_->setTitle(QStringLiteral(" WCR Register (0x0A) = 0x") + hex2(value));
    if (autoWriteOn())
        (void)write(0x0A, value);
}

void TfrmNE1617::limitChange(int limit)
{
    if (!autoWriteOn())
        return;
    const LimitRow& row = kLimits[static_cast<std::size_t>(limit)];
    (void)write(row.command, static_cast<std::uint8_t>(limits_[static_cast<std::size_t>(limit)]->value() & 0xFF));
}

void TfrmNE1617::btnOneShotClick()
{
    // A command without data; a refusal is reported and Auto Write stays as it is.
    lastStatus_ = bus().WriteOneByte(0x0F);
}

void TfrmNE1617::btnReadAllClick()
{
    // A second Read All while one is still running returns at once.
    BusyGuard guard(readAllBusy_);
    if (!guard)
        return;
    // Reads 0x00..0x08 in order and stops at the first failure, whose status stays in lastStatus_.
    for (int command = 0; command < static_cast<int>(kReadGroups.size()); ++command)
        if (readRegister(command) != Status::Ok)
            return;
}

void TfrmNE1617::btnWriteAllClick()
{
    BusyGuard guard(writeAllBusy_);
    if (!guard)
        return;
    AutoWriteBox* box = autoWriteBox();
    // Auto Write is forced on so each handler below actually writes, then is restored to this
    // saved state.
    const bool was = box->isChecked();
    box->setChecked(true);
    // Each write runs only while Auto Write is still on: a failure switched it off.
    chbWCClick();
    cmbWCRChange();
    for (int limit = 0; limit < static_cast<int>(limits_.size()); ++limit)
        limitChange(limit);
    box->setChecked(was);
}

}  // namespace tw
