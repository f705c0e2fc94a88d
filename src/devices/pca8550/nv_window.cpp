/*
 * Builds and drives the non-volatile register window from an NvTable: one column of data panels,
 * then one column per pointer panel, each panel a DevicePanel whose address comes from its combo
 * or from a fixed value. Each panel gets a DataPanel or PointerPanel record holding its widgets
 * and its own read access, and the click handlers receive the panel's position in the table and
 * look that record up in data_ or pointer_. Data panels keep the byte their check boxes make in
 * DataPanel::data, which Write sends and Read replaces. Pointer panels move their hex fields to
 * and from the EEPROM bytes behind pointer n, read MUX_IN and send a command byte. Writes go
 * through the host's bus and reads through the panel's strict access, both fenced by the host's
 * busy flags.
 */
#include "devices/pca8550/nv_window.h"

#include "widgets/address_combo.h"
#include "widgets/auto_write_box.h"
#include "widgets/busy_guard.h"
#include "widgets/device_panel.h"
#include "widgets/hex_field.h"
#include "widgets/led.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace tw {

namespace {

// Each address combo lists kAddresses entries starting at kFirstAddress, and kMuxInPointer is the
// pointer the Read Mux button reads through.
constexpr std::uint8_t kFirstAddress = 0x98;
constexpr int kAddresses = 4;
constexpr std::uint8_t kMuxInPointer = 0xFF;

const AccessOptions kReads { true, false, true }; // strict, no hourglass, FF after a failure

} // namespace

// desc points into the table, which must outlive the window because table_ is held by reference.
// data is the byte the boxes make, and after a read it also keeps any bits above the last box.
struct NvRegisterWindow::DataPanel {
    const NvDataPanelRow* desc = nullptr;
    DevicePanel* host = nullptr;
    std::unique_ptr<RegisterAccess> reads;
    std::vector<QCheckBox*> boxes; // bit 0 first
    HexField* display = nullptr;
    std::uint8_t data = 0;
};

// fields[n] holds EEPROM byte n and is written and read as pointer n. commands lists the table's
// command texts in table order, so its current index also picks the command byte.
struct NvRegisterWindow::PointerPanel {
    const NvPointerPanelRow* desc = nullptr;
    DevicePanel* host = nullptr;
    std::unique_ptr<RegisterAccess> reads;
    std::vector<HexField*> fields;
    LedMatrixHex* muxIn = nullptr;
    QComboBox* commands = nullptr;
};

NvRegisterWindow::NvRegisterWindow(AppContext& context, const NvTable& table, QWidget* parent)
    : DeviceWindow(context, parent)
    , table_(table)
{
    setWindowTitle(text(table_.caption));
    // Column 0 is the whole data column and column i + 1 is pointer panel i, so the two pointer
    // panels of the PCA8550 table give three columns.
    const int columns = 1 + static_cast<int>(table_.pointerPanels.size());
    placeSideBySide(this, columns, [this](int i) { return i == 0 ? buildDataColumn() : buildPointerPanel(i - 1); });
}

NvRegisterWindow::~NvRegisterWindow() = default;

QWidget* NvRegisterWindow::buildAddress(const char* combo, int tag, DevicePanel* host)
{
    // The address source asks the combo each time it is called, so a new choice takes effect on
    // the next transfer. Item 0 is selected first, so the combo already holds an address when the
    // source is set.
    auto* addresses = new AddressCombo(addressItems(kFirstAddress, kAddresses), host, text(combo));
    addresses->setProperty("tag", tag);
    addresses->setProperty("handler", QStringLiteral("cmbAddressChange"));
    setHint(addresses, QStringLiteral(" I²C Address"));
    addresses->selectItem(0);
    host->setAddressSource([addresses] { return addresses->address(); });
    return addresses;
}

QWidget* NvRegisterWindow::buildDataColumn()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // Panels are built and appended to data_ in table order, which is what makes data_[index] in
    // the click handlers the panel at that table position.
    for (int i = 0; i < static_cast<int>(table_.dataPanels.size()); ++i)
        layout->addWidget(buildDataPanel(i, column));
    return column;
}

