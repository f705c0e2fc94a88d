#pragma once
// The body of a Universal message: two-character cells of data bytes ("3C"), at
// most one repeated START triplet ("S ", its address, "W " or "R ") and a final
// "P". The boxes of a message row show one cell each; these rules say what the
// editing keys do to the body, without any widget.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tw::universal {

inline constexpr int kCellBoxes = 23;  // 22 cells and the one that holds "P"
inline constexpr int kMaxBody = 46;

// "00" "01" ... "21" "P": the body every message starts with.
[[nodiscard]] QString initialBody();
// The boxes' texts joined, cut to 46 characters.
[[nodiscard]] QString capture(const QStringList& boxes);
// The 23 box texts of a body (empty beyond its end).
[[nodiscard]] QStringList split(const QString& body);
// Text the key filter or the window leaves read-only: "P", "S ", "W ", "R ".
[[nodiscard]] bool isMarker(const QString& cell);

enum class CellRole { Data, RepeatedStart, TripletAddress, TripletDirection, Stop };
[[nodiscard]] CellRole roleOf(const QStringList& boxes, int cell);

// What a key does to a row: the box texts afterwards (the body is displayed
// from them) and the cell whose text is to be selected, or nothing at all.
struct Edit {
    QStringList boxes;
    int select = -1;
};

[[nodiscard]] std::optional<Edit> insertKey(QStringList boxes, int cell);
[[nodiscard]] std::optional<Edit> deleteKey(QStringList boxes, int cell);
[[nodiscard]] std::optional<Edit> sKey(QStringList boxes, int cell);
[[nodiscard]] std::optional<Edit> rKey(QStringList boxes, int cell);
[[nodiscard]] std::optional<Edit> wKey(QStringList boxes, int cell);

// A cell box that the user left: empty becomes "FF", one character (not "P")
// gets a leading "0".
[[nodiscard]] QString completeCell(const QString& text);
// An address text with bit 0 cleared, as two upper-case hex digits; the text as
// it is when it is not two hex digits.
[[nodiscard]] QString writeAddress(const QString& text);

// The messages a sequence text sends, in order: its digits 1 to 5; every other
// character is passed over.
[[nodiscard]] std::vector<int> sequenceNumbers(const QString& sequence);

}  // namespace tw::universal
