/*
 * Builds a quasi-port window from its QuasiTable and runs its bus transfers. The constructor
 * places one panel per table row side by side. buildPanel() adds the address group, the read and
 * write groups from buildGroup() and the switches. It then binds each port's field and write boxes
 * so that an edit can lead to btnWriteClick(). A write collects every port byte of a panel and
 * sends them in one direct transfer; a read fills all ports from one direct transfer. The write
 * lock is busy_ when the table asks for a window-wide one, else the panel host's own flag.
 */
#include "devices/pcf8574/quasi_window.h"

#include "widgets/address_combo.h"
#include "widgets/auto_write_box.h"
#include "widgets/bit_column.h"
#include "widgets/busy_guard.h"
#include "widgets/device_panel.h"
#include "widgets/hex_field.h"
#include "widgets/led.h"
#include "widgets/radio_group.h"
#include "widgets/register_binding.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace tw {

// Filled in three steps: buildPanel() sets desc, the read group sets the read pointers, and the
// write group sets the write pointers.
struct QuasiPortWindow::Port {
    const QuasiPortRow* desc = nullptr;
    BitColumn* readBits = nullptr;
    LedMatrixHex* display = nullptr;
    QWidget* writeHolder = nullptr;
    BitColumn* writeBits = nullptr;
    HexField* field = nullptr;
};

// Held through unique_ptr in panels_, so a Panel's address stays put while more panels are
// appended. readBack stays nullptr when the row has no Auto Readback, and writeGroup is set by
// buildGroup().
struct QuasiPortWindow::Panel {
    const QuasiPanelRow* desc = nullptr;
    DevicePanel* host = nullptr;
    AddressRadioGroup* addresses = nullptr;
    AutoWriteBox* readBack = nullptr;
    QWidget* writeGroup = nullptr;
    std::vector<Port> ports;
};

// table_ is a reference, so the table must outlive the window; the tables passed in are
// function-local statics.
QuasiPortWindow::QuasiPortWindow(AppContext& context, const QuasiTable& table, QWidget* parent)
    : DeviceWindow(context, parent)
    , table_(table)
{
    setWindowTitle(text(table_.caption));
    placeSideBySide(this, static_cast<int>(table_.panels.size()), [this](int i) { return buildPanel(i); });
}

QuasiPortWindow::~QuasiPortWindow() = default;

