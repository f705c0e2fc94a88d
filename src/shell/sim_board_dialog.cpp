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

#include "bus/sim/simulated_adapter.h"
#include "bus/sim/board_store.h"
#include "services/prompter.h"

namespace tw {

namespace {

QString addressText(std::uint8_t address)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(address, 2, 16, QLatin1Char('0')).toUpper();
}

// "0xA0" or "0xA0 - 0xAE" for a part that answers at several addresses.
QString spanText(const sim::ChipPlacement& chip)
{
    const auto taken = sim::occupiedAddresses(chip.model, chip.address);
    if (taken.size() <= 1)
        return addressText(chip.address);
    return addressText(taken.front()) + QStringLiteral(" - ") + addressText(taken.back());
}

QString describe(const std::string& model)
{
    const sim::ChipModel* found = sim::findChipModel(model);
    return found ? QString::fromStdString(found->make(0xA0)->describe()) : QString();
}

QPushButton* namedButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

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
    for (int a = 0; a < 256; a += 2)
        cmbChipAddress_->addItem(addressText(static_cast<std::uint8_t>(a)));
    cmbChipAddress_->setCurrentText(QStringLiteral("0xA0"));
    auto* btnAdd = namedButton("btnAdd", QStringLiteral("Add"), this);
    auto* btnMove = namedButton("btnMove", QStringLiteral("Move To"), this);
    auto* btnRemove = namedButton("btnRemove", QStringLiteral("Remove"), this);
    controls->addWidget(new QLabel(QStringLiteral("Chip"), this), 0, 0);
    controls->addWidget(cmbModel_, 0, 1);
    controls->addWidget(new QLabel(QStringLiteral("Address"), this), 0, 2);
    controls->addWidget(cmbChipAddress_, 0, 3);
    controls->addWidget(btnAdd, 0, 4);
    controls->addWidget(btnMove, 0, 5);
    controls->addWidget(btnRemove, 0, 6);
    layout->addLayout(controls);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(buttons);

    connect(btnAdd, &QPushButton::clicked, this, &TfrmSimBus::btnAddClick);
    connect(btnMove, &QPushButton::clicked, this, &TfrmSimBus::btnMoveClick);
    connect(btnRemove, &QPushButton::clicked, this, &TfrmSimBus::btnRemoveClick);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmSimBus::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmSimBus::reject);
    refresh(0);
}

std::uint8_t TfrmSimBus::chosenAddress() const
{
    return static_cast<std::uint8_t>(cmbChipAddress_->currentIndex() * 2);
}

void TfrmSimBus::refresh(int select)
{
    lstChips_->setRowCount(static_cast<int>(chips_.size()));
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        const int row = static_cast<int>(i);
        lstChips_->setItem(row, 0, new QTableWidgetItem(spanText(chips_[i])));
        lstChips_->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(chips_[i].model)));
        lstChips_->setItem(row, 2, new QTableWidgetItem(describe(chips_[i].model)));
    }
    lstChips_->resizeColumnsToContents();
    if (!chips_.empty())
        lstChips_->selectRow(std::clamp(select, 0, static_cast<int>(chips_.size()) - 1));
}

bool TfrmSimBus::tryPlacements(const std::vector<sim::ChipPlacement>& chips)
{
    if (const auto overlap = sim::findOverlap(chips)) {
        (void)prompter_.ask(this, QMessageBox::Warning, QStringLiteral("Simulated Bus"),
                            sim::overlapText(chips, *overlap), QMessageBox::Ok);
        return false;
    }
    chips_ = chips;
    return true;
}

void TfrmSimBus::btnAddClick()
{
    std::vector<sim::ChipPlacement> chips = chips_;
    chips.push_back({cmbModel_->currentText().toStdString(), chosenAddress()});
    if (tryPlacements(chips))
        refresh(static_cast<int>(chips_.size()) - 1);
}

void TfrmSimBus::btnMoveClick()
{
    const int row = lstChips_->currentRow();
    if (row < 0 || row >= static_cast<int>(chips_.size()))
        return;
    std::vector<sim::ChipPlacement> chips = chips_;
    chips[static_cast<std::size_t>(row)].address = chosenAddress();
    if (tryPlacements(chips))
        refresh(row);
}

void TfrmSimBus::btnRemoveClick()
{
    const int row = lstChips_->currentRow();
    if (row < 0 || row >= static_cast<int>(chips_.size()))
        return;
    chips_.erase(chips_.begin() + row);
    refresh(row);
}

void TfrmSimBus::accept()
{
    sim::applyPlacements(adapter_, chips_);
    sim::storePlacements(chips_);
    QDialog::accept();
}

void addSimulatedBusMenuItem(QMenu* options, sim::SimulatedAdapter& adapter, Prompter& prompter)
{
    QAction* item = options->addAction(QStringLiteral("Simulated Bus..."));
    item->setObjectName(QStringLiteral("mnuSimulatedBus"));
    item->setStatusTip(QStringLiteral("Choose which chips sit on the simulated bus"));
    QObject::connect(item, &QAction::triggered, options, [options, &adapter, &prompter] {
        TfrmSimBus dialog(adapter, prompter, options->window());
        (void)prompter.execModal(dialog);
    });
}

}  // namespace tw
