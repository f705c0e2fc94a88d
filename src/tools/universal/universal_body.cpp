/*
 * Text rules for a Universal message body, kept apart from any widget. A body is a string of
 * two-character cells that ends at "P". split() turns it into 23 box texts and capture() joins
 * them back, so each key rule takes the current box texts, works on the joined string and returns
 * new box texts through display(). roleOf() places a cell relative to the single "S " triplet, and
 * the key rules use that to refuse or narrow edits inside the triplet.
 */
#include "tools/universal/universal_body.h"

namespace tw::universal {

namespace {

const QString kStart = QStringLiteral("S ");
const QString kStop = QStringLiteral("P");

int stopPosition(const QString& body)
{
    return static_cast<int>(body.indexOf(kStop));
}

bool hasRepeatedStart(const QString& body)
{
    // Only even character positions are checked, so an "S " that straddles two cells does not
    // count.
    for (qsizetype i = 0; i + 1 < body.size(); i += 2)
        if (body.mid(i, 2) == kStart)
            return true;
    return false;
}

QString completed(const QString& text)
{
    // A single character is padded so it stays one cell wide in the joined body: "A" becomes "0A".
    // "P" is left as it is.
    return text.size() == 1 && text != kStop ? QStringLiteral("0") + text : text;
}

Edit display(const QString& body, int select = -1)
{
    // The body is cut to 46 characters before it is split into boxes; select is the cell to
    // highlight, or -1 for none.
    return {split(body.left(kMaxBody)), select};
}

}  // namespace

QString initialBody()
{
    QString body;
    // The 22 cells "00" to "21" (44 characters) plus "P" fill every box of a row.
    for (int i = 0; i <= 21; ++i)
        body += QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return body + kStop;
}

QString capture(const QStringList& boxes)
{
    return boxes.join(QString()).left(kMaxBody);
}

QStringList split(const QString& body)
{
    QStringList boxes;
    for (int k = 0; k < kCellBoxes; ++k)
        boxes << body.mid(2 * k, 2);
    return boxes;
}

bool isMarker(const QString& cell)
{
    return cell == kStop || cell == kStart || cell == QStringLiteral("W ") || cell == QStringLiteral("R ");
}

CellRole roleOf(const QStringList& boxes, int cell)
{
    // A cell out of range reads as empty, so the checks on cell - 1 and cell - 2 are harmless at
    // the start of a row.
    const auto at = [&](int k) { return k >= 0 && k < boxes.size() ? boxes[k] : QString(); };
    if (at(cell) == kStop)
        return CellRole::Stop;
    if (at(cell) == kStart)
        return CellRole::RepeatedStart;
    if (at(cell - 1) == kStart)
        return CellRole::TripletAddress;
    if (at(cell - 2) == kStart)
        return CellRole::TripletDirection;
    return CellRole::Data;
}

std::optional<Edit> insertKey(QStringList boxes, int cell)
{
    QStringList done = boxes;
    // Completing first keeps a half-typed cell from shifting the cells after it when the joined
    // body is cut up again.
    done[cell] = completed(done[cell]);
    // A body of 22 cells before "P" is full.
    if (stopPosition(capture(done)) >= 44)
        return std::nullopt;
    const CellRole role = roleOf(done, cell);
    if (role == CellRole::TripletAddress || role == CellRole::TripletDirection)
        return Edit{done, -1};
    const QString body = capture(done);
    // "FF" goes in before the cell and pushes it and the rest one cell right. The new FF cell
    // keeps the same index and is the one selected.
    return display(body.left(2 * cell) + QStringLiteral("FF") + body.mid(2 * cell), cell);
}

std::optional<Edit> deleteKey(QStringList boxes, int cell)
{
    // An empty box is treated as an FF cell.
    if (boxes[cell].isEmpty())
        boxes[cell] = QStringLiteral("FF");
    // The "P" cell is never deleted, and nothing is deleted once the body is 4 characters or
    // fewer; one cell plus "P" is 3.
    if (boxes[cell] == kStop || capture(boxes).size() <= 4)
        return std::nullopt;
    boxes[cell] = completed(boxes[cell]);
    const CellRole role = roleOf(boxes, cell);
    if (role == CellRole::TripletAddress || role == CellRole::TripletDirection)
        return Edit{boxes, -1};
    const QString body = capture(boxes);
    // Deleting on the "S " cell removes the whole triplet, three cells or 6 characters; any other
    // cell removes 2.
    const int length = role == CellRole::RepeatedStart ? 6 : 2;
    return display(body.left(2 * cell) + body.mid(2 * cell + length));
}

std::optional<Edit> sKey(QStringList boxes, int cell)
{
    const QString body = capture(boxes);
    // On the P cell the triplet goes in before the P.
    if (cell > 11 || hasRepeatedStart(body))
        return std::nullopt;
    const int stop = stopPosition(body);
    if (stop < 0)
        return std::nullopt;
    // Everything from the cell up to "P" is replaced by the triplet and one FF cell: cell 3 of the
    // initial body gives "000102S A0W FFP".
    return display(body.left(2 * cell) + QStringLiteral("S A0W FF") + body.mid(stop));
}

std::optional<Edit> rKey(QStringList boxes, int cell)
{
    if (roleOf(boxes, cell) != CellRole::TripletDirection || boxes[cell] != QStringLiteral("W "))
        return std::nullopt;
    boxes[cell] = QStringLiteral("R ");
    // Changing the direction also rewrites the triplet address with bit 0 cleared.
    boxes[cell - 1] = writeAddress(boxes[cell - 1]);
    // A read part: its data cells only say how many bytes to read.
    for (int k = cell + 1; k < boxes.size() && boxes[k] != kStop && !boxes[k].isEmpty(); ++k)
        boxes[k] = QString(boxes[k].size(), QLatin1Char('F'));
    return Edit{boxes, -1};
}

std::optional<Edit> wKey(QStringList boxes, int cell)
{
    if (roleOf(boxes, cell) != CellRole::TripletDirection || boxes[cell] != QStringLiteral("R "))
        return std::nullopt;
    boxes[cell] = QStringLiteral("W ");
    boxes[cell - 1] = writeAddress(boxes[cell - 1]);
    return Edit{boxes, -1};
}

QString completeCell(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("FF");
    return completed(text);
}

QString writeAddress(const QString& text)
{
    bool ok = false;
    // The size check also rejects one-digit values. "A1" gives "A0".
    const int value = text.toInt(&ok, 16);
    if (!ok || text.size() != 2)
        return text;
    return QStringLiteral("%1").arg(value & 0xFE, 2, 16, QLatin1Char('0')).toUpper();
}

std::vector<int> sequenceNumbers(const QString& sequence)
{
    std::vector<int> numbers;
    // "1x3" gives 1, 3.
    for (QChar c : sequence)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('5'))
            numbers.push_back(c.digitValue());
    return numbers;
}

}  // namespace tw::universal
