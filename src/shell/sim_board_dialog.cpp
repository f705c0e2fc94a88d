/*
 * Lets the user edit a working copy of the simulated board's chip placements; the copy reaches the
 * adapter only when OK is pressed. The constructor reads the current placements, builds the table
 * and controls, sorts by address and fills the list. Add and Move go through tryPlacements, which
 * refuses any set with overlapping addresses; Remove skips that check. Each change ends in
 * refresh, which rebuilds every row and the row-to-chip map that selectedChip reads. Power-On acts
 * on the adapter at once, and Cancel leaves the bus as it was.
 */
#include "shell/sim_board_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "bus/sim/simulated_adapter.h"
#include "bus/sim/board_store.h"
#include "services/prompter.h"

namespace tw {

namespace {

// Two uppercase hex digits after a lower-case "0x" prefix, since toUpper applies only to the
// digits: 10 gives "0x0A".
QString addressText(std::uint8_t address)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(address, 2, 16, QLatin1Char('0')).toUpper();
}

// "0xA0" or "0xA0 - 0xAE" for a part that answers at several addresses.
QString spanText(const sim::ChipPlacement& chip)
{
    // occupiedAddresses lists each address the model takes from its base; only the first and last
    // entries are shown, and an empty list falls back to the base address.
    const auto taken = sim::occupiedAddresses(chip.model, chip.address);
    if (taken.size() <= 1)
        return addressText(chip.address);
    return addressText(taken.front()) + QStringLiteral(" - ") + addressText(taken.back());
}

QString describe(const std::string& model)
{
    // An unknown model gives an empty description; a known one is built at 0xA0 only to read its
    // describe() text.
    const sim::ChipModel* found = sim::findChipModel(model);
    return found ? QString::fromStdString(found->make(0xA0)->describe()) : QString();
}

// The chips behind a multiplexer's channels: those of the chip on the bus when
// it is there, else those a new one comes with.
std::vector<sim::SimChip::Downstream> behind(sim::SimulatedAdapter& adapter, const sim::ChipPlacement& chip)
{
    // The live chip is used only when the bus holds the same model at that address. A chip just
    // added or moved in the copy, and not yet applied, therefore shows what a fresh one would
    // bring.
    if (const auto* entry = adapter.bus().entryAt(chip.address); entry && entry->model == chip.model)
        return entry->chip->downstream();
    const sim::ChipModel* found = sim::findChipModel(chip.model);
    // An unknown model lists nothing behind it.
    return found ? found->make(chip.address)->downstream() : std::vector<sim::SimChip::Downstream>{};
}

QPushButton* namedButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

// The copy starts from the adapter's current placements; nothing changes on the adapter until
// accept.
TfrmSimBus::TfrmSimBus(sim::SimulatedAdapter& adapter, Prompter& prompter, QWidget* parent)
    : QDialog(parent), adapter_(adapter), prompter_(prompter), chips_(sim::placementsOf(adapter))
{
    setObjectName(QStringLiteral("frmSimBus"));
    setWindowTitle(QStringLiteral("Simulated Bus"));
    auto* layout = new QVBoxLayout(this);

    lstChips_ = new QTableWidget(0, 3, this);
    lstChips_->setObjectName(QStringLiteral("lstChips"));
    lstChips_->setHorizontalHeaderLabels({QStringLiteral("Address"), QStringLiteral("Chip"), QStringLiteral("Description")});
    lstChips_->verticalHeader()->hide();
    lstChips_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstChips_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstChips_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstChips_->horizontalHeader()->setStretchLastSection(true);
    lstChips_->setMinimumSize(560, 220);
    layout->addWidget(lstChips_);

    auto* controls = new QGridLayout;
    cmbModel_ = new QComboBox(this);
    cmbModel_->setObjectName(QStringLiteral("cmbModel"));
    for (const sim::ChipModel& model : sim::chipCatalog())
        cmbModel_->addItem(QString::fromStdString(model.name));
    cmbChipAddress_ = new QComboBox(this);
    cmbChipAddress_->setObjectName(QStringLiteral("cmbChipAddress"));
    // Only even addresses, 0x00 to 0xFE, giving 128 entries, so entry i stands for address 2*i;
    // chosenAddress relies on this.
    for (int a = 0; a < 256; a += 2)
        cmbChipAddress_->addItem(addressText(static_cast<std::uint8_t>(a)));
    // Preselects 0xA0, which is entry 80.
    cmbChipAddress_->setCurrentText(QStringLiteral("0xA0"));
    auto* btnAdd = namedButton("btnAdd", QStringLiteral("Add"), this);
    auto* btnMove = namedButton("btnMove", QStringLiteral("Move To"), this);
    auto* btnRemove = namedButton("btnRemove", QStringLiteral("Remove"), this);
    auto* btnPowerOn = namedButton("btnPowerOn", QStringLiteral("Start from Power-On"), this);
    btnPowerOn->setToolTip(QStringLiteral("Every chip starts as new: registers at their power-on values, EEPROMs erased"));
    controls->addWidget(new QLabel(QStringLiteral("Chip"), this), 0, 0);
    controls->addWidget(cmbModel_, 0, 1);
    controls->addWidget(new QLabel(QStringLiteral("Address"), this), 0, 2);
    controls->addWidget(cmbChipAddress_, 0, 3);
    controls->addWidget(btnAdd, 0, 4);
    controls->addWidget(btnMove, 0, 5);
    controls->addWidget(btnRemove, 0, 6);
    controls->addWidget(btnPowerOn, 1, 4, 1, 3);
    layout->addLayout(controls);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(buttons);

    connect(btnAdd, &QPushButton::clicked, this, &TfrmSimBus::btnAddClick);
    connect(btnMove, &QPushButton::clicked, this, &TfrmSimBus::btnMoveClick);
    connect(btnRemove, &QPushButton::clicked, this, &TfrmSimBus::btnRemoveClick);
    connect(btnPowerOn, &QPushButton::clicked, this, &TfrmSimBus::btnPowerOnClick);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmSimBus::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmSimBus::reject);
    // Sorting before the first refresh makes the rows run by address; refresh(0) then selects the
    // lowest chip.
    sortByAddress();
    refresh(0);
    // The columns take the width of what the board holds now and keep it while
    // chips come and go, so the list does not jump under the pointer.
    lstChips_->resizeColumnsToContents();
}

