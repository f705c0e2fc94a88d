#pragma once
// Options ▸ Simulated Bus...: which chip model sits at which address of the
// simulated bus. The user adds, removes and moves chips (a 2 KB EEPROM in
// place of the 256-byte one at 0xA0, say); a placement that would share an
// address with another chip is refused with a message. OK puts the new board
// on the bus and keeps it in the user's settings. The chips behind a
// multiplexer's channels are listed under it.
#include <QDialog>
#include <vector>

#include "bus/sim/board.h"

class QComboBox;
class QMenu;
class QPushButton;
class QTableWidget;

namespace tw {

class Prompter;

namespace sim {
class SimulatedAdapter;
}

class TfrmSimBus : public QDialog {
    Q_OBJECT
public:
    TfrmSimBus(sim::SimulatedAdapter& adapter, Prompter& prompter, QWidget* parent = nullptr);

    [[nodiscard]] const std::vector<sim::ChipPlacement>& placements() const { return chips_; }

    // The model and address chosen below the list.
    void btnAddClick();
    // The selected chip to the chosen address.
    void btnMoveClick();
    void btnRemoveClick();
    // Every chip of the board starts again as new: registers and RAM at their
    // power-on values, EEPROMs erased and their kept contents forgotten.
    void btnPowerOnClick();
    // Puts the board on the bus and stores it.
    void accept() override;

private:
    void refresh(int select);
    void sortByAddress();
    [[nodiscard]] int indexOf(const sim::ChipPlacement& chip) const;
    bool tryPlacements(const std::vector<sim::ChipPlacement>& chips);
    [[nodiscard]] std::uint8_t chosenAddress() const;
    // The chip of the selected row (a row behind a multiplexer: the multiplexer).
    [[nodiscard]] int selectedChip() const;

    sim::SimulatedAdapter& adapter_;
    Prompter& prompter_;
    std::vector<sim::ChipPlacement> chips_;
    std::vector<int> rowChips_;  // the chip each row of the list belongs to
    QTableWidget* lstChips_;
    QComboBox* cmbModel_;
    QComboBox* cmbChipAddress_;
};

// Adds "Simulated Bus..." to the frame's Options menu; it opens the dialog.
void addSimulatedBusMenuItem(QMenu* options, sim::SimulatedAdapter& adapter, Prompter& prompter);

}  // namespace tw
