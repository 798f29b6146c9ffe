/*
 * Drives ChargerBehaviour by plain calls, with no device in between: a command text and options go
 * in, and a reply or nothing comes out. The charger carries its selected memory, stored values and
 * command record from call to call, so a test sends a select before the values it wants stored.
 * Results are compared with the default memories, with a copy taken beforehand or with a second
 * charger.
 */
#include "sim/charger_behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmora::sim;

namespace {

// The keyed lines of a block, in order, without the lines that carry nothing.
std::vector<std::string> keyedLines(const std::string &block) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each pass cuts one line at its CR LF and goes on two bytes later; text after the last CR LF
    // is dropped.
    for (std::size_t end; (end = block.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = block.substr(start, end - start);
        if (line.find(':') != std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

} // namespace

TEST(ChargerBehaviour, SelectAnswersTheMemorysBlockInColumnOrder) {
    ChargerBehaviour charger;
    const auto reply = charger.handleCommand("S2", {});
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->isBlock);
    EXPECT_EQ(reply->bytes, "ME:2\r\nTY:2\r\nCU:1000\r\nTE:40\r\nDR:3\r\nTL:10800\r\nLI:4200\r\n"
                            "MA:2.5\r\nMV:4.88\r\n");
}

TEST(ChargerBehaviour, ValueCommandsChangeOnlyTheSelectedMemory) {
    ChargerBehaviour charger;
    // Kept for its liIon, which none of the five value commands below sets.
    const StoredMemory before = charger.memory(4);
    // Nothing is selected yet: the value is acknowledged but lands nowhere.
    ASSERT_TRUE(charger.handleCommand("C999", {}).has_value());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(charger.memory(i), defaultMemories()[i]) << i;

    charger.handleCommand("S4", {});
    for (const char *command : {"Y2", "C1100", "T41", "D7", "I600"}) {
        const auto reply = charger.handleCommand(command, {});
        ASSERT_TRUE(reply.has_value()) << command;
        EXPECT_EQ(reply->bytes, "OK\r\n");
        EXPECT_FALSE(reply->isBlock);
    }
    EXPECT_EQ(charger.memory(4), (StoredMemory{"2", "1100", "41", "7", "600", before.liIon}));
    EXPECT_EQ(charger.memory(3), defaultMemories()[3]);

    // A and V set the charger's one pair of calibration values, not a field of memory 4.
    charger.handleCommand("A3.1", {});
    charger.handleCommand("V5", {});
    EXPECT_EQ(charger.mACalibration(), "3.1");
    EXPECT_EQ(charger.mVCalibration(), "5");
}

// A frozen charger: what comes after the k-th command is recorded as received, and neither
// applied nor answered.
TEST(ChargerBehaviour, AFrozenChargerRecordsButNeitherAppliesNorAnswers) {
    ChargerBehaviour charger;
    SimulatorOptions frozen;
    // S1 and C600 use up the two, so S2 no longer moves the selection and C700 reaches neither
    // memory 1 nor memory 2.
    frozen.freezeAfter = 2;
    EXPECT_TRUE(charger.handleCommand("S1", frozen).has_value());
    EXPECT_TRUE(charger.handleCommand("C600", frozen).has_value());
    EXPECT_FALSE(charger.handleCommand("S2", frozen).has_value());
    EXPECT_FALSE(charger.handleCommand("C700", frozen).has_value());
    EXPECT_EQ(charger.memory(1).current, "600");
    EXPECT_EQ(charger.memory(2), defaultMemories()[2]);
    EXPECT_EQ(charger.receivedCommands(), (std::vector<std::string>{"S1", "C600", "S2", "C700"}));
}

TEST(ChargerBehaviour, OddCommandsAreRecordedButChangeNothing) {
    struct Case {
        const char *text;
        bool recorded;
    };
    const Case cases[] = {
        {"S10", true}, // not one digit: deselects, no answer
        {"Sx", true},  {"Q1", true}, {"\n\n", false}, {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ChargerBehaviour charger;
        charger.handleCommand("S1", {});
        EXPECT_FALSE(charger.handleCommand(c.text, {}).has_value());
        EXPECT_EQ(charger.receivedCommands().size(), c.recorded ? 2u : 1u);
        // After a bad select nothing is selected any more; a value then changes no memory.
        charger.handleCommand("C1", {});
        // C1 lands only while memory 1 is still selected: Q1 and texts without a command keep the
        // selection, S10 and Sx drop it.
        EXPECT_EQ(charger.memory(1).current == "1", std::string(c.text) == "Q1" || !c.recorded);
    }
}

TEST(ChargerBehaviour, BytesBeforeTheLetterAreDropped) {
    ChargerBehaviour charger;
    charger.handleCommand("\nS3", {});
    charger.handleCommand("\n C77", {});
    EXPECT_EQ(charger.receivedCommands(), (std::vector<std::string>{"S3", "C77"}));
    EXPECT_EQ(charger.memory(3).current, "77");
}

// A day of commands: the record keeps the newest, in order, and no more of them.
TEST(ChargerBehaviour, TheRecordKeepsOnlyTheNewestCommands) {
    ChargerBehaviour charger;
    // With K for kKeptCommands, the commands are numbered 0 to 3K + 6, so the oldest one kept is
    // 2K + 7. No memory is selected, which does not keep them out of the record.
    const std::size_t total = 3 * ChargerBehaviour::kKeptCommands + 7;
    for (std::size_t i = 0; i < total; ++i)
        charger.handleCommand("C" + std::to_string(i), {});
    const std::vector<std::string> &kept = charger.receivedCommands();
    ASSERT_EQ(kept.size(), ChargerBehaviour::kKeptCommands);
    EXPECT_EQ(kept.front(), "C" + std::to_string(total - ChargerBehaviour::kKeptCommands));
    EXPECT_EQ(kept.back(), "C" + std::to_string(total - 1));
}

TEST(ChargerBehaviour, GarbageSurroundsButNeverChangesTheKeyedLines) {
    ChargerBehaviour plain;
    ChargerBehaviour noisy;
    SimulatorOptions garbage;
    garbage.garbage = true;
    for (int i = 0; i < 10; ++i) {
        const std::string clean = plain.replyBlock(i, {});
        const std::string block = noisy.replyBlock(i, garbage);
        // Without this check, a garbage option that did nothing would pass the comparison below.
        EXPECT_NE(block, clean);
        EXPECT_EQ(keyedLines(block), keyedLines(clean)) << i;
        // Even a noisy block has to end in CR LF, or its leftover would join the first line of the
        // next block.
        EXPECT_EQ(block.substr(block.size() - 2), "\r\n");
    }
}

TEST(ChargerBehaviour, MemoriesOutsideTheTenAreRefused) {
    ChargerBehaviour charger;
    EXPECT_THROW(charger.memory(10), std::out_of_range);
    EXPECT_THROW(charger.setMemory(-1, {}), std::out_of_range);
}