void TfrmSimBus::sortByAddress()
{
    // stable_sort keeps chips at an equal address in their previous order.
    std::stable_sort(chips_.begin(), chips_.end(),
                     [](const sim::ChipPlacement& a, const sim::ChipPlacement& b) { return a.address < b.address; });
}

// Finds the first placement with the same model and address. When none matches it returns 0, which
// selects the first chip.
int TfrmSimBus::indexOf(const sim::ChipPlacement& chip) const
{
    for (std::size_t i = 0; i < chips_.size(); ++i)
        if (chips_[i].model == chip.model && chips_[i].address == chip.address)
            return static_cast<int>(i);
    return 0;
}

std::uint8_t TfrmSimBus::chosenAddress() const
{
    // Inverse of the even-address list: index 80 gives 0xA0.
    return static_cast<std::uint8_t>(cmbChipAddress_->currentIndex() * 2);
}

// rowChips_ is rebuilt beside the table so that row r belongs to chip rowChips_[r], and downstream
// rows belong to their multiplexer. Example: a multiplexer as chip 0 with two chips behind it,
// followed by one more chip, gives rowChips_ {0,0,0,1}.
void TfrmSimBus::refresh(int select)
{
    // Each chip has its row, followed by a row for each chip behind its channels.
    rowChips_.clear();
    lstChips_->setRowCount(0);
    auto addRow = [this](int chip, const QString& address, const QString& model, const QString& description) {
        const int row = lstChips_->rowCount();
        lstChips_->insertRow(row);
        lstChips_->setItem(row, 0, new QTableWidgetItem(address));
        lstChips_->setItem(row, 1, new QTableWidgetItem(model));
        lstChips_->setItem(row, 2, new QTableWidgetItem(description));
        rowChips_.push_back(chip);
    };
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        const int chip = static_cast<int>(i);
        addRow(chip, spanText(chips_[i]), QString::fromStdString(chips_[i].model), describe(chips_[i].model));
        for (const sim::SimChip::Downstream& d : behind(adapter_, chips_[i]))
            addRow(chip, QStringLiteral("   ") + addressText(d.address), QString::fromStdString(d.model),
                   QStringLiteral("behind channel %1: %2").arg(d.channel).arg(QString::fromStdString(d.description)));
    }
    if (!chips_.empty()) {
        // select is clamped because Remove passes the removed index, which may now be one past the
        // end. Removing the last of 3 chips passes 2, which becomes 1. The row selected is that
        // chip's first row, found in rowChips_.
        select = std::clamp(select, 0, static_cast<int>(chips_.size()) - 1);
        lstChips_->selectRow(static_cast<int>(std::find(rowChips_.begin(), rowChips_.end(), select) - rowChips_.begin()));
    }
}

