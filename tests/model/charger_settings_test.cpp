/*
 * Checks the mapping that ties a charger value to its table column, key and letter, and the
 * settings types that hold the values. wireOf, columnOf and the index operators are looked up by
 * field, so the tests guard against two fields sharing an entry or a field reaching the wrong
 * member. Place, which names a spot in the settings, is checked for its wording and its
 * comparison.
 */
#include "model/charger_settings.h"
#include "model/place.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace velmora;

TEST(ChargerSettingsMapping, EveryFieldHasItsOwnColumnKeyAndLetterAndOnlyLiIonIsNotWritten) {
    std::set<int> columns;
    // Starts with the key of the memory itself, so a field that reuses it fails like a duplicate.
    // keys and letters carry over into the calibration loop, so a calibration field may not repeat
    // a memory field's either.
    std::set<std::string> keys{kMemoryKey};
    std::set<char> letters;
    for (const MemoryField field : kMemoryFields) {
        const MemoryFieldWire &wire = wireOf(field);
        EXPECT_EQ(wire.field, field);
        EXPECT_EQ(fieldAtColumn(columnOf(field)), field);
        // insert gives false in second when the value is already in the set, which is how a
        // duplicate shows.
        EXPECT_TRUE(columns.insert(wire.column).second) << wire.key;
        EXPECT_TRUE(keys.insert(wire.key).second) << wire.key;
        if (isWritten(field)) {
            EXPECT_TRUE(letters.insert(wire.letter).second) << wire.key;
        }
    }
    for (const CalibrationField field : kCalibrationFields) {
        EXPECT_EQ(wireOf(field).field, field);
        EXPECT_TRUE(keys.insert(wireOf(field).key).second) << wireOf(field).key;
        EXPECT_TRUE(letters.insert(wireOf(field).letter).second) << wireOf(field).key;
    }
    EXPECT_EQ(fieldAtColumn(kNumberColumn), std::nullopt);
    EXPECT_EQ(fieldAtColumn(kTableColumns), std::nullopt);
    // The written values are exactly those a write sends, in the order it sends them.
    std::size_t written = 0;
    for (const MemoryField field : kMemoryFields)
        if (isWritten(field)) {
            // at() throws if more fields are written than the list holds; the count after the loop
            // catches a list that is longer.
            EXPECT_EQ(kWrittenFields.at(written++), field);
        }
    EXPECT_EQ(written, kWrittenFields.size());
    EXPECT_FALSE(isWritten(MemoryField::LiIon));
}

TEST(ChargerSettingsMapping, EachFieldAddressesItsOwnValue) {
    MemorySettings memory;
    for (const MemoryField field : kMemoryFields)
        memory[field] = QString::fromLatin1(wireOf(field).key);
    // The first member, the number, stays empty because no field addresses it.
    EXPECT_EQ(memory, (MemorySettings{"", "TY", "CU", "TE", "DR", "TL", "LI"}));
    // The const reference makes the loop below read through the const index operator, which the
    // assignments above cannot use.
    const MemorySettings &shown = memory;
    for (const MemoryField field : kMemoryFields)
        EXPECT_EQ(shown[field], QString::fromLatin1(wireOf(field).key));

    CalibrationSettings calibration;
    calibration[CalibrationField::MilliVolts] = "4.88";
    EXPECT_EQ(calibration.mV, "4.88");
    EXPECT_TRUE(calibration.mA.isEmpty());
}

TEST(ChargerSettingsMapping, AMemoryIsEmptyOnlyWithEveryCellEmpty) {
    MemorySettings memory;
    EXPECT_TRUE(memory.isEmpty());
    memory.liIon = "4100";
    EXPECT_FALSE(memory.isEmpty());
    memory.liIon.clear();
    // The number counts as a cell too, so a row that holds just its number is not empty.
    memory.number = "0";
    EXPECT_FALSE(memory.isEmpty());
}

TEST(ChargerSettingsMapping, NamesTheMissingMemoriesUntilAllTenAreThere) {
    ChargerSettings settings;
    EXPECT_EQ(missingMemories(settings), "the table holds only 0 of the 10 memory rows");
    settings.memories.resize(3);
    EXPECT_EQ(missingMemories(settings), "the table holds only 3 of the 10 memory rows");
    EXPECT_TRUE(settings.holdsMemory(2));
    // Indexes start at 0, so three rows hold memories 0 to 2, even though their cells are still
    // empty.
    EXPECT_FALSE(settings.holdsMemory(3));
    EXPECT_FALSE(settings.holdsMemory(-1));
    settings.memories.resize(kMemoryCount);
    EXPECT_EQ(missingMemories(settings), std::nullopt);
}

TEST(Place, SaysWhereItIsAndComparesByKindAndPosition) {
    EXPECT_EQ(Place::memory(3).describe(), "memory 3");
    EXPECT_EQ(Place::memoryValue(3, MemoryField::Current).describe(), "memory 3, Current (mA)");
    EXPECT_EQ(Place::calibration(CalibrationField::MilliVolts).describe(), "mV/AD calibration");
    EXPECT_TRUE(Place::table().describe().isEmpty());

    EXPECT_EQ(Place::memoryValue(3, MemoryField::Time), Place::memoryValue(3, MemoryField::Time));
    EXPECT_NE(Place::memoryValue(3, MemoryField::Time), Place::memoryValue(4, MemoryField::Time));
    EXPECT_NE(Place::memoryValue(3, MemoryField::Time), Place::memory(3));
    EXPECT_NE(Place::calibration(CalibrationField::MilliAmps),
              Place::calibration(CalibrationField::MilliVolts));
    // Index 0 is a real memory, so it must not be mistaken for "no memory"; the whole table gives
    // -1 for that.
    EXPECT_TRUE(Place::memoryValue(0, MemoryField::Type).isMemory());
    EXPECT_FALSE(Place::calibration(CalibrationField::MilliAmps).isMemory());
    EXPECT_EQ(Place::table().memoryIndex(), -1);
}
