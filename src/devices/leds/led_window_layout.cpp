// The controls of the LED dimmer and blinker windows and where they go: the
// mode switches across the top (LED 0 on the right), then the two PWM channels,
// the register displays and the address and buttons.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "devices/leds/led_texts.h"
#include "devices/leds/led_window.h"
#include "widgets/address_combo.h"
#include "widgets/auto_write_box.h"
#include "widgets/four_way_switch.h"
#include "widgets/hex_field.h"
#include "widgets/value_display.h"

namespace tw {

namespace {

// Start position of both duty sliders, near the middle of their 0–255 range; buildChannel also
// puts it in each duty register display.
constexpr int kDutyStart = 128;
// The second channel's duty text starts without its blank, as it always has.
const QString kSecondDutyStart = QStringLiteral("50.00%");

// Gives the object name of a mode label. For LED 0, a row may give its own name in the slot of
// led0Labels that the mode's names point at. A null slot, or any other LED, falls back to
// "lblLED", the LED number and the mode's suffix; for example, LED 5 with suffix S gives lblLED5S.
QString labelName(const LedWindowRow& row, int led, LedMode mode)
{
    const LedModeNames& names = ledModeNames(mode);
    // The slot is read for every LED, but its text is used only when led is 0 and the slot is not
    // null.
    if (const char* own = row.led0Labels[static_cast<std::size_t>(names.led0Slot)]; led == 0 && own)
        return QString::fromLatin1(own);
    return QStringLiteral("lblLED%1%2").arg(led).arg(QLatin1String(names.suffix));
}

// "Input Register", "Frequency Prescaler 0", ..., "LED Selector 4-7".
QString registerLabel(const LedRegisterMap& map, int number)
{
    // Input registers come first, so every number below inputs() gets the same label.
    if (number < map.inputs())
        return QStringLiteral("Input Register");
    for (int channel = 0; channel < 2; ++channel) {
        if (number == map.prescaler(channel))
            return QStringLiteral("Frequency Prescaler %1").arg(channel);
        if (number == map.duty(channel))
            return QStringLiteral("PWM Register %1").arg(channel);
    }
    // Any number that is not an input, prescaler or duty register is taken as a selector, and each
    // selector covers four LEDs. For example, the second selector gives first = 4 and "LED
    // Selector 4-7". On a chip with 6 LEDs, the end is cut to min(7, 5), which gives "4-5".
    const int first = 4 * (number - map.selector(0));
    return QStringLiteral("LED Selector %1-%2").arg(first).arg(std::min(first + 3, map.leds() - 1));
}

QLabel* centredLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Makes a push button with an object name and a hint. The caller still has to connect it and add
// it to a layout.
QPushButton* button(const QString& name, const QString& caption, const QString& hint, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    setHint(b, hint);
    return b;
}

}  // namespace

void LedDriverWindow::buildLayout()
{
    // The displays first: the sliders show their start values in them.
    QGroupBox* registers = buildRegisters();
    // buildChannel calls showRegister, which dereferences displays_[n]. Those entries stay null
    // until buildRegisters fills them, so building the channels before the registers would crash.
    auto* middle = new QHBoxLayout;
    middle->addWidget(buildChannel(0), 0, Qt::AlignTop);
    middle->addWidget(buildChannel(1), 0, Qt::AlignTop);
    middle->addWidget(registers, 0, Qt::AlignTop);
    middle->addWidget(buildButtons(), 0, Qt::AlignTop);
    middle->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(buildLedGroup());
    top->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addStretch(1);

    // buildLed only sets each switch's position, so the labels are coloured and the mode texts
    // filled here, once every control exists.
    for (int led = 0; led < chip_.leds; ++led)
        showMode(led);
}

QGroupBox* LedDriverWindow::buildLedGroup()
{
    auto* group = new QGroupBox(QStringLiteral("LED Mode Select"), this);
    group->setObjectName(QStringLiteral("grbLEDSelect"));
    // A hint is set only when the row gives one.
    if (row_.ledGroupHint)
        setHint(group, QString::fromUtf8(row_.ledGroupHint));
    auto* layout = new QHBoxLayout(group);
    // Sixteen switches side by side still fit a screen of 800 pixels; labels
    // beside a switch keep clear of the next one.
    layout->setSpacing(row_.modeShown == ModeShown::Labels ? 14 : 4);
    // Built from the highest LED down, so that LED 0 ends up at the right-hand end of the row.
    for (int led = chip_.leds - 1; led >= 0; --led)
        layout->addWidget(buildLed(led, group));
    return group;
}

QWidget* LedDriverWindow::buildLed(int led, QWidget* parent)
{
    // leds_ was sized to chip_.leds in the constructor, so led must be below that.
    LedControls& controls = leds_[static_cast<std::size_t>(led)];
    auto* column = new QWidget(parent);
    auto* grid = new QGridLayout(column);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    // The title spans the labels too where there are labels beside the switch.
    const int titleColumns = row_.modeShown == ModeShown::Labels ? 2 : 1;
    grid->addWidget(centredLabel(QStringLiteral("LED %1").arg(led), column), 0, 0, 1, titleColumns);

    auto* modeSwitch = new FourWaySwitch(QStringLiteral("vswLED%1").arg(led), column);
    // The start mode is set before the connect below, so it does not run vswLEDChange, which would
    // write the selector while Auto Write is on.
    modeSwitch->setValue(LedRegisterMap::modeIn(selectors_[static_cast<std::size_t>(LedRegisterMap::selectorOf(led))], led));
    connect(modeSwitch, &QAbstractSlider::valueChanged, this, [this, led](int mode) { vswLEDChange(led, mode); });
    controls.modeSwitch = modeSwitch;

    if (row_.modeShown == ModeShown::Labels) {
        // Beside the switch, each label at the height of its position.
        grid->addWidget(modeSwitch, 1, 0, 4, 1, Qt::AlignHCenter);
        // Modes go from 3 down, with each label in grid row 1 + (3 - mode): mode 3 sits in row 1
        // at the top and mode 0 in row 4, matching the switch's span of rows 1–4.
        for (int mode = 3; mode >= 0; --mode) {
            const LedMode meaning = ledMode(chip_, mode);
            auto* label = new QLabel(QString::fromLatin1(ledModeNames(meaning).caption), column);
            label->setObjectName(labelName(row_, led, meaning));
            grid->addWidget(label, 1 + (3 - mode), 1);
            // labels is indexed by mode value, which is how showMode finds the label to light.
            controls.labels[static_cast<std::size_t>(mode)] = label;
        }
    } else {
        grid->addWidget(modeSwitch, 1, 0, Qt::AlignHCenter);
        controls.text = centredLabel(QString(), column);
        controls.text->setObjectName(QStringLiteral("lblLED%1").arg(led));
        // The width is fixed to fit "PWM0" plus 4 pixels, so that changing mode text does not
        // resize the column.
        controls.text->setMinimumWidth(controls.text->fontMetrics().horizontalAdvance(QStringLiteral("PWM0")) + 4);
        grid->addWidget(controls.text, 2, 0);
    }
    return column;
}

QGroupBox* LedDriverWindow::buildChannel(int channel)
{
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    auto* group = new QGroupBox(QStringLiteral("PWM %1").arg(channel), this);
    group->setObjectName(QStringLiteral("grbPWM%1").arg(channel));

    // Every slider covers 0–255, the range of one register byte, so a position is written as the
    // byte as it is.
    auto slider = [&](const QString& name, const QString& hint, int start) {
        auto* s = new QSlider(Qt::Vertical, group);
        s->setObjectName(name);
        s->setRange(0, 255);
        s->setSingleStep(1);
        s->setValue(start);
        s->setMinimumHeight(120);
        setHint(s, hint);
        return s;
    };
    // The period slider starts at the chip's reset prescaler, the same value the displays and
    // texts below are built from.
    const int prescaler = chip_.resetPrescaler;
    c.period = slider(QStringLiteral("trbPeriod%1").arg(channel),
                      QStringLiteral("Change the period (frequency) of PWM%1").arg(channel), prescaler);
    c.duty = slider(QStringLiteral("trbDC%1").arg(channel), QStringLiteral("Change the Duty Cyle of PWM%1").arg(channel),
                    kDutyStart);
    // setValue ran before the connects at the end, so trbPeriodChange and trbDCChange have not
    // filled these displays; they are filled here by hand.
    showRegister(map_.prescaler(channel), static_cast<std::uint8_t>(prescaler));
    showRegister(map_.duty(channel), kDutyStart);

    const QColor text = palette().color(QPalette::WindowText);
    const QColor back = palette().color(QPalette::Window);
    c.periodText = new ValueDisplay(QStringLiteral("stcPeriod%1").arg(channel), periodText(chip_.divider, prescaler),
                                    group, text, back);
    // A row may fix the start frequency text. Without one, it is computed from the reset prescaler
    // in the same way trbPeriodChange computes it.
    c.frequencyText = new ValueDisplay(QStringLiteral("stcFreq%1").arg(channel),
                                       row_.initialFrequencyText
                                           ? QString::fromUtf8(row_.initialFrequencyText)
                                           : frequencyText(chip_.divider, prescaler, row_.frequencyDecimals),
                                       group, text, back);
    // Only channel 0 computes its start duty text. Channel 1 starts from the fixed
    // kSecondDutyStart until its slider first moves.
    c.dutyText = new ValueDisplay(QStringLiteral("stcDC%1").arg(channel),
                                  channel == 0 ? dutyText(kDutyStart, chip_.invertedDuty) : kSecondDutyStart, group,
                                  text, back);
    // Each display is sized to the sample text, so that later texts do not change the group's
    // width.
    for (ValueDisplay* display : {c.periodText, c.frequencyText, c.dutyText})
        display->fitText(QStringLiteral("152.00000 Hz"));

    // The connects come after the start values, so building the window never sends a write.
    connect(c.period, &QSlider::valueChanged, this, [this, channel](int p) { trbPeriodChange(channel, p); });
    connect(c.duty, &QSlider::valueChanged, this, [this, channel](int p) { trbDCChange(channel, p); });

    auto* layout = new QGridLayout(group);
    layout->addWidget(centredLabel(QStringLiteral("Period"), group), 0, 0);
    layout->addWidget(centredLabel(QStringLiteral("Duty Cycle"), group), 0, 1);
    layout->addWidget(c.period, 1, 0, Qt::AlignHCenter);
    layout->addWidget(c.duty, 1, 1, Qt::AlignHCenter);
    layout->addWidget(c.periodText, 2, 0, 1, 2);
    layout->addWidget(c.frequencyText, 3, 0, 1, 2);
    layout->addWidget(c.dutyText, 4, 0, 1, 2);
    return group;
}

// Builds one read-only row per register, with the grid row equal to the register number. Each
// field goes into displays_[number], which the constructor sized to map_.count().
QGroupBox* LedDriverWindow::buildRegisters()
{
    auto* group = new QGroupBox(QString::fromUtf8(row_.registersCaption), this);
    group->setObjectName(QStringLiteral("grbRegisters"));
    auto* layout = new QGridLayout(group);
    for (int number = 0; number < map_.count(); ++number) {
        auto* display = new HexField(QStringLiteral("edtReg%1").arg(number), group);
        display->setReadOnly(true);
        display->setFocusPolicy(Qt::NoFocus);
        // HexFields cannot take focus, since they only show values.
        layout->addWidget(new QLabel(registerLabel(map_, number), group), number, 0);
        layout->addWidget(display, number, 1);
        displays_[static_cast<std::size_t>(number)] = display;
    }
    // The selector displays show the reset images held in selectors_. The prescaler and duty
    // displays are filled by buildChannel, and the input displays stay empty until a read.
    for (int index = 0; index < map_.selectors(); ++index)
        showRegister(map_.selector(index), selectors_[static_cast<std::size_t>(index)]);
    return group;
}

QWidget* LedDriverWindow::buildButtons()
{
    auto* holder = new QWidget(this);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);