int TfrmSimBus::selectedChip() const
{
    // Gives -1 when no row is current, so Move and Remove then do nothing.
    const int row = lstChips_->currentRow();
    return row < 0 || row >= static_cast<int>(rowChips_.size()) ? -1 : rowChips_[static_cast<std::size_t>(row)];
}

bool TfrmSimBus::tryPlacements(const std::vector<sim::ChipPlacement>& chips)
{
    // The whole candidate set is checked. On an overlap the warning shows overlapText's message
    // and chips_ stays as it was.
    if (const auto overlap = sim::findOverlap(chips)) {
        (void)prompter_.ask(this, QMessageBox::Warning, QStringLiteral("Simulated Bus"),
                            sim::overlapText(chips, *overlap), QMessageBox::Ok);
        return false;
    }
    // An accepted set replaces the copy and is sorted again, so indices can shift; callers find
    // the chip again through indexOf.
    chips_ = chips;
    sortByAddress();
    return true;
}

void TfrmSimBus::btnAddClick()
{
    // Works on a copy so that a refused placement leaves the list untouched.
    std::vector<sim::ChipPlacement> chips = chips_;
    const sim::ChipPlacement added{cmbModel_->currentText().toStdString(), chosenAddress()};
    chips.push_back(added);
    if (tryPlacements(chips))
        refresh(indexOf(added));
}

void TfrmSimBus::btnMoveClick()
{
    const int row = selectedChip();
    if (row < 0)
        return;
    std::vector<sim::ChipPlacement> chips = chips_;
    // row is a chip index taken from rowChips_, which refresh built from chips_, so it is valid
    // here.
    chips[static_cast<std::size_t>(row)].address = chosenAddress();
    // Copied before tryPlacements sorts, so indexOf can find the moved chip at its new place.
    const sim::ChipPlacement moved = chips[static_cast<std::size_t>(row)];
    if (tryPlacements(chips))
        refresh(indexOf(moved));
}

void TfrmSimBus::btnRemoveClick()
{
    const int row = selectedChip();
    if (row < 0)
        return;
    // Removal needs no overlap check; refresh(row) then selects the chip that took its place, or
    // the new last one.
    chips_.erase(chips_.begin() + row);
    refresh(row);
}

void TfrmSimBus::btnPowerOnClick()
{
    // Erasing the EEPROMs cannot be undone, so it is asked first.
    const auto answer = prompter_.ask(this, QMessageBox::Question, QStringLiteral("Simulated Bus"),
                                      QStringLiteral("Start every chip from power-on?\nThe simulated EEPROMs will be erased."),
                                      QMessageBox::Yes | QMessageBox::No);
    // Power-on goes straight to the adapter rather than the copy, so Cancel does not undo it.
    if (answer == QMessageBox::Yes)
        adapter_.powerOn();
}

void TfrmSimBus::accept()
{
    // Only here does the copy reach the adapter and the stored settings; Cancel discards it.
    sim::applyPlacements(adapter_, chips_);
    sim::storePlacements(chips_);
    QDialog::accept();
}

void addSimulatedBusMenuItem(QMenu* options, sim::SimulatedAdapter& adapter, Prompter& prompter)
{
    QAction* item = options->addAction(QStringLiteral("Simulated Bus..."));
    item->setObjectName(QStringLiteral("mnuSimulatedBus"));
    item->setStatusTip(QStringLiteral("Choose which chips sit on the simulated bus"));
    // adapter and prompter are captured by reference, so both must live as long as the menu item.
    QObject::connect(item, &QAction::triggered, options, [options, &adapter, &prompter] {
        // Over the frame: the menu is a window of its own, the frame holds its bar.
        QWidget* frame = options->parentWidget() ? options->parentWidget()->window() : options->window();
        // A new dialog on the stack each time, so it reads the adapter's placements afresh
        // whenever it opens.
        TfrmSimBus dialog(adapter, prompter, frame);
        (void)prompter.execModal(dialog);
    });
}

}  // namespace tw
