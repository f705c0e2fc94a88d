#pragma once
// What the Message Editor and the Sequence Editor make of a row and of the
// sequence text, and what they write back: widget-free, so the rules of cells,
// completion and limits are tested without windows.
#include "tools/expert/expert_tokens.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tw::expert {

// Message Editor.
inline constexpr int kTokenCellsMax = 128; // spnBytes' range is 0 to this
inline constexpr int kTokenCellsNumbered = 64;
inline constexpr const char* kDefaultAddress = "A0";

// The editor's controls for a row.
struct EditorContent {
    QString address; // "A0" for an empty Address
    bool write = true; // "Write" for "Write" and for an empty R/W
    int count = 1; // token cells; 1 for an empty Data
    QStringList cells; // the tokens; "FF" in the first cell for an empty Data
    bool stop = true; // "Yes" for "Yes" and for an empty Stop?
    QString delay; // decimal, "0" for an empty Delay
    QString notes;
};
[[nodiscard]] EditorContent editorContent(const MessageFields& row);

// The Data text from the first count cells: an empty cell (or two blanks) is
// "FF", a single hex digit gets its leading zero, anything else stays.
[[nodiscard]] QString dataFromCells(const QStringList& cells, int count);
// Tab leaves a cell complete: a blank first character gives "00", a blank second
// one a leading "0".
[[nodiscard]] QString completeCellOnTab(const QString& cell);
// Leaving the address: empty is "A0", one character gets a leading "0".
[[nodiscard]] QString completeAddress(const QString& address);

// Sequence Editor.
inline constexpr int kSequenceCells = 64;
inline constexpr int kSequenceMaxMessage = 64;

// Cell i holds characters 3i and 3i + 1 of the sequence text.
[[nodiscard]] QStringList sequenceCells(const QString& sequence);
// The sequence text from the cells, left to right: empty, blank, "0" and "00"
// cells are skipped, one digit gets a leading zero. Nothing when a cell is above
// the last message the sequencer can address.
[[nodiscard]] std::optional<QString> sequenceFromCells(const QStringList& cells);

} // namespace tw::expert