    layout->addWidget(new QLabel(QStringLiteral("I²C Address"), holder));
    // The address list starts at the row's first address and holds the row's number of items.
    AddressCombo* combo = makeAddressCombo(addressItems(row_.firstAddress, row_.addresses));
    combo->setParent(holder);
    layout->addWidget(combo);
    if (row_.editableAddress)
        makeAddressEditable();

    AutoWriteBox* autoWrite = makeAutoWriteBox();
    autoWrite->setParent(holder);
    if (row_.autoWriteHint)
        setHint(autoWrite, QString::fromUtf8(row_.autoWriteHint));
    layout->addWidget(autoWrite);

    // The number of the last register is used in the hints below. Write All's hint starts at
    // prescaler(0) because input registers are never written.
    const QString last = QString::number(map_.count() - 1);
    QPushButton* write = button(QStringLiteral("btnWrite"), QStringLiteral("Write All"),
                                QStringLiteral("Write registers %1 through %2").arg(map_.prescaler(0)).arg(last), holder);
    // The object names of both read buttons come from the row, so they can differ from chip to
    // chip.
    QPushButton* readInput = button(QString::fromLatin1(row_.btnReadInput), QStringLiteral("Read Input Reg."),
                                    QStringLiteral("Read input register"), holder);
    QPushButton* readAll = button(QString::fromLatin1(row_.btnReadAll), QStringLiteral("Read All"),
                                  QStringLiteral("Read registers 0 through %1").arg(last), holder);
    connect(write, &QPushButton::clicked, this, &LedDriverWindow::btnWriteClick);
    connect(readInput, &QPushButton::clicked, this, &LedDriverWindow::btnReadInputClick);
    connect(readAll, &QPushButton::clicked, this, &LedDriverWindow::btnReadClick);
    layout->addWidget(write);
    layout->addWidget(readInput);
    layout->addWidget(readAll);
    return holder;
}

void LedDriverWindow::makeAddressEditable()
{
    // addressCombo() is expected to return the combo buildButtons has just made, so this must run
    // after makeAddressCombo.
    AddressCombo* combo = addressCombo();
    // Typed text is never a new item: text that names an item of the list
    // chooses it, anything else is not used, and the field shows the chosen
    // item again once it is left.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    connect(combo->lineEdit(), &QLineEdit::editingFinished, combo, [combo] {
        // The current item's text is what the field is reset to whenever the typed text differs
        // from it.
        const QString chosen = combo->itemText(combo->currentIndex());
        if (combo->lineEdit()->text() != chosen)
            combo->lineEdit()->setText(chosen);
    });
}

}  // namespace tw
