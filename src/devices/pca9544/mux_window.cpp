/*
 * Builds one side-by-side panel per MuxTable row and keeps each panel's control byte in step with
 * its LED display, its channel controls and the bus. A channel click rewrites the byte, shows it
 * and, under Auto Write, goes through btnWriteClick, which sends whatever the display reads. Read
 * fetches one byte and hands it to show, which moves the display, the radio item or boxes and the
 * interrupt lights without writing. Panels are reached by their index into panels_, the same index
 * the button and channel lambdas capture, and each row's chip list decides which model the panel
 * presents to the simulated bus.
 */
#include "devices/pca9544/mux_window.h"

#include "widgets/address_combo.h"
#include "widgets/auto_write_box.h"
#include "widgets/bit_column.h"
#include "widgets/busy_guard.h"
#include "widgets/device_panel.h"
#include "widgets/hex_field.h"
#include "widgets/led.h"
#include "widgets/radio_group.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tw {

namespace {

// Captions run from the highest channel down to 0, so a count of 4 gives "Channel 3", "Channel 2",
// "Channel 1", "Channel 0"; a count of 0 gives an empty list.
QStringList channelCaptions(int count)
{
    QStringList captions;
    for (int n = count - 1; n >= 0; --n)
        captions << QStringLiteral("Channel %1").arg(n);
    return captions;
}

// Channel boxes or interrupt lights, channel 0 on top.
BitColumn* channelColumn(const char* prefix, int count, BitStyle style, QWidget* parent)
{
    auto* column = new BitColumn(text(prefix), {}, {}, parent, style, BitGrid { count, 1, true });
    column->setFixedCaptions(channelCaptions(count));
    // Starts cleared, so no channel or flag shows as set before a Read or a click.
    column->setValue(0);
    return column;
}

} // namespace

// Per-panel state. Panels sit behind unique_ptr, so a Panel reference taken while building stays
// valid as panels_ grows; desc points into the table, which must outlive the window because table_
// is only a reference.
struct MuxWindow::Panel {
    const MuxPanelRow* desc = nullptr;
    DevicePanel* host = nullptr;
    LedMatrixHex* display = nullptr;
    RadioGroup* select = nullptr; // a multiplexer's channel
    BitColumn* boxes = nullptr; // a switch's channels
    BitColumn* interrupts = nullptr;
    std::uint8_t control = 0; // a switch keeps its byte beside the display
};

MuxWindow::MuxWindow(AppContext& context, const MuxTable& table, QWidget* parent)
    : DeviceWindow(context, parent)
    , table_(table)
{
    setWindowTitle(text(table_.caption));
    // No hex fields here: the address lists keep their own keyboard search.
    setKeyFilterEnabled(false);
    // Each builder call appends to panels_, so panels_[i] matches row i only while the calls come
    // once per index in ascending order, which every index-based handler below relies on.
    placeSideBySide(this, static_cast<int>(table_.panels.size()), [this](int i) { return buildPanel(i); });
}

MuxWindow::~MuxWindow() = default;

