#include "charger/charger_image.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace velmora {
void PrintTo(const ImageDifference &difference, std::ostream *out) {
    *out << difference.describe().toStdString();
}
void PrintTo(const PlannedChange &change, std::ostream *out) {
    *out << "{" << change.place.describe().toStdString() << ", " << change.before.toStdString()
         << " -> " << change.after.toStdString() << "}";
}
} // namespace velmora

namespace {

using F = MemoryField;

constexpr Place at(int memory, MemoryField field) {
    return Place::memoryValue(memory, field);
}
constexpr Place kMA = Place::calibration(CalibrationField::MilliAmps);
constexpr Place kMV = Place::calibration(CalibrationField::MilliVolts);

// A block as the charger sends it for memory n, with the calibration.
BlockCheck block(int n, const QString &current, const QString &mA = "2.5") {
    const QByteArray bytes =
        QStringLiteral("ME:%1\r\nTY:1\r\nCU:%2\r\nTE:45\r\nDR:10\r\nTL:3600\r\n"
                       "MA:%3\r\nMV:4.88\r\n")
            .arg(n)
            .arg(current, mA)
            .toLatin1();
    return checkReplyBlock(bytes, n);
}

// Ten memories, memory m with the current 100 * (m + 1).
ChargerImage charger(const QString &mA = "2.5") {
    ChargerImage image;
    for (int m = 0; m < 10; ++m)
        image.take(m, block(m, QString::number(100 * (m + 1)), mA));
    return image;
}

CheckedMemory memory(int n, const QString &current) {
    return {n, {QString(), "1", current, "45", "10", "3600", QString()}};
}

} // namespace

TEST(ChargerImage, AfterAWriteHoldsTheWrittenValuesOverWhatItHeld) {
    WriteCheck written;
    written.memories = {memory(3, "0450.0")};
    written.calibration = CheckedCalibration{{"2.75", "+4.9"}};
    const ChargerImage after = imageAfterWrite(charger(), written);
    EXPECT_EQ(after.memories[3].written.current, "450"); // as the charger reports it
    EXPECT_EQ(after.memories[2].written.current, "300");
    EXPECT_EQ(after.mACalibration, "2.75");
    EXPECT_EQ(after.mVCalibration, "4.9");
}

TEST(ChargerImage, NamesEveryValueInWhichTheChargerDiffers) {
    WriteCheck written;
    written.memories = {memory(3, "450")};
    const ChargerImage expected = imageAfterWrite(charger(), written);

    ChargerImage reported = charger("2.4");
    EXPECT_EQ(compareImages(expected, imageAfterWrite(charger(), written)),
              QList<ImageDifference>{});
    // Memory 3 kept its old current; memory 0, which was not written, changed too; memory 7
    // could not be read; the calibration differs.
    reported.take(0, block(0, "999", "2.4"));
    reported.take(7, checkReplyBlock("", 7));
    const QList<ImageDifference> differences = compareImages(expected, reported);
    ASSERT_EQ(differences.size(), 2 + 5 + 1);
    EXPECT_EQ(differences[0],
              (ImageDifference{at(0, F::Current), QStringLiteral("100"), QStringLiteral("999")}));
    EXPECT_EQ(differences[1],
              (ImageDifference{at(3, F::Current), QStringLiteral("450"), QStringLiteral("400")}));
    EXPECT_EQ(differences[2].place, at(7, F::Type));
    EXPECT_EQ(differences[2].expected, "NiMh"); // a type as its name
    EXPECT_EQ(differences[2].reported, "nothing (no reply)");
    EXPECT_EQ(differences.last(),
              (ImageDifference{kMA, QStringLiteral("2.5"), QStringLiteral("2.4")}));
    EXPECT_EQ(differences[1].describe(),
              "memory 3, Current (mA): should be 450, the charger reports 400");
    EXPECT_EQ(differences.last().describe(),
              "mA/AD calibration: should be 2.5, the charger reports 2.4");
}

TEST(ChargerImage, ComparesOnlyWhatIsKnownToBeExpected) {
    // Without a backup only the memory written is expected; a charger without calibration lines
    // is not asked for calibration nobody wrote.
    WriteCheck written;
    written.memories = {memory(5, "600")};
    const ChargerImage expected = imageAfterWrite(ChargerImage{}, written);
    ChargerImage reported;
    reported.take(5, block(5, "600"));
    EXPECT_TRUE(compareImages(expected, reported).isEmpty());
    written.calibration = CheckedCalibration{{"2.5", "4.88"}};
    ChargerImage noCalibration;
    noCalibration.take(
        5, checkReplyBlock("ME:5\r\nTY:1\r\nCU:600\r\nTE:45\r\nDR:10\r\nTL:3600\r\n", 5));
    const QList<ImageDifference> missing =
        compareImages(imageAfterWrite(ChargerImage{}, written), noCalibration);
    ASSERT_EQ(missing.size(), 2);
    EXPECT_EQ(missing[0].reported, "no value");
}

