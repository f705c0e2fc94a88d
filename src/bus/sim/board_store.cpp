/*
 * Carries the user's chip arrangement between the simulated adapter, QSettings and the overlap
 * check. Placements are compared through the addresses each model claims, from occupiedAddresses.
 * This catches an overlap even when two chips sit at different base addresses. Settings hold
 * "model@hex" strings, which parsePlacements filters. restoreStoredBoard loads them only when
 * present and free of overlaps, keeping the adapter's other board settings.
 */
#include "bus/sim/board_store.h"

#include <QSettings>
#include <algorithm>

#include "bus/sim/simulated_adapter.h"

namespace tw::sim {

namespace {

const QString kGroup = QStringLiteral("SimulatedBus");
const QString kChips = QStringLiteral("Chips");

QString addressText(std::uint8_t address)
{
    // arg gives lower-case hex such as "0xa2"; toUpper turns it into "0XA2", and the replace
    // restores the small x to give "0xA2".
    return QStringLiteral("0x%1").arg(address, 2, 16, QLatin1Char('0')).toUpper().replace(QStringLiteral("0X"),
                                                                                         QStringLiteral("0x"));
}

}  // namespace

std::optional<Overlap> findOverlap(const std::vector<ChipPlacement>& chips)
{
    std::vector<std::vector<std::uint8_t>> taken;
    for (const ChipPlacement& chip : chips)
        taken.push_back(occupiedAddresses(chip.model, chip.address));
    // Pairs are tried with i before j and the first shared address is returned. A 24C16 at A0
    // followed by a 24C02 at A2 gives {0, 1, 0xA2}.
    for (std::size_t i = 0; i < chips.size(); ++i)
        for (std::size_t j = i + 1; j < chips.size(); ++j)
            for (std::uint8_t a : taken[j])
                if (std::find(taken[i].begin(), taken[i].end(), a) != taken[i].end())
                    return Overlap{i, j, a};
    return std::nullopt;
}

QString overlapText(const std::vector<ChipPlacement>& chips, const Overlap& overlap)
{
    const ChipPlacement& holder = chips[overlap.first];
    return QStringLiteral("%1 is already taken by the %2 at %3.")
        .arg(addressText(overlap.address), QString::fromStdString(holder.model), addressText(holder.address));
}

std::vector<ChipPlacement> placementsOf(SimulatedAdapter& adapter)
{
    std::vector<ChipPlacement> chips;
    for (const auto& entry : adapter.bus().chips())
        chips.push_back({entry.model, entry.address});
    return chips;
}

void applyPlacements(SimulatedAdapter& adapter, const std::vector<ChipPlacement>& chips)
{
    const std::vector<ChipPlacement> now = placementsOf(adapter);
    auto same = [](const ChipPlacement& a, const ChipPlacement& b) {
        return a.model == b.model && a.address == b.address;
    };
    // A chip matching a wanted placement in both model and address stays attached; every other one
    // is detached by its address.
    for (const ChipPlacement& chip : now)
        if (std::none_of(chips.begin(), chips.end(), [&](const ChipPlacement& c) { return same(c, chip); }))
            adapter.bus().detach(chip.address);
    // plugIn is called for every wanted placement, kept ones included, and its result is dropped.
    for (const ChipPlacement& chip : chips)
        (void)adapter.plugIn(chip.model, chip.address);
}

std::optional<std::vector<ChipPlacement>> storedPlacements()
{
    QSettings settings;
    settings.beginGroup(kGroup);
    // A missing key gives nullopt, the default board; a stored empty list gives an empty vector
    // instead.
    if (!settings.contains(kChips))
        return std::nullopt;
    return parsePlacements(settings.value(kChips).toStringList());
}

std::vector<ChipPlacement> parsePlacements(const QStringList& entries)
{
    std::vector<ChipPlacement> chips;
    for (const QString& entry : entries) {
        const QString model = entry.section(QLatin1Char('@'), 0, 0);
        bool ok = false;
        // "24C16@A0" gives model "24C16" and address 0xA0. An odd address such as A1 passes the
        // check and is masked to A0 below.
        const uint address = entry.section(QLatin1Char('@'), 1).toUInt(&ok, 16);
        if (!ok || address > 0xFE || !findChipModel(model.toStdString()))
            continue;  // a model this version does not have
        chips.push_back({model.toStdString(), static_cast<std::uint8_t>(address & 0xFE)});
    }
    return chips;
}

void storePlacements(const std::vector<ChipPlacement>& chips)
{
    QStringList entries;
    for (const ChipPlacement& chip : chips)
        entries << QStringLiteral("%1@%2").arg(QString::fromStdString(chip.model),
                                               QStringLiteral("%1").arg(chip.address, 2, 16, QLatin1Char('0')).toUpper());
    QSettings settings;
    settings.beginGroup(kGroup);
    settings.setValue(kChips, entries);
}

void restoreStoredBoard(SimulatedAdapter& adapter)
{
    const auto chips = storedPlacements();
    // An overlapping stored board is dropped whole, leaving the adapter's current board in place.
    if (!chips || findOverlap(*chips))
        return;
    // The current board is copied, so only the chip list changes; ports and trigger loopback stay.
    BoardDescription board = adapter.board();
    board.chips = *chips;
    adapter.loadBoard(board);
}

}  // namespace tw::sim
