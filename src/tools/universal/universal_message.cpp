/*
 * Turns one Universal message into bus traffic and reads any answers back into its body text.
 * send() first checks every hex text it will need. It then either hands the adapter whole messages
 * through transfer(), when movesMessages() is true, or drives the bus byte by byte with I2CStart,
 * I2CPutByte, I2CGetByte and I2CStop. A body without "S " is one part, sent to the message's own
 * address. A body with the triplet is two parts: the cells before it go to the first address and
 * the cells after it go to the triplet's address. Read parts come back as two-digit cells written
 * over the body's placeholder cells.
 */
#include "tools/universal/universal_message.h"

#include <algorithm>
#include <vector>

namespace tw::universal {

namespace {

std::optional<std::uint8_t> hexByte(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 16);
    // toInt accepts a leading sign, so signs are rejected here; values outside 00 to FF fail as
    // well.
    if (!ok || value < 0 || value > 0xFF || text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

// Sends the bytes in order; the first answer that is not 0 ends it.
std::uint8_t I2CSend(I2CAdapter& bus, const std::vector<std::uint8_t>& bytes)
{
    // The failing answer is returned as it is; the callers map Nack through dataCode.
    for (std::uint8_t b : bytes)
        if (const std::uint8_t answer = bus.I2CPutByte(b); answer != Ack)
            return answer;
    return Ack;
}

// Reads n bytes as two-digit cells; false when an acknowledge status was wrong.
bool I2CReceive(I2CAdapter& bus, int n, QString& cells)
{
    cells.clear();
    for (int i = 0; i < n; ++i) {
        const bool last = i == n - 1;
        std::uint8_t status = 0;
        // The last byte is requested with 1 and must come back with Nack; every earlier byte must
        // come back with Ack. The byte is added to cells even when its status is wrong. An n of 0
        // reads nothing and succeeds.
        const std::uint8_t value = bus.I2CGetByte(last ? 1 : 0, status);
        cells += QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
        if (status != (last ? Nack : Ack))
            return false;
    }
    return true;
}

StatusCode dataCode(std::uint8_t answer)
{
    // Any other answer that is not Ack is passed on as the status code itself.
    return answer == Nack ? Status::DataNack : answer;
}

StatusCode addressCode(std::uint8_t answer)
{
    return answer == Nack ? Status::AddressNack : answer;
}

struct Layout {
    int stop = -1;   // character position of "P"
    int start = -1;  // character position of "S ", -1 without a repeated START
};

Layout layoutOf(const QString& body)
{
    Layout layout;
    layout.stop = static_cast<int>(body.indexOf(QLatin1Char('P')));
    // Only the first "S " at an even position counts.
    for (int i = 0; i + 1 < body.size(); i += 2)
        if (body.mid(i, 2) == QStringLiteral("S ")) {
            layout.start = i;
            break;
        }
    return layout;
}

// The data cells from character position from, count of them, as bytes.
std::optional<std::vector<std::uint8_t>> cellsToBytes(const QString& body, int from, int count, QString& bad)
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < count; ++i) {
        // A cell that does not parse is handed back in bad, so the caller can report the exact
        // text.
        const QString cell = body.mid(from + 2 * i, 2);
        const auto value = hexByte(cell);
        if (!value) {
            bad = cell;
            return std::nullopt;
        }
        bytes.push_back(*value);
    }
    return bytes;
}

QString cellsOf(const std::vector<std::uint8_t>& bytes)
{
    QString cells;
    for (std::uint8_t value : bytes)
        cells += QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
    return cells;
}

// The message for one part of the body: the bytes to write, or room for n reads.
I2CMessage partMessage(std::uint8_t address, const std::optional<std::vector<std::uint8_t>>& bytes, int n)
{
    // Bit 0 set means a read, so the part carries n zero bytes for the adapter to fill. A write
    // part needs bytes to hold a value.
    if (address & 1)
        return {address, std::vector<std::uint8_t>(static_cast<std::size_t>(std::max(n, 0)))};
    return {address, *bytes};
}

}  // namespace