QWidget* MuxWindow::buildPanel(int index)
{
    const MuxPanelRow& row = table_.panels[static_cast<std::size_t>(index)];
    Panel& panel = *panels_.emplace_back(std::make_unique<Panel>());
    panel.desc = &row;
    panel.host = new DevicePanel(*this, text(row.group), text(row.caption), this);
    auto* layout = new QVBoxLayout(panel.host);

    auto* addressGroup = new QGroupBox(QStringLiteral("I²C Address"), panel.host);
    auto* addressLayout = new QVBoxLayout(addressGroup);
    // A row with an address list offers addressCount items from 0xE0 upward and preselects
    // addressItem: for PCA9543, 4 items with item 2 chosen give 0xE4. The address source reads the
    // combo each time it is called, so a new choice applies to the next Read or Write.
    if (row.addressCombo) {
        auto* combo = new AddressCombo(addressItems(0xE0, row.addressCount), addressGroup, text(row.addressCombo));
        combo->setProperty("handler", text(row.addressHandler));
        combo->selectItem(row.addressItem);
        panel.host->setAddressSource([combo] { return combo->address(); });
        addressLayout->addWidget(combo);
    } else {
        auto* fixed = new QLabel(QStringLiteral("0xE0"), addressGroup);
        fixed->setObjectName(QStringLiteral("txtAddress"));
        panel.host->setAddressSource([] { return std::uint8_t { 0xE0 }; });
        addressLayout->addWidget(fixed);
    }
    layout->addWidget(addressGroup);

    auto* controlGroup = new QGroupBox(QStringLiteral("Control Register"), panel.host);
    panel.display = new LedMatrixHex(text(row.display), controlGroup);
    QPushButton* read = makeButton(row.read, controlGroup);
    QPushButton* write = makeButton(row.write, controlGroup);
    // Both buttons carry the panel index; the click lambdas capture the same index to reach
    // panels_.
    read->setProperty("tag", index);
    write->setProperty("tag", index);
    connect(read, &QPushButton::clicked, this, [this, index] { btnReadClick(index); });
    connect(write, &QPushButton::clicked, this, [this, index] { btnWriteClick(index); });
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(read);
    buttons->addWidget(write);
    auto* controlLayout = new QHBoxLayout(controlGroup);
    controlLayout->addWidget(panel.display, 0, Qt::AlignVCenter);
    controlLayout->addLayout(buttons);
    layout->addWidget(controlGroup);

    layout->addWidget(buildChannels(panel, index));

    // Rows with no interrupts (PCA9540, PCA9546, PCA9548) get no group, leaving panel.interrupts
    // null so show skips it.
    if (row.interrupts > 0) {
        auto* group = new QGroupBox(QStringLiteral("Interrupts"), panel.host);
        setHint(group, QStringLiteral(" Interrupt flags are read only"));
        auto* lights = new QFrame(group);
        lights->setEnabled(false); // flags are only shown
        panel.interrupts = channelColumn(row.interruptPrefix, row.interrupts, BitStyle::LedsGreen, lights);
        (new QVBoxLayout(lights))->addWidget(panel.interrupts);
        (new QVBoxLayout(group))->addWidget(lights);
        layout->addWidget(group);
    }

    // The Auto Write state lives in the host; autoWrite asks it on each channel click.
    AutoWriteBox* autoWrite = panel.host->makeAutoWriteBox(text(row.autoWrite));
    autoWrite->setProperty("handler", text(row.autoWriteHandler));
    layout->addWidget(autoWrite);
    layout->addStretch(1);
    return panel.host;
}

QWidget* MuxWindow::buildChannels(Panel& panel, int index)
{
    const MuxPanelRow& row = *panel.desc;
    // A multiplexer gets a radio group whose item 0 is "No channel" and item n + 1 is Channel n; a
    // switch gets one box per channel.
    if (table_.multiplexer) {
        QStringList items { QStringLiteral("No channel") };
        for (int n = 0; n < row.channels; ++n)
            items << QStringLiteral("Channel %1").arg(n);
        panel.select = new RadioGroup(text(row.channelControl), QStringLiteral("Channel Select"), items, 1, panel.host);
        panel.select->setProperty("tag", index);
        panel.select->setProperty("handler", text(row.channelHandler));
        setHint(panel.select, QStringLiteral(" Select the desired channel"));
        connect(
            panel.select, &RadioGroup::itemClicked, this, [this, index](int item) { channelSelectClick(index, item); });
        return panel.select;
    }
    auto* group = new QGroupBox(QStringLiteral("Channel Select"), panel.host);
    setHint(group, QStringLiteral("Checked = channel active"));
    panel.boxes = channelColumn(row.channelControl, row.channels, BitStyle::Boxes, group);
    panel.boxes->setProperty("handler", text(row.channelHandler));
    (new QVBoxLayout(group))->addWidget(panel.boxes);
    connect(panel.boxes, &BitColumn::bitClicked, this,
        [this, index](int bit, bool set) { channelBoxClick(index, bit, set); });
    return group;
}

// Picks the chip whose menu item opened or raised the window, else the row's first chip, so a
// row's chip list must not be empty.
const MuxChipRow& MuxWindow::chipOf(const Panel& panel) const
{
    const auto& chips = panel.desc->chips;
    const auto it = std::find_if(
        chips.begin(), chips.end(), [this](const MuxChipRow& c) { return launchItem_ == QLatin1String(c.menuItem); });
    return it != chips.end() ? *it : chips.front();
}

