/*
 * Classifies and checks the tokens of a message's Data and the entries of a sequence text. Both
 * texts have the same shape, two characters per entry joined by single commas; wellShaped tests
 * that shape and splitTokens cuts the text by position. checkMessage checks Address, Data and
 * Delay in that order and reports only the first field that fails. Data tokens are judged by
 * writeTokenKind or readTokenKind, depending on the row's R/W.
 */
#include "tools/expert/expert_tokens.h"

namespace tw::expert {

namespace {

bool isDecimalDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

std::optional<TokenKind> controlToken(const QString& token)
{
    if (token == QLatin1String("ST"))
        return TokenKind::Restart;
    if (token == QLatin1String("TL"))
        return TokenKind::TriggerLow;
    if (token == QLatin1String("TH"))
        return TokenKind::TriggerHigh;
    if (token == QLatin1String("PL"))
        return TokenKind::PulseLow;
    if (token == QLatin1String("PH"))
        return TokenKind::PulseHigh;
    return std::nullopt;
}

// Tokens of exactly two characters, one comma between them and none at the ends.
bool wellShaped(const QString& data)
{
    // A text of n tokens has 3n - 1 characters ("00,12" has 5), so its length + 1 must divide by
    // 3. The empty text gives 1 and fails here.
    if ((data.size() + 1) % 3 != 0)
        return false;
    for (qsizetype i = 0; i < data.size(); ++i) {
        // Every third character, and only those, must be a comma.
        const bool separator = i % 3 == 2;
        if ((data.at(i) == QLatin1Char(',')) != separator)
            return false;
    }
    return true;
}

} // namespace

QStringList splitTokens(const QString& data)
{
    QStringList tokens;
    // Integer division drops a trailing partial token; for example, "00,1" (length 4) gives the
    // single token "00".
    const qsizetype count = (data.size() + 1) / 3;
    for (qsizetype i = 0; i < count; ++i)
        tokens << data.mid(3 * i, 2);
    return tokens;
}

QString joinTokens(const QStringList& tokens)
{
    return tokens.join(QLatin1Char(','));
}

bool isHexByte(const QString& text)
{
    return text.size() == 2 && isHexDigit(text.at(0)) && isHexDigit(text.at(1));
}

std::uint8_t hexByte(const QString& text)
{
    return static_cast<std::uint8_t>(text.toUInt(nullptr, 16));
}

TokenKind writeTokenKind(const QString& token)
{
    if (const auto kind = controlToken(token))
        return *kind;
    return isHexByte(token) ? TokenKind::Byte : TokenKind::Invalid;
}

TokenKind readTokenKind(const QString& token)
{
    if (const auto kind = controlToken(token))
        return *kind;
    // Any two characters are a byte place unless they contain T, P or a comma. Control tokens are
    // matched first, so "ST" counts as Restart.
    const bool place = token.size() == 2 && !token.contains(QLatin1Char('T')) && !token.contains(QLatin1Char('P'))
        && !token.contains(QLatin1Char(','));
    return place ? TokenKind::Byte : TokenKind::Invalid;
}

bool MessageFields::isEmpty() const
{
    return address.isEmpty() && rw.isEmpty() && data.isEmpty() && stop.isEmpty() && delay.isEmpty() && notes.isEmpty();
}

std::optional<RowProblem> checkMessage(const MessageFields& message)
{
    if (!isHexByte(message.address))
        return RowProblem { QStringLiteral("Address"), message.address };
    // An empty Data is valid, since it has no tokens to check.
    bool dataOk = message.data.isEmpty() || wellShaped(message.data);
    if (dataOk) {
        // Picks one of the two classifiers as a function pointer for the loop below.
        const auto kind = message.isWrite() ? writeTokenKind : readTokenKind;
        for (const QString& token : splitTokens(message.data))
            if (kind(token) == TokenKind::Invalid)
                dataOk = false;
    }
    if (!dataOk)
        return RowProblem { QStringLiteral("Data"), message.data };
    // A limit of seven decimal digits keeps toInt from overflowing before the kMaxDelayMs
    // comparison.
    bool delayOk = message.delay.size() <= 7;
    for (const QChar c : message.delay)
        if (!isDecimalDigit(c))
            delayOk = false;
    // An empty Delay passes this check, and delayMs reads it as 0.
    if (delayOk && !message.delay.isEmpty() && message.delay.toInt() > kMaxDelayMs)
        delayOk = false;
    if (!delayOk)
        return RowProblem { QStringLiteral("Delay"), message.delay };
    return std::nullopt;
}

int delayMs(const MessageFields& message)
{
    return message.delay.isEmpty() ? 0 : message.delay.toInt();
}

std::optional<std::vector<int>> parseSequence(const QString& text)
{
    std::vector<int> entries;
    // Checked before wellShaped, which would reject the empty text.
    if (text.isEmpty())
        return entries;
    if (!wellShaped(text))
        return std::nullopt;
    for (const QString& entry : splitTokens(text)) {
        // wellShaped guarantees two characters per entry, so at(0) and at(1) are in range.
        if (!isDecimalDigit(entry.at(0)) || !isDecimalDigit(entry.at(1)))
            return std::nullopt;
        entries.push_back(entry.toInt());
    }
    return entries;
}

} // namespace tw::expert
