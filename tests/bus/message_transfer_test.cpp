// Whole messages through the decorators: the switch and the recorder pass them
// on, and the recorder writes them down as the byte-level path would have.
#include <gtest/gtest.h>

#include "bus/adapter_switch.h"
#include "bus/monitor/bus_recorder.h"
#include "bus/register_access.h"
#include "bus/scripted_adapter.h"

namespace tw {
namespace {

struct RecorderCase {
    const char* name;
    std::function<void(ScriptedAdapter&)> script;
    const char* transcript;
    StatusCode code;
};

// Each case reads two bytes from register 0x05 of device 0x40. refuseByte counts bytes across the
// whole transaction: 0 is the write address (transcript "S 40* P"), 1 is the register ("S 40 05*
// P") and 2 is the read address ("S 40 05 Sr 41* P"). In the last case the status passed to
// failStart, 8, comes back both as the code and inside "Sr(08)".
const RecorderCase kRecorderCases[] = {
    {"read", [](ScriptedAdapter& b) { b.queueReads({0x12, 0x34}); }, "S 40 05 Sr 41 [12+] [34] P", 0},
    {"address refused", [](ScriptedAdapter& b) { b.refuseByte(0); }, "S 40* P", 1},
    {"register refused", [](ScriptedAdapter& b) { b.refuseByte(1); }, "S 40 05* P", 2},
    {"read address refused", [](ScriptedAdapter& b) { b.refuseByte(2); }, "S 40 05 Sr 41* P", 1},
    {"read acknowledge wrong", [](ScriptedAdapter& b) { b.answerRead(0, 0x12, 0x80); }, "S 40 05 Sr 41 [12+] P", 3},
    {"repeated START fails", [](ScriptedAdapter& b) { b.failStart(1, 8); }, "S 40 05 Sr(08) P", 8},
};

// Every case goes through a board that moves messages, set behind a switch and the recorder. One
// transfer at the board shows that the read reached it whole. Matching transcripts in the
// recorder's log and at the board show that the log records what the board did.
TEST(MessageLevelDecorators, TheRecorderWritesWhatTheMessagesDid)
{
    for (const RecorderCase& c : kRecorderCases) {
        ScriptedAdapter board;
        board.setMovesMessages(true);
        c.script(board);
        AdapterSwitch adapters;
        adapters.add("board", "Board", &board);
        BusRecorder recorder(adapters);
        // Without this the read would take the byte path. The test below shows that path leaves
        // transfers() at 0, so the transfer count here would be meaningless.
        ASSERT_TRUE(recorder.movesMessages());

        std::array<std::uint8_t, 2> out{};
        EXPECT_EQ(ReadBytes(recorder, 0x40, 0x05, out), c.code) << c.name;

        EXPECT_EQ(board.transfers(), 1) << c.name;  // one whole transaction reached the adapter
        ASSERT_EQ(recorder.log().size(), 1u) << c.name;
        EXPECT_EQ(recorder.log().at(0).transcript(), c.transcript) << c.name;
        EXPECT_EQ(board.transcript(), c.transcript) << c.name;
        // The logged status must equal the code ReadBytes returned, so failures are recorded and
        // not only the transcripts.
        EXPECT_EQ(recorder.log().at(0).status, c.code) << c.name;
    }
}

// Here the board never calls setMovesMessages, so the recorder does not claim to move messages and
// the read goes byte by byte. transfers() stays 0, yet the log still holds the full transaction.
TEST(MessageLevelDecorators, AByteLevelAdapterBehindTheRecorderStillSeesBytes)
{
    ScriptedAdapter board;
    board.queueReads({0x5A});
    BusRecorder recorder(board);
    EXPECT_FALSE(recorder.movesMessages());
    std::uint8_t value = 0;
    // A one-byte span, so only a single data byte is read, and "[5A]" carries no "+".
    EXPECT_EQ(ReadBytes(recorder, 0x40, 0x00, {&value, 1}), 0);
    EXPECT_EQ(value, 0x5A);
    EXPECT_EQ(board.transfers(), 0);
    EXPECT_EQ(recorder.log().at(0).transcript(), "S 40 00 Sr 41 [5A] P");
}

// A ScriptedAdapter built over another adapter reports that adapter's movesMessages and forwards
// the whole message. The backing counts one transfer and both transcripts come out equal.
TEST(MessageLevelDecorators, TheScriptedAdapterHandsMessagesToABackingThatMovesThem)
{
    ScriptedAdapter board;
    board.setMovesMessages(true);
    board.queueReads({0x77});
    ScriptedAdapter front(&board);
    EXPECT_TRUE(front.movesMessages());
    std::uint8_t value = 0;
    EXPECT_EQ(ReadBytes(front, 0x40, 0x09, {&value, 1}), 0);
    EXPECT_EQ(value, 0x77);
    EXPECT_EQ(board.transfers(), 1);
    EXPECT_EQ(front.transcript(), "S 40 09 Sr 41 [77] P");
    EXPECT_EQ(front.transcript(), board.transcript());
}

// movesMessages on the switch is false before any select and true once "messages" is selected.
TEST(MessageLevelDecorators, TheSwitchFollowsTheAdapterInUse)
{
    ScriptedAdapter bytes, messages;
    messages.setMovesMessages(true);
    AdapterSwitch adapters;
    adapters.add("bytes", "Bytes", &bytes);
    adapters.add("messages", "Messages", &messages);
    EXPECT_FALSE(adapters.movesMessages());
    ASSERT_TRUE(adapters.select("messages"));
    EXPECT_TRUE(adapters.movesMessages());
    // Device 0x40, register 0x01, value 0x02 arrives as a single transfer written "S 40 01 02 P".
    EXPECT_EQ(WriteByte(adapters, 0x40, 0x01, 0x02), 0);
    EXPECT_EQ(messages.transfers(), 1);
    EXPECT_EQ(messages.transcript(), "S 40 01 02 P");
}

}  // namespace
}  // namespace tw
