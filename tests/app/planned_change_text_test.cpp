/*
 * Pins down the wording of planned changes as lines and as a summary, and the JSON form of a
 * difference report. One shared list of changes feeds both the line test and the JSON test, which
 * pick entries out of it by position. The summary test brings its own small lists instead.
 */
#include "app/planned_change_text.h"
#include "cli/diff_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace velmora {
namespace {

using F = MemoryField;

constexpr Place at(int memory, MemoryField field) {
    return Place::memoryValue(memory, field);
}
constexpr Place kMA = Place::calibration(CalibrationField::MilliAmps);
constexpr Place kMV = Place::calibration(CalibrationField::MilliVolts);

// The order matters: mid() and the JSON indexes below rely on it. The third entry has an empty old
// value, and the last carries an escape character that must come out as the visible text \x1B.
const PlannedChanges kChanges{
    {at(0, F::Type), "NiCd", "LiIon"}, {at(9, F::Time), "7200", "3600"},
    {at(4, F::Current), "", "1500"},   {kMA, "3.1", "3.25"},
    {kMV, "5.2", "a\x1b[2Jb"},
};

TEST(PlannedChangeText, NamesEachValueAsTheWindowDoes) {
    EXPECT_EQ(
        plannedChangeLines(kChanges),
        (QStringList{"memory 0, Type: NiCd becomes LiIon", "memory 9, Time (s): 7200 becomes 3600",
                     "memory 4, Current (mA): (nothing) becomes 1500",
                     "mA/AD calibration: 3.1 becomes 3.25",
                     "mV/AD calibration: 5.2 becomes a\\x1B[2Jb"}));
    // Entry 1 alone, the time of memory 9: its old value 7200 is read as the charger's and its new
    // value 3600 as the file's.
    EXPECT_EQ(differenceLines(kChanges.mid(1, 1)),
              QStringList{"memory 9, Time (s): the charger holds 7200, the file 3600"});
    EXPECT_TRUE(plannedChangeLines({}).isEmpty());
}

TEST(PlannedChangeText, SummaryCountsValuesAndNamesWhereInMemoryOrder) {
    struct Case {
        PlannedChanges changes;
        const char *summary;
    };
    // Two changes in memory 3 count as 2 values but name the memory once, and memories given as 9,
    // 0, 4 are listed as 0, 4 and 9.
    const Case cases[] = {
        {{}, "Nothing changes."},
        {{{at(3, F::Current), "1", "2"}}, "1 value changes in memory 3."},
        {{{at(3, F::Current), "1", "2"}, {at(3, F::Temperature), "1", "2"}},
         "2 values change in memory 3."},
        {{{at(9, F::Current), "1", "2"}, {at(0, F::Current), "1", "2"}, {at(4, F::Type), "a", "b"}},
         "3 values change in memories 0, 4 and 9."},
        {{{kMA, "1", "2"}}, "1 value changes in the calibration."},
        {{{at(1, F::Current), "1", "2"}, {kMV, "1", "2"}},
         "2 values change in memory 1 and the calibration."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(plannedChangesSummary(c.changes), c.summary);
}

TEST(DiffReportJson, GivesEveryDifferenceWithKeysThatStay) {
    DiffReport report;
    report.file = QStringLiteral("in.txt");
    report.port = QStringLiteral("/dev/ttyUSB0");
    report.differences = kChanges.mid(0, 4);
    const QJsonObject json = QJsonDocument::fromJson(diffReportJson(report)).object();
    EXPECT_EQ(json["result"].toString(), "different");
    EXPECT_FALSE(json.contains("error"));
    const QJsonArray differences = json["differences"].toArray();
    ASSERT_EQ(differences.size(), 4);
    EXPECT_EQ(
        differences[0].toObject(),
        (QJsonObject{{"memory", 0}, {"value", "type"}, {"charger", "NiCd"}, {"file", "LiIon"}}));
    EXPECT_EQ(differences[1].toObject()["value"].toString(), "time");
    // A calibration value belongs to no memory, so the key stays present with null.
    EXPECT_EQ(differences[3].toObject(), (QJsonObject{{"memory", QJsonValue::Null},
                                                      {"value", "mA/AD"},
                                                      {"charger", "3.1"},
                                                      {"file", "3.25"}}));

    report.differences.clear();
    EXPECT_EQ(QJsonDocument::fromJson(diffReportJson(report)).object()["result"].toString(),
              "same");
    // The differences are still empty here, so a failed read has to win over "same".
    report.readFailed = true;
    report.readError = QStringLiteral("NO ANSWER");
    const QJsonObject unread = QJsonDocument::fromJson(diffReportJson(report)).object();
    EXPECT_EQ(unread["result"].toString(), "unread");
    EXPECT_EQ(unread["error"].toString(), "NO ANSWER");
}

} // namespace
} // namespace velmora
