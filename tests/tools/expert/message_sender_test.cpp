// The token language on the bus: transcripts of write and read messages, their
// codes, and the checks that keep a hand-edited row off the bus.
#include "bus/scripted_adapter.h"
#include "tools/expert/expert_tokens.h"
#include "tools/expert/message_sender.h"

#include <gtest/gtest.h>

using namespace tw;
using namespace tw::expert;

namespace {

// Builds a row with Latin-1 fields in the order address, read/write, data, stop and delay. The
// last member is left default-constructed, and the delay defaults to "0".
MessageFields row(const char* address, const char* rw, const char* data, const char* stop, const char* delay = "0")
{
    return { QString::fromLatin1(address), QString::fromLatin1(rw), QString::fromLatin1(data),
        QString::fromLatin1(stop), QString::fromLatin1(delay), {} };
}

// One row sent to a scripted bus, together with what the bus must record: the transcript, the
// status code, and whether the bus is left held with no STOP sent.
struct SendCase {
    const char* name;
    MessageFields message;
    std::string transcript;
    StatusCode code;
    bool held;
};

// ctest lists each case by these rather than by the bytes of the struct.
void PrintTo(const SendCase& c, std::ostream* out)
{
    *out << c.name;
}

class SendCases : public testing::TestWithParam<SendCase> { };

TEST_P(SendCases, Transcript)
{
    const SendCase& c = GetParam();
    ScriptedAdapter bus;
    // The board answers reads with 3C and then 5A. Every case shares this script, so the expected
    // transcripts show these bytes, and a row with one read place uses only 3C.
    bus.queueReads({ 0x3C, 0x5A });
    const SendOutcome outcome = sendRow(bus, c.message);
    EXPECT_EQ(bus.transcript(), c.transcript);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(outcome.busHeld, c.held);
}

// Rows that are one transaction of bytes go to an adapter that moves whole
// messages as messages, and give the same transcript; the others (trigger
// tokens between the bytes, no STOP) still go byte by byte.
TEST_P(SendCases, SameTranscriptAsWholeMessages)
{
    const SendCase& c = GetParam();
    ScriptedAdapter bus;
    bus.setMovesMessages(true);
    bus.queueReads({ 0x3C, 0x5A });
    const SendOutcome outcome = sendRow(bus, c.message);
    EXPECT_EQ(bus.transcript(), c.transcript);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(outcome.busHeld, c.held);
    // A row counts as one transaction when it ends with STOP and its transcript holds no trigger
    // token. 'T' catches TH and TL, which hex bytes never contain, and "PL" and "PH" catch the
    // pulses. For example, "S A0 00 Sr A1 P" is one transaction despite its repeated START, while
    // "S A0 00 12 TH 34 P" has a T, goes byte by byte, and leaves transfers() at 0.
    const bool oneTransaction = c.message.stopAtEnd() && c.transcript.find('T') == std::string::npos
        && c.transcript.find("PL") == std::string::npos && c.transcript.find("PH") == std::string::npos;
    EXPECT_EQ(bus.transfers(), oneTransaction ? 1 : 0);
}

// In these transcripts S is START, Sr a repeated START and P STOP, and [3C+] is a byte read with
// the + marking that another read follows. A Read row sends the address with its low bit set (A0
// to A1, 40 to 41) and makes every byte token a read place, 00 and FF included; it drops ST.
// Without a STOP the bus stays held.
INSTANTIATE_TEST_SUITE_P(Tokens, SendCases,
    testing::Values(
        SendCase { "WriteWithStop", row("A0", "Write", "00,12,TH,34", "Yes"), "S A0 00 12 TH 34 P", 0, false },
        SendCase { "WriteWithoutStop", row("A0", "Write", "00,12,TH,34", "No"), "S A0 00 12 TH 34", 0, true },
        SendCase { "WriteRestartAndPulses", row("A0", "Write", "00,ST,A1,PL,PH,TL", "Yes"), "S A0 00 Sr A1 PL PH TL P",
            0, false },
        SendCase { "WriteAddressOnly", row("a0", "Write", "", "Yes"), "S A0 P", 0, false },
        SendCase { "ReadTwoBytesThenPulse", row("A0", "Read", "XX,XX,PL", "Yes"), "S A1 [3C+] [5A] PL P", 0, false },
        SendCase { "ReadTriggersBetweenAndRestartIgnored", row("A0", "Read", "TH,00,ST,00,TL", "No"),
            "S A1 TH [3C+] [5A] TL", 0, true },
        SendCase { "AnythingButWriteReads", row("40", "", "FF", "Yes"), "S 41 [3C] P", 0, false },
        SendCase { "WriteRestartToARead", row("A0", "Write", "00,ST,A1", "Yes"), "S A0 00 Sr A1 P", 0, false },
        SendCase { "ReadThreePlaces", row("A0", "Read", "XX,ST,XX", "Yes"), "S A1 [3C+] [5A] P", 0, false }),
    [](const testing::TestParamInfo<SendCase>& info) { return std::string(info.param.name); });

// Each XX place is replaced by the byte read, written as two upper-case hex digits (0x0A gives
// "0A"), while PL keeps its place in the data.
TEST(SendMessage, ReadRewritesByteplacesAndKeepsOtherTokens)
{
    ScriptedAdapter bus;
    bus.queueReads({ 0x3C, 0x0A });
    const SendOutcome outcome = ReceiveMessage(bus, row("A0", "Read", "XX,XX,PL", "Yes"));
    EXPECT_EQ(outcome.data, QStringLiteral("3C,0A,PL"));
}

TEST(SendMessage, RefusedAddressGivesOneAndStops)
{
    // The Stop field makes no difference here. A refused address ends with STOP either way, none
    // of the data bytes follow, and the bus is released.
    for (const char* stop : { "Yes", "No" }) {
        ScriptedAdapter bus;
        bus.refuseByte(0);
        const SendOutcome outcome = SendMessage(bus, row("A0", "Write", "00,12", stop));
        EXPECT_EQ(bus.transcript(), "S A0* P") << stop;
        EXPECT_EQ(outcome.code, Status::AddressNack);
        EXPECT_FALSE(outcome.busHeld);
    }
}

TEST(SendMessage, RefusedByteGivesTwoAndNothingAfterIt)
{
    ScriptedAdapter bus;
    // Bytes are counted on the bus from the address: 0 is A0, 1 is 00 and 2 is 12. The refusal
    // ends the row before TH and 34, STOP is sent although Stop is "No", and since TH is never
    // reached the trigger level stays 0.
    bus.refuseByte(2);
    const SendOutcome outcome = SendMessage(bus, row("A0", "Write", "00,12,TH,34", "No"));
    EXPECT_EQ(bus.transcript(), "S A0 00 12* P");
    EXPECT_EQ(outcome.code, Status::DataNack);
    EXPECT_FALSE(outcome.triggerLevel);
}

TEST(SendMessage, FailedStartEndsWithItsCode)
{
    ScriptedAdapter bus;
    // Only the first START fails. The transcript shows its status in two hex digits in
    // parentheses, and the row ends with STOP without sending the address.
    bus.failStart(0, Status::SdaStuckLow);
    EXPECT_EQ(SendMessage(bus, row("A0", "Write", "00", "Yes")).code, Status::SdaStuckLow);
    EXPECT_EQ(bus.transcript(), "S(08) P");
}

TEST(SendMessage, RestartAnswerIsNotLookedAt)
{
    ScriptedAdapter bus;
    // START number 1 is the repeated START before A1. Its status shows in the transcript as 80,
    // but the row goes on and reports Ok.
    bus.failStart(1, Status::SclStuckLow);
    EXPECT_EQ(SendMessage(bus, row("A0", "Write", "00,ST,A1", "Yes")).code, Status::Ok);
    EXPECT_EQ(bus.transcript(), "S A0 00 Sr(80) A1 P");
}

TEST(SendMessage, TriggerLevelIsTheLastOneSet)
{
    ScriptedAdapter bus;
    // The level follows the last TH or TL in the row; a PL after TH leaves it at 1.
    EXPECT_EQ(SendMessage(bus, row("A0", "Write", "TL,00,TH,PL", "Yes")).triggerLevel, std::uint8_t { 1 });
    EXPECT_EQ(SendMessage(bus, row("A0", "Write", "TH,TL", "Yes")).triggerLevel, std::uint8_t { 0 });
}

TEST(ReceiveMessage, RefusedAddressReadsNothingAndStillStops)
{
    // Stop? "No" would hold the bus after a refusal; a failure always releases it.
    ScriptedAdapter bus;
    bus.refuseByte(0);
    const SendOutcome outcome = ReceiveMessage(bus, row("A0", "Read", "XX,XX", "No"));
    EXPECT_EQ(bus.transcript(), "S A1* P");
    EXPECT_EQ(outcome.code, Status::AddressNack);
    // The data comes back as it was given, with no place rewritten.
    EXPECT_EQ(outcome.data, QStringLiteral("XX,XX"));
}

TEST(ReceiveMessage, WrongAcknowledgeStatusIsNotAFailure)
{
    ScriptedAdapter bus;
    // The first read returns 0x11 with a Nack answer, and ReceiveMessage does not report that as a
    // failure.
    bus.answerRead(0, 0x11, Nack);
    EXPECT_EQ(ReceiveMessage(bus, row("A0", "Read", "XX,XX", "Yes")).code, Status::Ok);
}

// Names the field that checkMessage must blame for a row.
struct CheckCase {
    const char* name;
    MessageFields message;
    const char* field; // nullptr: the row can be sent
};

void PrintTo(const CheckCase& c, std::ostream* out)
{
    *out << c.name;
}

class CheckCases : public testing::TestWithParam<CheckCase> { };

TEST_P(CheckCases, Field)
{
    const CheckCase& c = GetParam();
    const auto problem = checkMessage(c.message);
    if (!c.field) {
        // The message after EXPECT_FALSE is only built when the check fails, that is when problem
        // holds a value, so problem->field is read only then.
        EXPECT_FALSE(problem) << problem->field.toStdString();
        return;
    }
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->field, QString::fromLatin1(c.field));
}