SendResult send(I2CAdapter& bus, const Message& message)
{
    SendResult result;
    result.body = message.body;
    const QString& body = message.body;
    // Any direction text other than "W ", empty or odd ones included, is sent as a read.
    const bool isRead = message.direction != QStringLiteral("W ");
    const auto address = hexByte(message.address);
    if (!address) {
        result.notANumber = message.address;
        return result;
    }
    const std::uint8_t a = *address | (isRead ? 1 : 0);
    Layout layout = layoutOf(body);
    // Without "P", the whole body counts as cells.
    if (layout.stop < 0)
        layout.stop = static_cast<int>(body.size());

    if (layout.start < 0) {
        // n is the stop position halved: "0011P" has "P" at 4 and sends 2 bytes. For a read the
        // cells only give the count.
        const int n = layout.stop / 2;
        QString bad;
        std::optional<std::vector<std::uint8_t>> bytes;
        if (!isRead && !(bytes = cellsToBytes(body, 0, n, bad))) {
            result.notANumber = bad;
            return result;
        }
        if (bus.movesMessages()) {
            I2CMessage part = partMessage(a, bytes, n);
            // A successful read replaces the whole body with the bytes read plus "P".
            result.code = bus.transfer({&part, 1}, {}).code;
            if (isRead && result.code == Status::Ok)
                result.body = cellsOf(part.bytes) + QStringLiteral("P");
            return result;
        }
        result.code = bus.I2CStart();
        if (result.code == Status::Ok) {
            // An address NACK skips the data. The I2CStop below runs whatever the outcome, even
            // after a failed START.
            if (bus.I2CPutByte(a) != Ack) {
                result.code = Status::AddressNack;
            } else if (!isRead) {
                result.code = dataCode(I2CSend(bus, *bytes));
            } else {
                QString cells;
                if (!I2CReceive(bus, n, cells))
                    result.code = Status::ReadAckCorrupted;
                else
                    result.body = cells + QStringLiteral("P");
            }
        }
        bus.I2CStop();
        return result;
    }

    // With a repeated START: j cells, the triplet, k cells.
    const int j = layout.start / 2;
    // The counts come from character positions: "0001S A1R FFFFP" has start 4 and stop 14, so j =
    // 2 and k = (14 - 4 - 6) / 2 = 2.
    const int k = (layout.stop - layout.start - 6) / 2;
    // The second part is a read unless its direction starts with W. The triplet address keeps its
    // own bit 0, and the read bit is OR-ed in.
    const bool isRead2 = !body.mid(layout.start + 4, 2).startsWith(QLatin1Char('W'));
    // Every number is checked before the first START: a transaction is never
    // abandoned half-way for want of one.
    QString bad;
    const auto address2 = hexByte(body.mid(layout.start + 2, 2));
    if (!address2) {
        result.notANumber = body.mid(layout.start + 2, 2);
        return result;
    }
    std::optional<std::vector<std::uint8_t>> first, second;
    // k goes negative when "P" comes less than 6 characters after "S ", hence the clamp to 0.
    if ((!isRead && !(first = cellsToBytes(body, 0, j, bad)))
        || (!isRead2 && !(second = cellsToBytes(body, layout.start + 6, std::max(k, 0), bad)))) {
        result.notANumber = bad;
        return result;
    }

    QString updated = body;
    if (bus.movesMessages()) {
        std::array<I2CMessage, 2> parts{partMessage(a, first, j),
                                        partMessage(static_cast<std::uint8_t>(*address2 | (isRead2 ? 1 : 0)), second, k)};
        result.code = bus.transfer(parts, {}).code;
        if (result.code == Status::Ok) {
            // Only the read parts are written back, each over its own cells; the triplet and the
            // written cells stay as they were.
            if (isRead)
                updated.replace(0, 2 * j, cellsOf(parts[0].bytes));
            if (isRead2 && k > 0)
                updated.replace(layout.start + 6, 2 * k, cellsOf(parts[1].bytes));
            result.body = updated;
        }
        return result;
    }
    // Each step runs only while code is still Ok, so the first failure skips the rest, and the
    // STOP below is still sent.
    StatusCode code = bus.I2CStart();
    if (code == Status::Ok)
        code = addressCode(bus.I2CPutByte(a));
    if (code == Status::Ok) {
        if (!isRead) {
            code = dataCode(I2CSend(bus, *first));
        } else {
            QString cells;
            if (I2CReceive(bus, j, cells))
                updated.replace(0, 2 * j, cells);
            else
                code = Status::ReadAckCorrupted;
        }
    }
    if (code == Status::Ok)
        code = bus.I2CStart();
    if (code == Status::Ok)
        code = addressCode(bus.I2CPutByte(*address2 | (isRead2 ? 1 : 0)));
    // With k of 0, the second part is only the repeated START and its address byte.
    if (code == Status::Ok && k > 0) {
        if (!isRead2) {
            code = dataCode(I2CSend(bus, *second));
        } else {
            QString cells;
            if (I2CReceive(bus, k, cells))
                updated.replace(layout.start + 6, 2 * k, cells);
            else
                code = Status::ReadAckCorrupted;
        }
    }
    bus.I2CStop();
    result.code = code;
    // After a failure the body is returned as it was, not partly overwritten with read data.
    if (code == Status::Ok)
        result.body = updated;
    return result;
}

}  // namespace tw::universal