QWidget* NvRegisterWindow::buildDataPanel(int index, QWidget* parent)
{
    const NvDataPanelRow& row = table_.dataPanels[static_cast<std::size_t>(index)];
    DataPanel& panel = *data_.emplace_back(std::make_unique<DataPanel>());
    panel.desc = &row;
    panel.host = new DevicePanel(*this, text(row.group), text(row.caption), parent);
    auto* grid = new QGridLayout(panel.host);

    QWidget* address = nullptr;
    // Without a combo the address is the row's fixedAddress, shown read only and returned by a
    // source that never changes; the PCA8550 row uses this with 0x9C.
    if (row.addressCombo) {
        address = buildAddress(row.addressCombo, row.index, panel.host);
    } else {
        auto* fixed = new QLineEdit(hex2(row.fixedAddress), panel.host);
        fixed->setObjectName(text(row.addressField));
        fixed->setReadOnly(true);
        fixed->setFocusPolicy(Qt::NoFocus);
        // The width fits four digits plus 12 pixels, the same as the EEPROM fields.
        fixed->setMaximumWidth(fixed->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        const std::uint8_t a = row.fixedAddress;
        panel.host->setAddressSource([a] { return a; });
        address = fixed;
    }
    // The access asks the host for its address on every transfer rather than capturing it now, so
    // it follows later combo changes.
    panel.reads = makeRegisterAccess([host = panel.host] { return host->address(); }, kReads);

    // The highest bit on top; each box carries its bit's value as its tag.
    auto* boxes = new QVBoxLayout;
    panel.boxes.resize(row.bits.size());
    // Boxes are added top-down but stored at their own bit position, so boxes[bit] pairs with
    // (value >> bit) in showData; with five bits the first box added is bit 4, with tag 0x10.
    for (int bit = static_cast<int>(row.bits.size()) - 1; bit >= 0; --bit) {
        const NvBitRow& b = row.bits[static_cast<std::size_t>(bit)];
        auto* box = new QCheckBox(text(b.caption), panel.host);
        box->setObjectName(text(b.name));
        const auto tag = static_cast<std::uint8_t>(1 << bit);
        box->setProperty("tag", tag);
        box->setProperty("handler", text(row.boxHandler));
        setHint(box, QStringLiteral(" Click to change state"));
        // Each toggle updates the byte and, with Auto Write on, writes it at once.
        connect(box, &QCheckBox::toggled, this, [this, index, tag](bool on) { dataBoxClick(index, tag, on); });
        panel.boxes[static_cast<std::size_t>(bit)] = box;
        boxes->addWidget(box);
    }

    // Only shown: Write sends the byte the boxes make.
    panel.display = new HexField(text(row.display), panel.host);
    panel.display->setReadOnly(true);
    panel.display->setFocusPolicy(Qt::NoFocus);
    panel.display->setByte(0);
    QPushButton* write = makeButton(row.write, panel.host);
    QPushButton* read = makeButton(row.read, panel.host);
    // The tag is the row's own index field, not its position; the click handlers use the captured
    // position instead.
    write->setProperty("tag", row.index);
    read->setProperty("tag", row.index);
    connect(write, &QPushButton::clicked, this, [this, index] { btnPCA8550WriteClick(index); });
    connect(read, &QPushButton::clicked, this, [this, index] { btn8550ReadClick(index); });
    // The host owns this box, and its autoWriteOn() is what dataBoxClick consults.
    AutoWriteBox* autoWrite = panel.host->makeAutoWriteBox(
        text(row.autoWrite), { QStringLiteral("Automatic Write On"), QStringLiteral("Automatic Write Off") });
    autoWrite->setText(QStringLiteral("Auto Write Off"));
    autoWrite->setProperty("handler", QStringLiteral("chbAutoWriteClick"));

    auto* side = new QVBoxLayout;
    side->addWidget(address);
    side->addWidget(panel.display);
    side->addWidget(write);
    side->addWidget(read);
    side->addStretch(1);
    grid->addLayout(boxes, 0, 0);
    grid->addLayout(side, 0, 1);
    grid->addWidget(autoWrite, 1, 0, 1, 2);
    return panel.host;
}

QWidget* NvRegisterWindow::buildPointerPanel(int index)
{
    const NvPointerPanelRow& row = table_.pointerPanels[static_cast<std::size_t>(index)];
    // pointer_ grows by one on each call, so pointer_[index] matches only while buildPointerPanel
    // is called with 0, 1, ... in turn.
    PointerPanel& panel = *pointer_.emplace_back(std::make_unique<PointerPanel>());
    panel.desc = &row;
    panel.host = new DevicePanel(*this, text(row.group), text(row.caption), this);
    QWidget* address = buildAddress(row.addressCombo, row.index, panel.host);
    panel.reads = makeRegisterAccess([host = panel.host] { return host->address(); }, kReads);

    auto* eeproms = new QGridLayout;
    // Grid row n holds EEPROM byte n: its label, its field, and its Write and Read buttons.
    for (int n = 0; n < static_cast<int>(row.eeproms.size()); ++n) {
        const NvEepromRow& e = row.eeproms[static_cast<std::size_t>(n)];
        auto* field = new HexField(text(e.field), panel.host);
        // Taken only when a button uses it: never completed or padded.
        field->setExitRule(ExitRule::AsTyped);
        field->setText(QStringLiteral("FF"));
        field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        panel.fields.push_back(field);
        QPushButton* write = makeButton(e.write, panel.host);
        QPushButton* read = makeButton(e.read, panel.host);
        connect(write, &QPushButton::clicked, this, [this, index, n] { writeEepromClick(index, n); });
        connect(read, &QPushButton::clicked, this, [this, index, n] { readEepromClick(index, n); });
        eeproms->addWidget(new QLabel(text(e.caption), panel.host), n, 0);
        eeproms->addWidget(field, n, 1);
        eeproms->addWidget(write, n, 2);
        eeproms->addWidget(read, n, 3);
    }
    QPushButton* writeAll = makeButton(row.writeAll, panel.host);
    QPushButton* readAll = makeButton(row.readAll, panel.host);
    connect(writeAll, &QPushButton::clicked, this, [this, index] { writeAllClick(index); });
    connect(readAll, &QPushButton::clicked, this, [this, index] { readAllClick(index); });
    // Write All and Read All go in the row after the last byte, under the per-byte Write and Read
    // columns.
    const int last = static_cast<int>(row.eeproms.size());
    eeproms->addWidget(writeAll, last, 2);
    eeproms->addWidget(readAll, last, 3);

    auto* mux = new QHBoxLayout;
    mux->addWidget(new QLabel(QStringLiteral("Mux In"), panel.host));
    panel.muxIn = new LedMatrixHex(text(row.muxDisplay), panel.host);
    mux->addWidget(panel.muxIn);
    QPushButton* readMux = makeButton(row.readMux, panel.host);
    connect(readMux, &QPushButton::clicked, this, [this, index] { readMuxClick(index); });
    mux->addWidget(readMux);
    mux->addStretch(1);

    // The combo on a line of its own, its label and Write below it, so the
    // four panels fit side by side.
    panel.commands = new QComboBox(panel.host);
    panel.commands->setObjectName(text(row.commandCombo));
    for (const NvCommandRow& c : row.commands)
        panel.commands->addItem(text(c.text));
    auto* command = new QHBoxLayout;
    // commandLabel is optional; the PCA9560 row has none, so only the stretch and Write follow the
    // combo.
    if (row.commandLabel)
        command->addWidget(new QLabel(text(row.commandLabel), panel.host));
    command->addStretch(1);
    QPushButton* write = makeButton(row.writeCommand, panel.host);
    connect(write, &QPushButton::clicked, this, [this, index] { writeCommandClick(index); });
    command->addWidget(write);

    auto* layout = new QVBoxLayout(panel.host);
    layout->addWidget(address, 0, Qt::AlignLeft);
    layout->addLayout(eeproms);
    layout->addLayout(mux);
    layout->addWidget(panel.commands);
    layout->addLayout(command);
    layout->addStretch(1);
    return panel.host;
}

QList<DeviceWindow::SimulatedChipPlace> NvRegisterWindow::simulatedChips() const
{
    QList<SimulatedChipPlace> places;
    int chosen = -1;
    // Places run over the data panels first, then the pointer panels. chosen is the place whose
    // menuItem equals launchItem_, or stays -1 when none matches. In the PCA8550 table, mnuPCA9561
    // gives 3.
    auto add = [&](const char* model, const char* menuItem, const DevicePanel* host) {
        if (launchItem_ == QLatin1String(menuItem))
            chosen = static_cast<int>(places.size());
        places.append({ text(model), host->address() });
    };
    for (const auto& panel : data_)
        add(panel->desc->model, panel->desc->menuItem, panel->host);
    for (const auto& panel : pointer_)
        add(panel->desc->model, panel->desc->menuItem, panel->host);
    return sharedAddressPlaces(places, chosen);
}

// ---- data panels ----

std::uint8_t NvRegisterWindow::dataByte(int index) const
{
    return data_[static_cast<std::size_t>(index)]->data;
}

void NvRegisterWindow::dataBoxClick(int index, std::uint8_t tag, bool checked)
{
    DataPanel& panel = *data_[static_cast<std::size_t>(index)];
    // Only the tag's bit changes: data 0x05 with tag 0x02 checked becomes 0x07, and with tag 0x01
    // cleared it becomes 0x04.
    panel.data = checked ? (panel.data | tag) : (panel.data & ~tag);
    panel.display->setByte(panel.data);
    // Auto Write sends the new byte straight away, through the same path as the Write button.
    if (panel.host->autoWriteOn())
        btnPCA8550WriteClick(index);
}

void NvRegisterWindow::btnPCA8550WriteClick(int index)
{
    DataPanel& panel = *data_[static_cast<std::size_t>(index)];
    // A guard that tests false ends the click before any bus traffic. The byte goes straight after
    // the address with no command byte, and the returned status is dropped.
    BusyGuard guard(panel.host->writeBusy());
    if (!guard)
        return;
    (void)panel.host->bus().WriteOneByteAt(panel.host->address(), panel.data);
}

void NvRegisterWindow::btn8550ReadClick(int index)
{
    DataPanel& panel = *data_[static_cast<std::size_t>(index)];
    BusyGuard guard(panel.host->readBusy());
    if (!guard)
        return;
    std::uint8_t value = 0;
    // Only a read reported Ok reaches the panel; on any other status the boxes, display and data
    // keep their old values.
    if (panel.reads->ReadDirectAt(panel.host->address(), { &value, 1 }) == Status::Ok)
        showData(panel, value);
}

void NvRegisterWindow::showData(DataPanel& panel, std::uint8_t value)
{
    // A read never writes: the boxes move without their click handling.
    for (std::size_t bit = 0; bit < panel.boxes.size(); ++bit) {
        const QSignalBlocker quiet(panel.boxes[bit]);
        // Only bits below the box count are shown, yet data takes the full byte: with five boxes,
        // 0xE3 checks bits 0 and 1 and leaves data at 0xE3.
        panel.boxes[bit]->setChecked((value >> bit) & 1);
    }
    panel.data = value;
    panel.display->setByte(value);
}

// ---- pointer panels ----

void NvRegisterWindow::writeEepromClick(int index, int n)
{
    PointerPanel& panel = *pointer_[static_cast<std::size_t>(index)];
    BusyGuard guard(panel.host->writeBusy());
    if (!guard)
        return;
    // Pointer n is sent before the value, so field n lands in EEPROM byte n.
    HexField* field = panel.fields[static_cast<std::size_t>(n)];
    // byte() is empty when the field holds no valid byte; the host then reports the field's
    // conversion text and nothing is sent.
    const auto value = field->byte();
    if (!value) {
        panel.host->conversionError(field->conversionText());
        return;
    }
    (void)panel.host->bus().WriteByteAt(panel.host->address(), static_cast<std::uint8_t>(n), *value);
}

void NvRegisterWindow::readEepromClick(int index, int n)
{
    PointerPanel& panel = *pointer_[static_cast<std::size_t>(index)];
    BusyGuard guard(panel.host->readBusy());
    if (!guard)
        return;
    std::uint8_t value = 0;
    // A failed read hands back FF, and the field shows it.
    (void)panel.reads->ReadByteAt(panel.host->address(), static_cast<std::uint8_t>(n), value);
    // The field is overwritten whatever the outcome, so any text typed there before is replaced.
    panel.fields[static_cast<std::size_t>(n)]->setByte(value);
}

void NvRegisterWindow::readMuxClick(int index)
{
    PointerPanel& panel = *pointer_[static_cast<std::size_t>(index)];
    BusyGuard guard(panel.host->readBusy());
    if (!guard)
        return;
    // As with the EEPROM reads, the status is dropped and the display always takes the value.
    std::uint8_t value = 0;
    (void)panel.reads->ReadByteAt(panel.host->address(), kMuxInPointer, value);
    panel.muxIn->setByte(value);
}

void NvRegisterWindow::writeAllClick(int index)
{
    PointerPanel& panel = *pointer_[static_cast<std::size_t>(index)];
    BusyGuard guard(panel.host->writeBusy());
    if (!guard)
        return;
    // Every field is taken before the START: an empty one stops it all there,
    // so no transaction is begun that could not be finished.
    std::vector<std::uint8_t> bytes;
    for (HexField* field : panel.fields) {
        const auto value = field->byte();
        if (!value) {
            panel.host->conversionError(field->conversionText());
            return;
        }
        bytes.push_back(*value);
    }
    // A single write starts at pointer 0x00 and carries all the bytes after it; for the PCA9561
    // panel that is 0x00 followed by four data bytes.
    const std::uint8_t a = panel.host->address();
    (void)panel.host->bus().chain(
        RegisterAccess::Kind::Write, [&](Transaction& t) { (void)t.writeRegister(a, 0x00, bytes); });
}

void NvRegisterWindow::readAllClick(int index)
{
    PointerPanel& panel = *pointer_[static_cast<std::size_t>(index)];
    BusyGuard guard(panel.host->readBusy());
    if (!guard)
        return;
    const std::uint8_t a = panel.host->address();
    // bytes is sized to the field count, so one read fetches exactly one byte per field and the
    // callback's i is a field index.
    std::vector<std::uint8_t> bytes(panel.fields.size());
    // Each field shows its byte as it arrives; a read that breaks off keeps
    // what it has shown.
    (void)panel.reads->chain(RegisterAccess::Kind::Read, [&](Transaction& t) {
        // The sequence is START, the write address, pointer 0x00, a repeated START and the read
        // address (0x98 gives 0x99). The && chain stops at the first step that fails, and then no
        // byte is read.
        if (t.start() && t.address(a) && t.put(0x00) && t.start() && t.address(static_cast<std::uint8_t>(a | 1)))
            (void)t.read(bytes, [&panel](int i, std::uint8_t v) { panel.fields[static_cast<std::size_t>(i)]->setByte(v); });
    });
}

void NvRegisterWindow::writeCommandClick(int index)
{
    PointerPanel& panel = *pointer_[static_cast<std::size_t>(index)];
    BusyGuard guard(panel.host->writeBusy());
    if (!guard)
        return;
    // currentIndex() is -1 when nothing is selected; clamping to 0 then sends the first command,
    // which needs a non-empty commands list.
    const int item = std::max(0, panel.commands->currentIndex());
    const std::uint8_t command = panel.desc->commands[static_cast<std::size_t>(item)].command;
    (void)panel.host->bus().WriteOneByteAt(panel.host->address(), command);
}

} // namespace tw
