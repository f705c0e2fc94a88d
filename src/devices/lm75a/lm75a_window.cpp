/*
 * Shows a temperature sensor with a thermal watchdog. It reads and writes the temperature, two
 * limit registers and a configuration byte, and plots timed temperature samples on a strip chart.
 * Each limit is a Limit that holds its pointer register, a signed count and two displays: step
 * moves the count, and ReadLimit and WriteLimit convert it with the lm75 helpers. config_ is the
 * one copy of the configuration byte. Each combo change rewrites that combo's bit field and, with
 * Auto Write on, writes the byte, while showConfig sets the combos from a read without writing.
 * Sampling runs on sampler_, with ticks counted against schedule_, so that late ticks can catch
 * up.
 */
#include "devices/lm75a/lm75a_window.h"

#include <algorithm>

#include "devices/lm75a/temperature.h"
#include "formats/file_io.h"
#include "services/prompter.h"
#include "devices/common/button_row.h"
#include "widgets/address_combo.h"
#include "widgets/auto_write_box.h"
#include "widgets/busy_guard.h"
#include "widgets/status_panels.h"
#include "widgets/strip_chart.h"
#include "widgets/value_display.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace tw {

namespace {

// A value display with its caption above it.
QWidget* captioned(const char* caption, QWidget* display, QWidget* parent)
{
    // Puts a caption above a display. The caller adds the returned box to its own layout.
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(text(caption), box));
    layout->addWidget(display);
    return box;
}

QComboBox* combo(const char* name, const QStringList& items, const char* hint, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(text(name));
    c->addItems(items);
    setHint(c, text(hint));
    return c;
}

// Configuration bits of each combo: (value >> shift) & mask is the item.
struct ConfigField {
    int shift;
    int mask;
};
// Shutdown is bit 0, OS mode bit 1 and polarity bit 2, and the fault queue takes the two bits from
// 3 up. Each combo's item index is the field value itself.
constexpr ConfigField kShutdown{0, 1};
constexpr ConfigField kOSMode{1, 1};
constexpr ConfigField kPolarity{2, 1};
constexpr ConfigField kOSFault{3, 3};

// Replaces one field and keeps the other bits. For example, with value 0x1F, kOSFault and item 1:
// cleared = 0x1F & ~0x18 = 0x07, then 0x07 | 0x08 = 0x0F. An item wider than the mask is cut down
// to the mask.
std::uint8_t withField(std::uint8_t value, ConfigField field, int item)
{
    const int cleared = value & ~(field.mask << field.shift);
    return static_cast<std::uint8_t>(cleared | ((item & field.mask) << field.shift));
}

// Reads a field back. For example, from 0x0F, (0x0F >> 3) & 3 gives 1 for the fault queue.
int fieldOf(std::uint8_t value, ConfigField field)
{
    return (value >> field.shift) & field.mask;
}

// Changes only the ButtonText colour, which is how the sampling button shows whether it is
// running.
void setCaptionColour(QWidget* widget, const char* colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::ButtonText, colourByName(QString::fromLatin1(colour)));
    widget->setPalette(p);
}

}  // namespace

// Two stacked arrow buttons with auto-repeat, so holding one down sends repeated clicks.
// buildLimit connects each click to one step.
ArrowPair::ArrowPair(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QToolButton(this);
    up_->setObjectName(name + QStringLiteral("Up"));
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setObjectName(name + QStringLiteral("Down"));
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setFixedSize(22, 14);
        b->setAutoRepeat(true);
        layout->addWidget(b);
    }
}