TEST(ChargerImage, PlansOnlyTheValuesThatChange) {
    WriteCheck written;
    written.memories = {memory(0, "100"), memory(1, "250.0")};
    written.calibration = CheckedCalibration{{"2.5", "5"}};
    const ChargerImage before = charger();
    EXPECT_EQ(plannedChanges(written, &before),
              (PlannedChanges{{at(1, F::Current), "200", "250.0"}, {kMV, "4.88", "5"}}));
    EXPECT_TRUE(holdsMemory(before, written.memories[0]));
    EXPECT_FALSE(holdsMemory(before, written.memories[1]));
    EXPECT_FALSE(holdsCalibration(before, *written.calibration));
    // Without a read, every value is planned, with nothing known before it.
    const PlannedChanges unknown = plannedChanges(written, nullptr);
    ASSERT_EQ(unknown.size(), 2 * 5 + 2);
    EXPECT_EQ(unknown[0], (PlannedChange{at(0, F::Type), QString(), "NiMh"}));
}

// The verification and the diff agree with each other on what is the same number, and they are
// exact: numbers equal in another form are the same, numbers that differ anywhere, even after
// the 15th digit, are not.
TEST(ChargerImage, ComparesNumbersExactly) {
    struct Case {
        const char *sent;    // in the file, as a write sends it
        const char *charger; // what the charger holds, as a read left it
        bool same;
    };
    const Case cases[] = {
        {"500", "500", true},
        {"0500.0", "500", true},
        {"+2.50", "2.5", true},
        {"999999999999999", "999999999999999", true},
        {"0", "-0", true},
        {"1000000000000000", "1E+15", true},
        {"501", "500", false},
        {"1000.00000000000001", "1000", false},
        {"1234567890123456", "1234567890123457", false},
        {"0.30000000000000004", "0.3", false},
        {"100000000000000000001", "100000000000000000000", false},
        {"4.880000000000001", "4.88", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.sent) + " against " + c.charger);
        ChargerSettings held;
        for (int m = 0; m < kMemoryCount; ++m)
            held.memories.append({QString::number(m), "NiMh", "100", "45", "10", "3600", ""});
        held.memories[3].current = QString::fromLatin1(c.charger);
        held.calibration = {QString::fromLatin1(c.charger), "4.88"};
        const ChargerImage charger = imageOfSettings(held);

        WriteCheck written;
        written.memories = {memory(3, QString::fromLatin1(c.sent))};
        written.calibration = CheckedCalibration{{QString::fromLatin1(c.sent), "4.88"}};
        // The verification after a write.
        EXPECT_EQ(holdsMemory(charger, written.memories[0]), c.same);
        EXPECT_EQ(holdsCalibration(charger, *written.calibration), c.same);
        EXPECT_EQ(compareImages(imageAfterWrite(charger, written), charger).size(), c.same ? 0 : 2);
        // What a diff or a dry run lists.
        EXPECT_EQ(plannedChanges(written, &charger).size(), c.same ? 0 : 2);
    }
}

TEST(ChargerImage, ShowsWhatItHoldsAsAReadWouldAndReadsItBack) {
    ChargerImage image = charger();
    image.take(4, checkReplyBlock("", 4));
    const ChargerSettings shown = settingsOfImage(image);
    ASSERT_EQ(shown.memories.size(), 10);
    EXPECT_EQ(shown.memories[2], (MemorySettings{"2", "NiMh", "300", "45", "10", "3600", ""}));
    EXPECT_EQ(shown.memories[4], (MemorySettings{"4", "", "", "", "", "", ""}))
        << "a memory not known shows no values";
    EXPECT_EQ(shown.calibration, (CalibrationSettings{"2.5", "4.88"}));
    // What a read shows is, as an image, what the charger holds: the type back as its code.
    const ChargerImage again = imageOfSettings(settingsOfImage(charger()));
    EXPECT_EQ(again.memories[2].written.type, "1");
    EXPECT_TRUE(compareImages(charger(), again).isEmpty());
}