QList<DeviceWindow::SimulatedChipPlace> MuxWindow::simulatedChips() const
{
    // Where panels share an address, the chip of the menu item that opened or
    // raised the window answers there, else the first panel's.
    QList<SimulatedChipPlace> places;
    // chosen becomes the place index of the first panel whose chips include the launch menu item,
    // or stays -1 when none does; places and panels_ grow together, so it is also that panel's
    // index.
    int chosen = -1;
    for (const auto& panel : panels_) {
        const auto& chips = panel->desc->chips;
        if (chosen < 0 && std::any_of(chips.begin(), chips.end(), [this](const MuxChipRow& c) {
                return launchItem_ == QLatin1String(c.menuItem);
            }))
            chosen = static_cast<int>(places.size());
        // Each panel contributes one place with its chip's model and current address; the PCA9548
        // panel gives PCA9549 only when mnuPCA9549 launched the window.
        places.append({ text(chipOf(*panel).model), panel->host->address() });
    }
    return sharedAddressPlaces(places, chosen);
}

std::uint8_t MuxWindow::panelAddress(int panel) const
{
    return panels_[static_cast<std::size_t>(panel)]->host->address();
}

std::uint8_t MuxWindow::controlByte(int panel) const
{
    // Reads back the displayed text rather than panel.control; text that does not parse as hex
    // counts as 0.
    return static_cast<std::uint8_t>(hexValue(panels_[static_cast<std::size_t>(panel)]->display->text()).value_or(0));
}

void MuxWindow::channelSelectClick(int index, int item)
{
    Panel& panel = *panels_[static_cast<std::size_t>(index)];
    // "No channel" is 0; channel n sets the enable bit with n below it.
    panel.control = item == 0 ? 0 : static_cast<std::uint8_t>(0x04 | (item - 1));
    panel.display->setByte(panel.control);
    autoWrite(panel, index);
}

void MuxWindow::channelBoxClick(int index, int bit, bool set)
{
    Panel& panel = *panels_[static_cast<std::size_t>(index)];
    const auto mask = static_cast<std::uint8_t>(1 << bit);
    // Only the clicked bit changes, so flags kept from a Read survive: 0x31 with box 2 set becomes
    // 0x35.
    panel.control = set ? (panel.control | mask) : (panel.control & ~mask);
    panel.display->setByte(panel.control);
    autoWrite(panel, index);
}

void MuxWindow::autoWrite(Panel& panel, int index)
{
    // With Auto Write off, a click only changes the display until Write is pressed.
    if (panel.host->autoWriteOn())
        btnWriteClick(index);
}

void MuxWindow::btnWriteClick(int index)
{
    Panel& panel = *panels_[static_cast<std::size_t>(index)];
    // While a write on this panel is in progress the guard is false and the click is dropped, not
    // queued.
    BusyGuard guard(panel.host->writeBusy());
    if (!guard)
        return;
    // What the display shows is what goes out; a failed write leaves it shown.
    const std::uint8_t value[] = { controlByte(index) };
    (void)panel.host->bus().WriteDirectAt(panel.host->address(), value);
}

void MuxWindow::btnReadClick(int index)
{
    Panel& panel = *panels_[static_cast<std::size_t>(index)];
    BusyGuard guard(panel.host->readBusy());
    if (!guard)
        return;
    std::uint8_t value = 0;
    // Only a successful read reaches show; on failure the display and channel controls keep their
    // old state.
    if (panel.host->bus().ReadDirectAt(panel.host->address(), { &value, 1 }) == Status::Ok)
        show(panel, value);
}

void MuxWindow::show(Panel& panel, std::uint8_t control)
{
    const MuxPanelRow& row = *panel.desc;
    panel.display->setByte(control);
    // The whole byte is kept, interrupt flags too: a later click or Write sends
    // them back as read.
    panel.control = control;
    if (panel.select) {
        // Channel n is item n + 1; the two-channel parts show 2 and 3 as their
        // last item.
        const int item = (control & 0x04) ? std::min((control & 0x07) - 3, row.channels) : 0;
        panel.select->showItem(item);
    }
    if (panel.boxes)
        panel.boxes->setValue(static_cast<std::uint8_t>(control & ((1 << row.channels) - 1)));
    if (panel.interrupts)
        panel.interrupts->setValue(static_cast<std::uint8_t>((control >> 4) & ((1 << row.interrupts) - 1)));
}

} // namespace tw