QWidget* QuasiPortWindow::buildPanel(int index)
{
    const QuasiPanelRow& row = table_.panels[static_cast<std::size_t>(index)];
    // buildGroup() later finds this Panel as panels_[index], so panels must be built with indices
    // 0, 1, … in order.
    Panel& panel = *panels_.emplace_back(std::make_unique<Panel>());
    panel.desc = &row;
    panel.host = new DevicePanel(*this, text(row.panel.name), text(row.panel.caption), this);
    if (!row.panel.caption)
        panel.host->setFlat(true);
    // Ports are sized and given their rows before any group is built, so buildGroup() can walk
    // them and fill in widget pointers.
    panel.ports.resize(row.ports.size());
    for (std::size_t i = 0; i < row.ports.size(); ++i)
        panel.ports[i].desc = &row.ports[i];

    // Eight items starting at row.base, written in the table's suffix style.
    const QStringList items = row.hexSuffix ? addressItemsH(row.base, 8) : addressItems(row.base, 8);
    panel.addresses = new AddressRadioGroup(
        text(row.addresses.name), text(row.addresses.caption), items, row.base, row.addressColumns, panel.host);
    panel.addresses->setProperty("handler", text(row.addressHandler));
    setHint(panel.addresses, text(row.addresses.hint));
    // The lambda reads the radio group each time it is called, so the panel address follows the
    // current selection.
    panel.host->setAddressSource([addresses = panel.addresses] { return addresses->address(); });

    // Both groups must exist before the binding loop below, which uses port.field, port.writeBits,
    // port.writeHolder and panel.writeGroup.
    QWidget* read = buildGroup(index, row.read, true);
    QWidget* write = buildGroup(index, row.write, false);

    auto* switches = new QHBoxLayout;
    AutoWriteBox* autoWrite = panel.host->makeAutoWriteBox(text(row.autoWrite.name));
    autoWrite->setProperty("handler", text(row.autoWrite.handler));
    setHint(autoWrite, text(row.autoWrite.hint));
    switches->addWidget(autoWrite);
    // When the row has none, readBack stays nullptr; btnWriteClick() checks for that before
    // reading back.
    if (row.autoReadback) {
        panel.readBack = panel.host->makeAutoWriteBox(
            text(row.autoReadback->name), { QStringLiteral("Auto Readback On"), QStringLiteral("Auto Readback Off") });
        panel.readBack->setProperty("handler", text(row.autoReadback->handler));
        setHint(panel.readBack, text(row.autoReadback->hint));
        switches->addWidget(panel.readBack);
    }
    switches->addStretch(1);

    // A box click disables the boxes it belongs with until its write is done:
    // the panels of both ports where the ports have panels, else the write group.
    QList<QWidget*> disabledWhileClicked;
    for (const Port& port : panel.ports)
        if (port.desc->writePanel)
            disabledWhileClicked << port.writeHolder;
    // The PCF8575 panel lists pnlLow and pnlHigh here; the 8-bit panels, whose ports have no write
    // panel, fall back to their write group.
    if (disabledWhileClicked.isEmpty())
        disabledWhileClicked << panel.writeGroup;
    DevicePanel* host = panel.host;
    for (Port& port : panel.ports) {
        // The write callback drops the byte it receives and calls btnWriteClick(index), which
        // sends every port of the panel. On a PCF8575, both bytes go out even when only one field
        // changed. The binding is given the Auto Write state to consult.
        auto* binding = new RegisterBinding(
            port.field, port.writeBits, [host] { return host->autoWriteOn(); },
            [this, index](std::uint8_t) { btnWriteClick(index); }, this);
        binding->setConversionError([host](const QString& value) { host->conversionError(value); });
        binding->setDisabledWhileClicked(disabledWhileClicked);
        // A field's notANumber goes to the same conversionError as the binding's own conversion
        // errors.
        connect(port.field, &HexField::notANumber, host, &DevicePanel::conversionError);
    }

    auto* layout = new QVBoxLayout(panel.host);
    layout->addWidget(panel.addresses);
    layout->addWidget(read);
    layout->addWidget(write);
    layout->addLayout(switches);
    return panel.host;
}

QWidget* QuasiPortWindow::buildGroup(int index, const QuasiGroupRow& row, bool reading)
{
    // Needs the Panel already appended and its ports sized by buildPanel().
    Panel& panel = *panels_[static_cast<std::size_t>(index)];
    auto* group = new QGroupBox(text(row.caption), panel.host);
    group->setObjectName(text(row.name));
    setHint(group, text(row.hint));
    auto* boxes = new QVBoxLayout;
    auto* values = new QHBoxLayout;
    // The highest port on top of the boxes and left of the values.
    for (auto it = panel.ports.rbegin(); it != panel.ports.rend(); ++it) {
        Port& port = *it;
        const QuasiPortRow& d = *port.desc;
        auto* holder = new QFrame(group);
        holder->setObjectName(text(reading ? d.readPanel : d.writePanel));
        auto* bits = new BitColumn(text(reading ? d.readPrefix : d.writePrefix), {}, {}, holder, BitStyle::Boxes,
            BitGrid { 8, table_.boxColumns });
        QStringList captions;
        for (int bit = 7; bit >= 0; --bit)
            captions << text(d.pinCaption) + QString::number(bit);
        bits->setFixedCaptions(captions);
        // Boxes, LED displays and fields all start at 0xFF.
        bits->setValue(0xFF);
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        holderLayout->addWidget(bits);
        boxes->addWidget(holder);
        if (reading) {
            holder->setEnabled(false); // the pins are only shown
            port.readBits = bits;
            port.display = new LedMatrixHex(text(d.display), group);
            port.display->setByte(0xFF);
            values->addWidget(port.display);
        } else {
            port.writeHolder = holder;
            port.writeBits = bits;
            bits->setProperty("handler", text(d.writeHandler));
            port.field = new HexField(text(d.field), group);
            port.field->setByte(0xFF);
            // The exit rule comes from the table: Rewrite in the PCF8574 window, FFUnlessTwo in
            // the PCF8575 window.
            port.field->setExitRule(table_.fieldExit);
            port.field->setProperty("changeHandler", text(d.fieldChange));
            port.field->setProperty("exitHandler", text(d.fieldExit));
            setHint(port.field, text(d.fieldHint));
            values->addWidget(port.field);
        }
    }
    const QuasiPanelRow& desc = *panel.desc;
    // Both connections capture the panel index, so one handler pair serves every panel.
    QPushButton* button = makeButton(reading ? desc.readButton : desc.writeButton, group);
    if (reading)
        connect(button, &QPushButton::clicked, this, [this, index] { btnReadClick(index); });
    else
        connect(button, &QPushButton::clicked, this, [this, index] { btnWriteClick(index); });
    auto* side = new QVBoxLayout;
    if (desc.portsLabel)
        side->addWidget(new QLabel(text(desc.portsLabel), group));
    side->addLayout(values);
    side->addWidget(button);
    side->addStretch(1);
    auto* layout = new QHBoxLayout(group);
    layout->addLayout(boxes);
    layout->addSpacing(8);
    layout->addLayout(side);
    // Recorded for buildPanel(), which disables this group on a box click when no port has a write
    // panel of its own.
    if (!reading)
        panel.writeGroup = group;
    return group;
}