TfrmLM75A::TfrmLM75A(AppContext& context, QWidget* parent)
    : DeviceWindow(context, parent), sampler_(new QTimer(this))
{
    setWindowTitle(QStringLiteral("LM75A Digital Temperature and Thermal Watchdog"));
    // No hex fields: the sample interval's spin box takes its own digits.
    setKeyFilterEnabled(false);
    // strict_ carries every read and the limit writes, but WriteConfig goes through bus() instead.
    strict_ = makeRegisterAccess([this] { return slaveAddress(); }, AccessOptions{true, true, false});

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* addressGroup = new QGroupBox(QStringLiteral("Device Address"), this);
    setHint(addressGroup, QStringLiteral("  I²C Address"));
    // Eight address items, starting at 0x90.
    AddressCombo* cmbAddress = makeAddressCombo(addressItems(0x90, 8));
    setHint(cmbAddress, QStringLiteral(" Change I2C address"));
    (new QVBoxLayout(addressGroup))->addWidget(cmbAddress);
    top->addWidget(addressGroup);

    auto* autoGroup = new QGroupBox(QStringLiteral("Automatic Write"), this);
    (new QVBoxLayout(autoGroup))->addWidget(makeAutoWriteBox());
    top->addWidget(autoGroup);

    auto* allGroup = new QGroupBox(QStringLiteral("Read and Write All Registers"), this);
    auto* allLayout = new QVBoxLayout(allGroup);
    QPushButton* readAll = makeButton({"btnReadAll", "Read All", "", "btnReadAllClick"}, allGroup);
    QPushButton* writeAll = makeButton({"btnWriteAll", "Write All", "", "btnWriteAllClick"}, allGroup);
    connect(readAll, &QPushButton::clicked, this, &TfrmLM75A::btnReadAllClick);
    connect(writeAll, &QPushButton::clicked, this, &TfrmLM75A::btnWriteAllClick);
    allLayout->addWidget(readAll);
    allLayout->addWidget(writeAll);
    top->addWidget(allGroup);
    top->addWidget(buildTemperature());
    top->addStretch(1);
    layout->addLayout(top);

    auto* limits = new QHBoxLayout;
    // thyst_ and tos_ are members, so the references and pointers that buildLimit keeps to them
    // stay valid for the window's life.
    limits->addWidget(buildLimit(thyst_, "Thyst"));
    limits->addWidget(buildLimit(tos_, "TOS"));
    limits->addStretch(1);
    layout->addLayout(limits);
    layout->addWidget(buildConfig());
    layout->addWidget(buildHistory(), 1);

    sampler_->setObjectName(QStringLiteral("tmrSample"));
    sampler_->setTimerType(Qt::PreciseTimer);  // at 1 ms a coarse timer would skip samples
    connect(sampler_, &QTimer::timeout, this, &TfrmLM75A::samplerTick);
}

TfrmLM75A::~TfrmLM75A() = default;

// The displays show starting texts until the first read.
QWidget* TfrmLM75A::buildTemperature()
{
    auto* group = new QGroupBox(QStringLiteral("Temperature"), this);
    auto* layout = new QHBoxLayout(group);
    QPushButton* read = makeButton({"btnReadTemp", "Read", "", "btnReadTempClick"}, group);
    connect(read, &QPushButton::clicked, this, &TfrmLM75A::btnReadTempClick);
    txtTempHex_ = new ValueDisplay(QStringLiteral("txtTempHex"), QStringLiteral("0x0000"), group);
    setHint(txtTempHex_, QStringLiteral("Hex value of Temp registers"));
    txtTemp_ = new ValueDisplay(QStringLiteral("txtTemp"), QStringLiteral("25.000°C"), group);
    layout->addWidget(captioned("Temp Register", txtTempHex_, group));
    layout->addWidget(captioned("Temperature", txtTemp_, group));
    layout->addWidget(read, 0, Qt::AlignBottom);
    return group;
}

// Builds a limit's group. The displays start from limit.count as it already is, and every widget
// and handler name is made from name.
QWidget* TfrmLM75A::buildLimit(Limit& limit, const char* name)
{
    const QString n = text(name);
    auto* box = new QGroupBox(n, this);
    auto* layout = new QGridLayout(box);
    limit.hex = new ValueDisplay(QStringLiteral("txt%1Hex").arg(n), hexWordText(lm75LimitRaw(limit.count)), box);
    setHint(limit.hex, QStringLiteral("Hex value of %1 registers").arg(n));
    limit.text = new ValueDisplay(QStringLiteral("txt%1").arg(n), lm75LimitText(limit.count), box);
    auto* arrows = new ArrowPair(QStringLiteral("spn%1").arg(n), box);
    // The handler property only records a name; the clicks that do the work are connected below.
    arrows->up()->setProperty("handler", QStringLiteral("spn%1TempUpClick").arg(n));
    arrows->down()->setProperty("handler", QStringLiteral("spn%1TempDownClick").arg(n));
    // makeButton gets pointers into these QByteArrays, so the arrays must still exist when it is
    // called.
    const QByteArray readName = "btnRead" + QByteArray(name), writeName = "btnWrite" + QByteArray(name);
    const QByteArray readHandler = readName + "Click", writeHandler = writeName + "Click";
    QPushButton* read = makeButton({readName.constData(), "Read", "", readHandler.constData()}, box);
    QPushButton* write = makeButton({writeName.constData(), "Write", "", writeHandler.constData()}, box);
    layout->addWidget(captioned(qPrintable(n + QStringLiteral(" Register")), limit.hex, box), 0, 0);
    layout->addWidget(captioned(qPrintable(n + QStringLiteral(" Temperature")), limit.text, box), 0, 1);
    layout->addWidget(arrows, 0, 2, Qt::AlignBottom);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(read);
    buttons->addWidget(write);
    layout->addLayout(buttons, 0, 3);

    Limit* l = &limit;
    // Read and Write act on this limit alone, and their status is dropped here.
    connect(read, &QPushButton::clicked, this, [this, l] { (void)ReadLimit(*l); });
    connect(write, &QPushButton::clicked, this, [this, l] { (void)WriteLimit(*l); });
    connect(arrows->up(), &QToolButton::clicked, this, [this, l] { step(*l, +1); });
    connect(arrows->down(), &QToolButton::clicked, this, [this, l] { step(*l, -1); });
    return box;
}

