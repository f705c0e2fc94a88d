/*
 * Parses i2ctransfer-style words into messages: a head such as r3@0x50 or w2 followed, for writes,
 * by the data bytes. The address carries over from one message to the next. Any error clears the
 * messages and sets the error text, so callers check ok() before using them.
 */
#include "cli/transfer_syntax.h"

#include <QRegularExpression>
#include <optional>

#include "cli/cli_args.h"

namespace tw::cli {

namespace {

// The longest message a read or write may ask for; the counts are ints anyway
// and no EEPROM is larger.
constexpr int kMaxLength = 65536;

}  // namespace

TransferParse parseTransfer(const QStringList& args)
{
    // Groups: r or w in either case, the decimal length, and an optional address after "@".
    static const QRegularExpression head(QStringLiteral("^([rwRW])(\\d+)(?:@(.+))?$"));
    TransferParse result;
    std::optional<std::uint8_t> address;
    // Every failure returns a result with no messages, never a partly parsed list.
    auto fail = [&result](const QString& text) {
        result.messages.clear();
        result.error = text;
        return result;
    };
    for (qsizetype i = 0; i < args.size();) {
        const QString& token = args[i++];
        const auto match = head.match(token);
        if (!match.hasMatch())
            return fail(QStringLiteral("'%1' is not a message: expected rLENGTH[@ADDRESS] or wLENGTH[@ADDRESS]")
                            .arg(token));
        TransferMessage message;
        message.read = match.captured(1).toLower() == QLatin1String("r");
        bool ok = false;
        message.length = match.captured(2).toInt(&ok);
        // A length too long for toInt, or above 65536, is refused; a zero-length write is allowed,
        // but a zero-length read is not.
        if (!ok || message.length > kMaxLength)
            return fail(QStringLiteral("'%1': a message holds at most %2 bytes").arg(token).arg(kMaxLength));
        if (message.read && message.length == 0)
            return fail(QStringLiteral("'%1': a read takes at least one byte").arg(token));
        // An address given in one message is reused by the ones after it. For example, "w1@0xA0
        // 0x00 r2" reads from 0xA0; only the first message must name an address.
        if (match.hasCaptured(3)) {
            QString why;
            address = parseSlaveAddress(match.captured(3), &why);
            if (!address)
                return fail(QStringLiteral("'%1': %2").arg(token, why));
        } else if (!address) {
            return fail(QStringLiteral("'%1': the first message needs an address, as in %1@0xA0").arg(token));
        }
        message.address = *address;
        // A write takes data words until it has its length; reads take none.
        while (!message.read && static_cast<int>(message.data.size()) < message.length) {
            if (i >= args.size())
                return fail(QStringLiteral("'%1' expects %2 bytes, %3 given")
                                .arg(token)
                                .arg(message.length)
                                .arg(message.data.size()));
            QString text = args[i++];
            QChar fill;
            // A trailing "+", "-" or "=" on a byte fills the rest of the message from it.
            if (!text.isEmpty() && QStringLiteral("+-=").contains(text.back())) {
                fill = text.back();
                text.chop(1);
            }
            const auto value = parseNumber(text, 0xFF);
            if (!value)
                return fail(QStringLiteral("'%1' is not a byte (0x00 to 0xFF, or 0 to 255)").arg(args[i - 1]));
            auto byte = static_cast<std::uint8_t>(*value);
            message.data.push_back(byte);
            while (!fill.isNull() && static_cast<int>(message.data.size()) < message.length) {
                // The fill steps by 1 with 8-bit wraparound: "w4@0x50 0xFE+" gives FE FF 00 01,
                // "-" counts down, and "=" repeats the byte.
                byte = static_cast<std::uint8_t>(fill == u'+' ? byte + 1 : fill == u'-' ? byte - 1 : byte);
                message.data.push_back(byte);
            }
        }
        result.messages.push_back(std::move(message));
    }
    // An empty argument list is an error, not an empty transaction.
    if (result.messages.empty())
        return fail(QStringLiteral("no messages given"));
    return result;
}

}  // namespace tw::cli
