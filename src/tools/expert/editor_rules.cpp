/*
 * Converts between a message row's fields and the cell lists of the Message and Sequence Editors,
 * filling defaults for empty fields and padding or checking the cells that come back. The at
 * helper reads a missing character as a blank, so short and empty cells fall into the same cases
 * as blank-padded ones.
 */
#include "tools/expert/editor_rules.h"

namespace tw::expert {

namespace {

bool isHexDigit(QChar c)
{
    // Reuses isHexByte by doubling the character; for example, 'a' is tested as "aa".
    return isHexByte(QString(2, c));
}

QString twoHexDigits(QChar digit)
{
    // For example, '7' gives "07" and 'b' gives "0B".
    return QStringLiteral("%1").arg(QString(digit).toUInt(nullptr, 16), 2, 16, QLatin1Char('0')).toUpper();
}

QChar at(const QString& text, qsizetype i)
{
    return i < text.size() ? text.at(i) : QLatin1Char(' ');
}

} // namespace

EditorContent editorContent(const MessageFields& row)
{
    EditorContent content;
    content.address = row.address.isEmpty() ? QString::fromLatin1(kDefaultAddress) : row.address;
    content.write = row.rw.isEmpty() || row.isWrite();
    content.cells = splitTokens(row.data);
    content.count = static_cast<int>(content.cells.size());
    // An empty Data gives no tokens, so the editor starts with a single "FF" cell.
    if (content.count == 0) {
        content.count = 1;
        content.cells << QStringLiteral("FF");
    }
    content.stop = row.stop.isEmpty() || row.stopAtEnd();
    bool number = false;
    const int delay = row.delay.toInt(&number);
    // A Delay that is not a number is shown as "0".
    content.delay = QString::number(number ? delay : 0);
    content.notes = row.notes;
    return content;
}

QString dataFromCells(const QStringList& cells, int count)
{
    QStringList tokens;
    for (int i = 0; i < count; ++i) {
        // value(i) is empty past the end of the list, so missing cells become "FF" just like blank
        // ones.
        const QString cell = cells.value(i);
        if (cell.trimmed().isEmpty())
            tokens << QStringLiteral("FF");
        else if (at(cell, 1) == QLatin1Char(' ') && isHexDigit(cell.at(0)))
            tokens << twoHexDigits(cell.at(0));
        else
            tokens << cell;
    }
    return joinTokens(tokens);
}

QString completeCellOnTab(const QString& cell)
{
    // An empty cell is also blank here, through at.
    if (at(cell, 0) == QLatin1Char(' '))
        return QStringLiteral("00");
    if (at(cell, 1) == QLatin1Char(' '))
        return QLatin1Char('0') + cell.left(1).toUpper();
    return cell;
}

QString completeAddress(const QString& address)
{
    if (address.isEmpty())
        return QString::fromLatin1(kDefaultAddress);
    if (address.size() == 1)
        return QLatin1Char('0') + address;
    return address;
}

QStringList sequenceCells(const QString& sequence)
{
    QStringList cells;
    for (int i = 0; i < kSequenceCells; ++i)
        cells << sequence.mid(3 * i, 2);
    return cells;
}

std::optional<QString> sequenceFromCells(const QStringList& cells)
{
    QStringList entries;
    for (const QString& raw : cells) {
        const QString cell = raw.trimmed();
        if (cell.isEmpty() || cell == QLatin1String("0") || cell == QLatin1String("00"))
            continue;
        // For example, "65" gives nothing, while "64" is kept.
        if (cell.toInt() > kSequenceMaxMessage)
            return std::nullopt;
        entries << (cell.size() == 1 ? QLatin1Char('0') + cell : cell);
    }
    return entries.join(QLatin1Char(','));
}

} // namespace tw::expert