QWidget* TfrmLM75A::buildConfig()
{
    auto* group = new QGroupBox(QStringLiteral("Configuration Register"), this);
    auto* layout = new QHBoxLayout(group);
    txtConfig_ = new ValueDisplay(QStringLiteral("txtConfig"), QStringLiteral("0x00"), group);
    setHint(txtConfig_, QStringLiteral("Hex value of Configuration register"));
    txtConfig_->fitText(QStringLiteral("0x000"));
    layout->addWidget(captioned("Configuration", txtConfig_, group));
    cmbShutdown_ = combo("cmbShutdown", {QStringLiteral("Normal"), QStringLiteral("Shut-down")},
                         "Change shut-down mode", group);
    cmbOSMode_ = combo("cmbOSMode", {QStringLiteral("Comparator"), QStringLiteral("Interrupt")}, "Change OS mode",
                       group);
    cmbPolarity_ = combo("cmbPolarity", {QStringLiteral("Low"), QStringLiteral("High")}, "Change OS Polarity mode",
                         group);
    // The four items are labels only; the item's index is the field value written.
    cmbOSFault_ = combo("cmbOSFault", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("6")},
                        "Change OS Fault Queue mode", group);
    layout->addWidget(captioned("Shut-down", cmbShutdown_, group));
    layout->addWidget(captioned("OS Mode", cmbOSMode_, group));
    layout->addWidget(captioned("OS Polarity", cmbPolarity_, group));
    layout->addWidget(captioned("OS Fault Queue", cmbOSFault_, group));
    const std::pair<QComboBox*, ConfigField> fields[] = {
        {cmbShutdown_, kShutdown}, {cmbOSMode_, kOSMode}, {cmbPolarity_, kPolarity}, {cmbOSFault_, kOSFault}};
    for (const auto& [box, field] : fields) {
        // The field is copied into f so the lambda captures a value of its own, not the loop's
        // binding.
        const ConfigField f = field;
        connect(box, &QComboBox::currentIndexChanged, this, [this, f](int item) {
            if (configShowing_)
                return;  // set from a read: nothing is written
            config_ = withField(config_, f, item);
            configChanged();
        });
    }
    QPushButton* read = makeButton({"btnReadConfig", "Read", "", "btnReadConfigClick"}, group);
    QPushButton* write = makeButton({"btnWriteConfig", "Write", "", "btnWriteConfigClick"}, group);
    connect(read, &QPushButton::clicked, this, &TfrmLM75A::btnReadConfigClick);
    connect(write, &QPushButton::clicked, this, &TfrmLM75A::btnWriteConfigClick);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(read);
    buttons->addWidget(write);
    layout->addLayout(buttons);
    layout->addStretch(1);
    return group;
}

