/*
 * Builds a register-bank chip window from a BankTable and runs its bus traffic. The constructor
 * lays out the address combo, the Auto Write panel, the Read All/Write All panel and one group box
 * per GroupRow. buildGroup files each register's field, bit column and binding in registers_ under
 * its register number. Values read from the chip reach the widgets through show(), and every write
 * takes its bytes from the fields through groupValues(). Each click sends one chain, guarded by a
 * busy flag: one per group button, and one shared by Read All and Write All.
 */
#include "devices/common/register_bank_window.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "widgets/address_combo.h"
#include "widgets/auto_write_box.h"
#include "widgets/busy_guard.h"
#include "widgets/hex_field.h"
#include "widgets/register_binding.h"

namespace tw {

// One register's widgets. desc points into the BankTable that the window holds by reference, so
// that table must outlive the window. binding stays null for read-only registers, which then never
// reach autoWrite() and are set directly in show().
struct RegisterBankWindow::Register {
    const RegisterRow* desc;
    HexField* field = nullptr;
    BitColumn* bits = nullptr;
    RegisterBinding* binding = nullptr;
};

RegisterBankWindow::RegisterBankWindow(AppContext& context, const BankTable& desc, QWidget* parent)
    : DeviceWindow(context, parent), table_(desc)
{
    setWindowTitle(text(table_.caption));
    // Each group gets one busy flag for its Read button and one for its Write button, indexed like
    // table_.groups, so each button is guarded on its own.
    readBusy_.resize(table_.groups.size());
    writeBusy_.resize(table_.groups.size());
    buildLayout();
}

RegisterBankWindow::~RegisterBankWindow() = default;

void RegisterBankWindow::buildLayout()
{
    auto* grbAddress = new QGroupBox(QStringLiteral("Device Address"), this);
    grbAddress->setObjectName(QStringLiteral("grbAddress"));
    QStringList items;
    for (const char* a : table_.addresses)
        items << text(a);
    AddressCombo* combo = makeAddressCombo(items);
    setHint(combo, QStringLiteral("Device I²C Address"));
    (new QVBoxLayout(grbAddress))->addWidget(combo);

    auto* pnlAutoWrite = new QFrame(this);
    pnlAutoWrite->setObjectName(QStringLiteral("pnlAutoWrite"));
    pnlAutoWrite->setFrameShape(QFrame::StyledPanel);
    setHint(pnlAutoWrite, QStringLiteral("Enable/disable Auto Write function"));
    (new QVBoxLayout(pnlAutoWrite))->addWidget(makeAutoWriteBox());

    pnlAll_ = new QFrame(this);
    pnlAll_->setObjectName(QStringLiteral("pnlAll"));
    pnlAll_->setFrameShape(QFrame::StyledPanel);
    auto* allLayout = new QHBoxLayout(pnlAll_);
    QPushButton* readAll = makeButton(table_.readAll, pnlAll_);
    QPushButton* writeAll = makeButton(table_.writeAll, pnlAll_);
    allLayout->addWidget(readAll);
    allLayout->addWidget(writeAll);
    connect(readAll, &QPushButton::clicked, this, &RegisterBankWindow::btnReadAllClick);
    connect(writeAll, &QPushButton::clicked, this, &RegisterBankWindow::btnWriteAllClick);

    auto* top = new QHBoxLayout;
    top->addWidget(grbAddress);
    top->addWidget(pnlAutoWrite);
    top->addWidget(pnlAll_);
    top->addStretch(1);

    auto* groups = new QHBoxLayout;
    for (int i = 0; i < static_cast<int>(table_.groups.size()); ++i)
        groups->addWidget(buildGroup(i), 0, Qt::AlignTop);
    groups->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(groups);
    layout->addStretch(1);
}

QWidget* RegisterBankWindow::buildGroup(int index)
{
    const GroupRow& group = table_.groups[static_cast<std::size_t>(index)];
    auto* box = new QGroupBox(text(group.caption), this);
    box->setObjectName(text(group.name));
    auto* columns = new QHBoxLayout;
    for (const RegisterRow& r : group.registers) {
        // Each register gets its own column: an optional title, then the hex field, then a bit
        // column only when bitPrefix is set.
        auto reg = std::make_unique<Register>();
        reg->desc = &r;
        auto* column = new QVBoxLayout;
        if (r.title)
            column->addWidget(new QLabel(text(r.title), box), 0, Qt::AlignHCenter);
        reg->field = new HexField(text(r.field), box);
        setHint(reg->field, text(r.fieldHint));
        column->addWidget(reg->field, 0, Qt::AlignHCenter);
        if (r.bitPrefix) {
            // Labels are split on spaces with empty parts dropped, so "O7 O6 O5 O4 O3 O2 O1 O0"
            // gives eight labels and an empty string gives none.
            const QStringList labels = text(r.labels).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            reg->bits = new BitColumn(text(r.bitPrefix), {text(r.setCaption), text(r.clearCaption)}, labels, box,
                                      r.style);
            setHint(reg->bits, text(r.bitsHint));
            column->addWidget(reg->bits);
        }
        // A start value goes to both the field and the boxes. initialClearCaption then relabels
        // only the boxes whose bit is clear: an initial 0x0F relabels boxes 4 to 7.
        if (r.initial) {
            reg->field->setByte(*r.initial);
            if (reg->bits) {
                reg->bits->setValue(*r.initial);
                if (r.initialClearCaption)
                    for (int bit = 0; bit < 8; ++bit)
                        if (!reg->bits->bitSet(bit))
                            reg->bits->box(bit)->setText(text(r.initialClearCaption));
            }
        } else if (reg->bits) {
            // Without a start value the field stays empty and the boxes are grayed as Undefined.
            reg->bits->setUndefined(QStringLiteral("Undefined"));
        }
        // Read-only registers get no RegisterBinding, so no edit can trigger a write. Their field
        // also takes no focus, and their boxes are disabled.
        if (r.readOnly) {
            reg->field->setReadOnly(true);
            reg->field->setFocusPolicy(Qt::NoFocus);
            if (reg->bits) {
                reg->bits->setReadOnly(true);
                reg->bits->setEnabled(false);
            }
        } else {
            // The callback captures the register number by value, so each binding writes only its
            // own register. The update order follows BankTable::writeBeforeBits.
            const int number = r.number;
            reg->binding = new RegisterBinding(
                reg->field, reg->bits, [this] { return autoWriteOn(); },
                [this, number](std::uint8_t value) { autoWrite(number, value); }, this,
                table_.writeBeforeBits ? RegisterBinding::Order::WriteThenBits : RegisterBinding::Order::BitsThenWrite);
            reg->binding->setConversionError([this](const QString& value) { conversionError(value); });
        }
        columns->addLayout(column);
        // Registers are keyed by number, and field(), bits() and show() look them up here. A
        // number used in two rows leaves only the later register in the map.
        registers_[r.number] = std::move(reg);
    }

    auto* buttons = new QHBoxLayout;
    QPushButton* read = makeButton(group.read, box);
    buttons->addWidget(read);
    connect(read, &QPushButton::clicked, this, [this, index] { groupReadClick(index); });
    // A group without a write ButtonRow gets only a Read button, and btnWriteAllClick() skips it
    // as well.
    if (group.write) {
        QPushButton* write = makeButton(*group.write, box);
        buttons->addWidget(write);
        connect(write, &QPushButton::clicked, this, [this, index] { groupWriteClick(index); });
    }

    auto* layout = new QVBoxLayout(box);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    return box;
}

void RegisterBankWindow::applyLaunchVariant(const QString& menuItem)
{
    // Every variant whose menuItem matches selects its address item, so with duplicates the last
    // one wins. With no match the combo is left as it was.
    for (const LaunchVariant& v : table_.variants)
        if (menuItem == QLatin1String(v.menuItem))
            addressCombo()->selectItem(v.addressItem);
}

QString RegisterBankWindow::simulatedChip() const
{
    return text(table_.simulatedChip);
}

HexField* RegisterBankWindow::field(int registerNumber) const
{
    const auto it = registers_.find(registerNumber);
    return it == registers_.end() ? nullptr : it->second->field;
}

BitColumn* RegisterBankWindow::bits(int registerNumber) const
{
    const auto it = registers_.find(registerNumber);
    return it == registers_.end() ? nullptr : it->second->bits;
}

std::uint8_t RegisterBankWindow::firstRegister(int group) const
{
    // Gives the smallest register number in the group: 6 for registers 6 and 7. An empty group
    // yields 255.
    int first = 255;
    for (const RegisterRow& r : table_.groups[static_cast<std::size_t>(group)].registers)
        first = std::min(first, r.number);
    return static_cast<std::uint8_t>(first);
}

void RegisterBankWindow::show(int registerNumber, std::uint8_t value)
{
    // at() throws for a number that no row defined. With a binding, showValue() handles the
    // update, and a changed field may then write back under Auto Write, as groupReadClick notes.
    // Without a binding the field and boxes are set directly.
    Register& reg = *registers_.at(registerNumber);
    if (reg.binding) {
        reg.binding->showValue(value);
    } else {
        reg.field->setByte(value);
        if (reg.bits)
            reg.bits->setValue(value);
    }
}

std::optional<std::vector<std::uint8_t>> RegisterBankWindow::groupValues(int group)
{
    const GroupRow& desc = table_.groups[static_cast<std::size_t>(group)];
    std::vector<std::uint8_t> values(desc.registers.size());
    for (const RegisterRow& r : desc.registers) {
        HexField* f = field(r.number);
        const auto value = f->byte();
        // The first field that will not convert shows the error box and ends the collection, so
        // the caller sends nothing.
        if (!value) {
            conversionError(f->conversionText());
            return std::nullopt;
        }
        // Slots are indexed by offset from the group's first register, which needs consecutive
        // numbers: registers 2 and 3 fill values[0] and values[1].
        values[static_cast<std::size_t>(r.number - firstRegister(group))] = *value;
    }
    return values;
}

// This is the Auto Write path: one WriteByte with the register number as the command byte. Its
// status is discarded.
void RegisterBankWindow::autoWrite(int registerNumber, std::uint8_t value)
{
    (void)bus().WriteByte(static_cast<std::uint8_t>(registerNumber), value);
}

void RegisterBankWindow::groupReadClick(int group)
{
    // A second click on this group's Read while one is running returns at once.
    BusyGuard guard(readBusy_[static_cast<std::size_t>(group)]);
    if (!guard)
        return;
    // One read from the first register fills all of the group's bytes in order. With registers 4
    // and 5, values[0] goes to 4 and values[1] to 5. Nothing is shown unless the status is Ok.
    const std::uint8_t first = firstRegister(group);
    std::vector<std::uint8_t> values(table_.groups[static_cast<std::size_t>(group)].registers.size());
    const std::uint8_t a = slaveAddress();
    (void)bus().chain(
        RegisterAccess::Kind::Read, [&](Transaction& t) { t.readRegister(a, first, values); },
        [&](StatusCode code) {
            // Shown before the read's own code is reported: with Auto Write on, a
            // changed field writes its register back first.
            if (code == Status::Ok)
                for (std::size_t i = 0; i < values.size(); ++i)
                    show(first + static_cast<int>(i), values[i]);
        });
}

void RegisterBankWindow::groupWriteClick(int group)
{
    BusyGuard guard(writeBusy_[static_cast<std::size_t>(group)]);
    if (!guard)
        return;
    // The fields are checked before any START. A bad field ends the click with only the error box
    // shown.
    const auto values = groupValues(group);
    if (!values)
        return;
    const std::uint8_t a = slaveAddress();
    const std::uint8_t first = firstRegister(group);
    (void)bus().chain(RegisterAccess::Kind::Write, [&](Transaction& t) { t.writeRegister(a, first, *values); });
}

void RegisterBankWindow::btnReadAllClick()
{
    BusyGuard guard(allBusy_);
    if (!guard)
        return;
    // The Read All/Write All panel stays disabled for the whole chain. It is enabled again only
    // after the Auto Write suspension has ended at the closing brace.
    pnlAll_->setEnabled(false);
    {
        // A refresh never writes: Auto Write is off until the STOP has gone out.
        AutoWriteSuspended refresh(autoWriteBox());
        const std::uint8_t a = slaveAddress();
        // The bytes stay until the STOP: an adapter that moves whole messages
        // fills them there.
        std::vector<std::vector<std::uint8_t>> read(table_.groups.size());
        (void)bus().chain(RegisterAccess::Kind::Read, [&](Transaction& t) {
            // Groups are read in table order within one chain, and each byte goes to show()
            // through the per-byte callback. A failed readRegister stops the remaining groups.
            for (int g = 0; g < static_cast<int>(table_.groups.size()); ++g) {
                const std::uint8_t first = firstRegister(g);
                std::vector<std::uint8_t>& values = read[static_cast<std::size_t>(g)];
                values.resize(table_.groups[static_cast<std::size_t>(g)].registers.size());
                if (!t.readRegister(a, first, values, [&](int i, std::uint8_t v) { show(first + i, v); }))
                    return;
            }
        });
    }
    pnlAll_->setEnabled(true);
}

void RegisterBankWindow::btnWriteAllClick()
{
    BusyGuard guard(allBusy_);
    if (!guard)
        return;
    // Every field must hold a number before the first START: a chain is never
    // left half-sent for want of a value.
    std::vector<int> writable;
    // Only groups with a Write button are checked and queued. Any bad field returns before the
    // panel is disabled or the bus is touched.
    for (int g = 0; g < static_cast<int>(table_.groups.size()); ++g)
        if (table_.groups[static_cast<std::size_t>(g)].write) {
            if (!groupValues(g))
                return;
            writable.push_back(g);
        }
    pnlAll_->setEnabled(false);
    const std::uint8_t a = slaveAddress();
    (void)bus().chain(RegisterAccess::Kind::Write, [&](Transaction& t) {
        // A failed writeRegister ends the loop, so later groups are not sent in this chain.
        for (int g : writable) {
            const auto values = groupValues(g);  // read just before the group goes out
            if (!t.writeRegister(a, firstRegister(g), *values))
                return;
        }
    });
    pnlAll_->setEnabled(true);
}

}  // namespace tw