// One entry per panel, with the chip name from its row and the panel's current address.
QList<DeviceWindow::SimulatedChipPlace> QuasiPortWindow::simulatedChips() const
{
    QList<SimulatedChipPlace> chips;
    for (const auto& panel : panels_)
        chips.append({ text(panel->desc->simulatedChip), panel->host->address() });
    return chips;
}

std::uint8_t QuasiPortWindow::panelAddress(int panel) const
{
    return panels_[static_cast<std::size_t>(panel)]->host->address();
}

// Returns a reference so that BusyGuard sets and clears the chosen flag itself: busy_, shared by
// all panels, or the host's own write flag.
bool& QuasiPortWindow::writeLock(Panel& panel)
{
    return table_.windowWideBusy ? busy_ : panel.host->writeBusy();
}

void QuasiPortWindow::btnWriteClick(int index)
{
    Panel& panel = *panels_[static_cast<std::size_t>(index)];
    // When the guard tests false the click is dropped, so a second click during a write does
    // nothing.
    BusyGuard guard(writeLock(panel));
    if (!guard)
        return;
    // Every port's value is taken before the START.
    std::vector<std::uint8_t> bytes;
    for (const Port& port : panel.ports) {
        const auto value = port.field->byte();
        // A field that gives no byte reports its text and ends the write before anything is sent.
        // For example, a bad low field on a PCF8575 sends neither byte.
        if (!value) {
            panel.host->conversionError(port.field->conversionText());
            return;
        }
        bytes.push_back(*value);
    }
    // The bytes follow the address in port order, port 0 first.
    const StatusCode code = panel.host->bus().WriteDirectAt(panel.host->address(), bytes);
    // Only a write that went through is read back; the read reports its own code.
    if (code == Status::Ok && panel.readBack && panel.readBack->isChecked())
        readPanel(panel);
}

void QuasiPortWindow::btnReadClick(int index)
{
    Panel& panel = *panels_[static_cast<std::size_t>(index)];
    // The host's read flag drops a second read while one runs. Where the lock is window-wide, the
    // read also holds busy_ until it returns, so meanwhile no Write button acts.
    BusyGuard guard(panel.host->readBusy());
    if (!guard)
        return;
    std::optional<BusyGuard> writesWait;
    if (table_.windowWideBusy)
        writesWait.emplace(busy_);
    readPanel(panel);
}

void QuasiPortWindow::readPanel(Panel& panel)
{
    // One byte per port, taken in one transfer, port 0 first.
    std::vector<std::uint8_t> bytes(panel.ports.size());
    // On any status other than Ok nothing is updated, and the displays and boxes keep their last
    // values.
    if (panel.host->bus().ReadDirectAt(panel.host->address(), bytes) != Status::Ok)
        return;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        panel.ports[i].display->setByte(bytes[i]);
        panel.ports[i].readBits->setValue(bytes[i]);
    }
}

} // namespace tw