QWidget* TfrmLM75A::buildHistory()
{
    auto* group = new QGroupBox(QStringLiteral("Temperature History"), this);
    auto* layout = new QHBoxLayout(group);
    scope_ = new StripChart(QStringLiteral("Scope"), group);
    scope_->setRange(0, 100);
    // The chart asks for a save, and saveSamples writes its CSV.
    connect(scope_, &StripChart::saveRequested, this, &TfrmLM75A::saveSamples);
    layout->addWidget(scope_, 1);

    auto* controls = new QVBoxLayout;
    btnReadTemperature_ = makeButton({"btnReadTemperature", "Start Read", "Press button to begin reading temperature",
                                       "btnReadTemperatureClick"},
                                      group);
    connect(btnReadTemperature_, &QPushButton::clicked, this, &TfrmLM75A::btnReadTemperatureClick);
    controls->addWidget(btnReadTemperature_);

    // The spin field sits over the gap the label leaves for it.
    auto* sampleRow = new QWidget(group);
    auto* lblSample = new QLabel(QStringLiteral("Read every              milliseconds"), sampleRow);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    spnSample_ = new QSpinBox(sampleRow);
    spnSample_->setObjectName(QStringLiteral("spnSample"));
    spnSample_->setRange(1, 1000);
    // The spin box starts from interval_, the same value the timer is first started with.
    spnSample_->setValue(interval_);
    const QFontMetrics metrics(lblSample->font());
    const int left = metrics.horizontalAdvance(QStringLiteral("Read every "));
    const int gap = metrics.horizontalAdvance(QStringLiteral("            "));
    const int height = std::max(spnSample_->sizeHint().height(), metrics.height());
    lblSample->setGeometry(0, 0, metrics.horizontalAdvance(lblSample->text()) + 2, height);
    spnSample_->setGeometry(left, 0, gap, height);
    // The label and the spin box are placed by setGeometry, not by a layout, so the row needs a
    // fixed size to take up any space.
    sampleRow->setFixedSize(lblSample->width(), height);
    connect(spnSample_, &QSpinBox::editingFinished, this, &TfrmLM75A::spnSampleExit);
    controls->addWidget(sampleRow);
    controls->addStretch(1);
    layout->addLayout(controls);
    // The timer is not running yet, so the button starts as a green "Start Read".
    showSampling();
    return group;
}

// Reads two bytes from pointer 0, most significant byte first; for example, 0x19 and 0x80 give raw
// 0x1980. tempRaw_ keeps the value for ScopeNeedData. On a failed read the displays and tempRaw_
// keep their old values.
StatusCode TfrmLM75A::ReadTemp()
{
    std::array<std::uint8_t, 2> bytes{};
    const StatusCode code = remember(strict_->ReadWord(0, bytes));
    if (code == Status::Ok) {
        const auto raw = static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
        tempRaw_ = raw;
        txtTempHex_->setText(hexWordText(raw));
        txtTemp_->setText(lm75TempText(lm75TempCount(raw)));
    }
    return code;
}

// Same read as ReadTemp, but at the limit's own pointer. The count comes from lm75LimitCount, and
// the displays show the raw word as read.
StatusCode TfrmLM75A::ReadLimit(Limit& limit)
{
    std::array<std::uint8_t, 2> bytes{};
    const StatusCode code = remember(strict_->ReadWord(limit.pointer, bytes));
    if (code == Status::Ok) {
        const auto raw = static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
        limit.count = lm75LimitCount(raw);
        limit.hex->setText(hexWordText(raw));
        limit.text->setText(lm75LimitText(limit.count));
    }
    return code;
}

// The byte is read from pointer 1, and showConfig then moves the combos without any write
// following.
StatusCode TfrmLM75A::ReadConfig()
{
    std::uint8_t value = 0;
    const StatusCode code = remember(strict_->ReadByte(1, value));
    if (code == Status::Ok) {
        config_ = value;
        showConfig();
    }
    return code;
}

// lm75LimitBytes turns the count back into two register bytes, sent as one word to the limit's
// pointer.
StatusCode TfrmLM75A::WriteLimit(const Limit& limit)
{
    const auto bytes = lm75LimitBytes(limit.count);
    return remember(strict_->WriteWord(limit.pointer, bytes[0], bytes[1]));
}

// config_ goes to register 1 as it stands, so it is the combos' last state or the last value read.
StatusCode TfrmLM75A::WriteConfig()
{
    return remember(bus().WriteByte(1, config_));
}

void TfrmLM75A::showLimit(const Limit& limit)
{
    limit.hex->setText(hexWordText(lm75LimitRaw(limit.count)));
    limit.text->setText(lm75LimitText(limit.count));
}

// configShowing_ stays true while the combos are set, so each change handler returns early.
// setCurrentIndex signals only when the index really changes, and the flag covers those signals.
void TfrmLM75A::showConfig()
{
    txtConfig_->setText(hexByteText(config_));
    configShowing_ = true;
    cmbShutdown_->setCurrentIndex(fieldOf(config_, kShutdown));
    cmbOSMode_->setCurrentIndex(fieldOf(config_, kOSMode));
    cmbPolarity_->setCurrentIndex(fieldOf(config_, kPolarity));
    cmbOSFault_->setCurrentIndex(fieldOf(config_, kOSFault));
    configShowing_ = false;
}

// Only the hex display is updated here, since the combo that changed already shows the new value.
void TfrmLM75A::configChanged()
{
    txtConfig_->setText(hexByteText(config_));
    if (autoWriteOn())
        (void)WriteConfig();
}