INSTANTIATE_TEST_SUITE_P(Rows, CheckCases,
    testing::Values(CheckCase { "Written", row("A0", "Write", "00,12,TH,34", "Yes", "10"), nullptr },
        CheckCase { "EmptyDataAndDelay", row("A0", "Write", "", "Yes", ""), nullptr },
        CheckCase { "ReadPlaces", row("A0", "Read", "XX,??,ST,PL", "Yes"), nullptr },
        CheckCase { "LowerCaseHex", row("a0", "Write", "0a,ff", "Yes"), nullptr },
        CheckCase { "LargestDelay", row("A0", "Write", "00", "Yes", "2147483"), nullptr },
        CheckCase { "EmptyAddress", row("", "Write", "00", "Yes"), "Address" },
        CheckCase { "OneDigitAddress", row("A", "Write", "00", "Yes"), "Address" },
        CheckCase { "AddressNotHex", row("G0", "Write", "00", "Yes"), "Address" },
        CheckCase { "ByteNotHex", row("A0", "Write", "00,1G", "Yes"), "Data" },
        CheckCase { "OneDigitToken", row("A0", "Write", "0,12", "Yes"), "Data" },
        CheckCase { "SpaceSeparated", row("A0", "Write", "00 12", "Yes"), "Data" },
        CheckCase { "TrailingComma", row("A0", "Write", "00,", "Yes"), "Data" },
        CheckCase { "UnknownTriggerInRead", row("A0", "Read", "XX,T5", "Yes"), "Data" },
        CheckCase { "PlaceInWrite", row("A0", "Write", "XX", "Yes"), "Data" },
        CheckCase { "DelayNotDecimal", row("A0", "Write", "00", "Yes", "1.5"), "Delay" },
        CheckCase { "DelayNegative", row("A0", "Write", "00", "Yes", "-5"), "Delay" },
        CheckCase { "DelayOverflowsTheWait", row("A0", "Write", "00", "Yes", "2147484"), "Delay" },
        CheckCase { "DelayVeryLong", row("A0", "Write", "00", "Yes", "99999999999999999999"), "Delay" }),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(Sequence, Parses)
{
    // Entries are two decimal digits separated by commas, and an empty string is a valid empty
    // sequence. One-digit entries, other separators, hex letters, a trailing comma and non-ASCII
    // digits each make parseSequence give nothing.
    EXPECT_EQ(parseSequence(QStringLiteral("03,01")), (std::vector<int> { 3, 1 }));
    EXPECT_EQ(parseSequence(QString()), std::vector<int> {});
    for (const char* bad : { "3,1", "03,1", "03;01", "0a", "03,01,", "٠٣" })
        EXPECT_FALSE(parseSequence(QString::fromUtf8(bad))) << bad;
}

} // namespace