void TfrmLM75A::step(Limit& limit, int direction)
{
    // 127.5 °C and -128.0 °C are the ends: a click beyond them does nothing at all.
    if ((direction > 0 && limit.count >= 255) || (direction < 0 && limit.count <= -256))
        return;
    // Each click moves the count by one step, and the displays follow the count.
    limit.count += direction;
    showLimit(limit);
    if (autoWriteOn())
        (void)WriteLimit(limit);
}

// Reads temperature, configuration, Thyst and TOS in that order, and stops at the first read that
// fails. When the guard tests false the click does nothing.
void TfrmLM75A::btnReadAllClick()
{
    BusyGuard guard(readAllBusy_);
    if (!guard)
        return;
    if (ReadTemp() != Status::Ok || ReadConfig() != Status::Ok || ReadLimit(thyst_) != Status::Ok)
        return;
    (void)ReadLimit(tos_);
}

// Writes configuration, Thyst and TOS, and stops at the first failure. The temperature register is
// only ever read.
void TfrmLM75A::btnWriteAllClick()
{
    BusyGuard guard(writeAllBusy_);
    if (!guard)
        return;
    if (WriteConfig() != Status::Ok || WriteLimit(thyst_) != Status::Ok)
        return;
    (void)WriteLimit(tos_);
}

void TfrmLM75A::showSampling()
{
    const bool on = sampler_->isActive();
    btnReadTemperature_->setText(on ? QStringLiteral("Stop Read") : QStringLiteral("Start Read"));
    setCaptionColour(btnReadTemperature_, on ? "clRed" : "clGreen");
}

// restartSchedule runs before start, so the tick counting in samplerTick begins at zero with the
// timer.
void TfrmLM75A::btnReadTemperatureClick()
{
    if (sampler_->isActive()) {
        sampler_->stop();
    } else {
        restartSchedule();
        sampler_->start(interval_);
    }
    showSampling();
}

// A new interval reaches a running timer at once, with a new schedule. A stopped timer uses it at
// its next start.
void TfrmLM75A::spnSampleExit()
{
    interval_ = spnSample_->value();
    if (sampler_->isActive()) {
        restartSchedule();
        sampler_->setInterval(interval_);
    }
}

void TfrmLM75A::restartSchedule()
{
    schedule_.start();
    scheduled_ = 0;
}

// For example, with a 10 ms interval, 25 ms elapsed and scheduled_ = 1: due = 2 + 1 = 3, so two
// samples are taken and scheduled_ becomes 3. At 100 ms with scheduled_ = 3, due is 11: two
// samples are taken, then scheduled_ jumps to 10, so the rest are dropped.
void TfrmLM75A::samplerTick()
{
    // At short intervals every tick comes a little late, and the lateness adds
    // up: a tick a whole interval behind the schedule takes the sample it missed
    // as well. A longer stall is not made up; the chart shows the gap.
    const qint64 due = schedule_.elapsed() / std::max(interval_, 1) + 1;
    // The lower bound of 1 means each tick takes at least one sample, even when ticks run early.
    const qint64 samples = std::clamp<qint64>(due - scheduled_, 1, 2);
    // A failed read stops the timer inside ScopeNeedData, so the loop checks isActive before
    // taking the second sample.
    for (qint64 i = 0; i < samples && sampler_->isActive(); ++i) {
        ScopeNeedData();
        ++scheduled_;
    }
    scheduled_ = std::max(scheduled_, due - 1);
}

void TfrmLM75A::ScopeNeedData()
{
    if (ReadTemp() != Status::Ok) {
        // A failed read plots nothing: a made-up point would look like a measurement.
        sampler_->stop();
        showSampling();
        return;
    }
    // The count is also given divided by 8, as the sample's value beside chartSample's point.
    const int count = lm75TempCount(tempRaw_);
    scope_->addSample(chartSample(count), count / 8.0, QDateTime::currentDateTime());
}

void TfrmLM75A::saveSamples()
{
    const QString path = context().prompter->saveFileName(this, QStringLiteral("Save Samples"), QString(),
                                                          QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"));
    // An empty path, as from a cancelled dialog, saves nothing.
    if (path.isEmpty())
        return;
    const FileResult result = saveWholeFile(path, scope_->csv().toUtf8());
    // A failed save only shows its error, HTML-escaped in red; the samples stay on the chart.
    if (!result.ok)
        showStatus(QStringLiteral("<P align=\"center\"><FONT color=\"clRed\">%1</FONT>").arg(result.error.toHtmlEscaped()));
}

}  // namespace tw
