#include "qt_printers.h"
#include "table/memory_table_model.h"
#include "table_cells.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace velmora;
using table_cells::memoryOf;

namespace {

const Place kCurrent1 = Place::memoryValue(1, MemoryField::Current);
const Place kMA = Place::calibration(CalibrationField::MilliAmps);
const Place kMV = Place::calibration(CalibrationField::MilliVolts);

QList<MemorySettings> tenMemories() {
    QList<MemorySettings> memories;
    for (int m = 0; m < kMemoryCount; ++m)
        memories << memoryOf(QStringLiteral("%1\tNiMh\t%2\t45\t5\t900\t4200").arg(m).arg(500 + m));
    return memories;
}

// A model filled as a load fills it, watched by Qt's own checker of the model contract, which
// fails the test on a row count, an index or a signal that does not add up.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_model.setMemories(tenMemories());
        m_model.putCalibration(CalibrationField::MilliAmps, "2.5");
        m_model.putCalibration(CalibrationField::MilliVolts, "4.88");
    }

    MemoryTableModel m_model;
    QAbstractItemModelTester m_tester{&m_model,
                                      QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

TEST_F(ModelTest, ShowsTenMemoriesAsRowsWithTheNumbersAsRowHeadings) {
    ASSERT_EQ(m_model.rowCount(), 10);
    ASSERT_EQ(m_model.columnCount(), 6);
    const QStringList headings{"Type   ",   "Current (mA)", "Temp (C)",
                               "Drop (mV)", "Time (s)",     "LiIon"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(m_model.headerData(c, Qt::Horizontal).toString(), headings[c]) << c;
    EXPECT_EQ(m_model.headerData(3, Qt::Vertical).toString(), "3");
    EXPECT_EQ(m_model.data(m_model.index(3, 1)).toString(), "503");
    EXPECT_EQ(m_model.data(m_model.index(3, 5)).toString(), "4200");
    EXPECT_EQ(m_model.data(m_model.index(3, 0)).toString(), "NiMh");
    // Every value is edited by the window's cell editor, never in place.
    EXPECT_FALSE(m_model.flags(m_model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m_model.flags(m_model.index(0, 0)) & Qt::ItemIsSelectable);

    for (const MemoryField field : kMemoryFields) {
        const Place place = Place::memoryValue(7, field);
        const QModelIndex at = m_model.indexOf(place);
        EXPECT_EQ(at.column(), columnOf(field) - 1);
        EXPECT_EQ(MemoryTableModel::placeOf(at), place);
    }
    EXPECT_FALSE(m_model.indexOf(Place::memoryValue(10, MemoryField::Type)).isValid());
    EXPECT_FALSE(m_model.indexOf(kMA).isValid());
    EXPECT_FALSE(m_model.indexOf(Place::memory(2)).isValid());
}

TEST_F(ModelTest, AReadOrALoadIsItsOwnReference) {
    EXPECT_FALSE(m_model.hasChanges());
    EXPECT_EQ(m_model.reference(kCurrent1), "501");
    EXPECT_EQ(m_model.reference(kMA), "2.5");

    // A read starts afresh and adds memory after memory.
    m_model.setValue(kCurrent1, "999");
    m_model.markProblem(Place::memory(4), "no reply");
    m_model.setMemories({});
    EXPECT_EQ(m_model.rowCount(), 0);
    EXPECT_FALSE(m_model.hasChanges());
    QSignalSpy inserted(&m_model, &QAbstractItemModel::rowsInserted);
    m_model.appendMemory(memoryOf("0\tNiCd\t700"));
    m_model.appendMemory(memoryOf("1\tLiIon\t800"));
    ASSERT_EQ(inserted.count(), 2); // the view shows each memory as it comes
    EXPECT_EQ(inserted[1][1].toInt(), 1);
    EXPECT_EQ(m_model.memoryCount(), 2);
    EXPECT_EQ(m_model.value(kCurrent1), "800");
    EXPECT_EQ(m_model.reference(kCurrent1), "800");
    EXPECT_FALSE(m_model.hasChanges());
    EXPECT_EQ(m_model.mark(Place::memory(1)), EditMark::None);

    // The calibration from the charger or a file is its reference, its problem gone, also when
    // the value is the one shown already.
    m_model.setValue(kMA, "3");
    m_model.markProblem(kMA, "not confirmed");
    m_model.putCalibration(CalibrationField::MilliAmps, "3");
    EXPECT_EQ(m_model.mark(kMA), EditMark::None);
    EXPECT_EQ(m_model.reference(kMA), "3");
}

TEST_F(ModelTest, AnEditIsMarkedAgainstItsReferenceUntilItIsTypedBack) {
    QSignalSpy data(&m_model, &QAbstractItemModel::dataChanged);
    QSignalSpy marks(&m_model, &MemoryTableModel::marksChanged);
    EXPECT_TRUE(m_model.setData(m_model.indexOf(kCurrent1), "700"));
    ASSERT_EQ(data.count(), 1);
    EXPECT_EQ(data[0][0].toModelIndex(), m_model.indexOf(kCurrent1));
    EXPECT_EQ(marks.count(), 1);
    EXPECT_EQ(m_model.value(kCurrent1), "700");
    EXPECT_EQ(m_model.settings().memories[1].current, "700");
    EXPECT_EQ(m_model.reference(kCurrent1), "501");
    EXPECT_EQ(m_model.mark(kCurrent1), EditMark::Changed);
    EXPECT_EQ(m_model.data(m_model.indexOf(kCurrent1), MemoryTableModel::MarkRole).toInt(),
              int(EditMark::Changed));
    EXPECT_EQ(m_model.data(m_model.indexOf(kCurrent1), Qt::ToolTipRole).toString(),
              "700\nWas: 501");
    EXPECT_TRUE(m_model.hasChanges());

    // The same text again is no edit; only the edit role edits.
    EXPECT_FALSE(m_model.setValue(kCurrent1, "700"));
    EXPECT_FALSE(m_model.setData(m_model.indexOf(kCurrent1), "1", Qt::DisplayRole));
    EXPECT_EQ(data.count(), 1);

    EXPECT_TRUE(m_model.setValue(kCurrent1, "501"));
    EXPECT_EQ(m_model.mark(kCurrent1), EditMark::None);
    EXPECT_FALSE(m_model.hasChanges());

    // An emptied value tells it was something; the calibration counts as an edit too.
    m_model.setValue(kCurrent1, "");
    EXPECT_EQ(m_model.tipText(kCurrent1), "Was: 501");
    m_model.setValue(kCurrent1, "501");
    QSignalSpy calibration(&m_model, &MemoryTableModel::calibrationChanged);
    m_model.setValue(kMV, "5");
    ASSERT_EQ(calibration.count(), 1);
    EXPECT_EQ(calibration[0][0].value<CalibrationField>(), CalibrationField::MilliVolts);
    EXPECT_EQ(m_model.mark(kMV), EditMark::Changed);
    EXPECT_TRUE(m_model.hasChanges());

    // Nothing is set where the model holds nothing.
    EXPECT_FALSE(m_model.setValue(Place::memoryValue(10, MemoryField::Type), "NiMh"));
    EXPECT_FALSE(m_model.setValue(Place::table(), "x"));
}

TEST_F(ModelTest, AProblemOutranksAChangeUntilTheValueChanges) {
    m_model.setValue(kCurrent1, "x");
    m_model.markProblem(kCurrent1, "not a number");
    EXPECT_EQ(m_model.mark(kCurrent1), EditMark::Problem);
    EXPECT_EQ(m_model.tipText(kCurrent1), "x\nnot a number\nWas: 501");
    EXPECT_EQ(m_model.problem(kCurrent1), "not a number");
    m_model.setValue(kCurrent1, "x"); // the same text keeps it
    EXPECT_EQ(m_model.mark(kCurrent1), EditMark::Problem);
    m_model.setValue(kCurrent1, "y");
    EXPECT_EQ(m_model.mark(kCurrent1), EditMark::Changed);

    // A memory's problem marks its number and every value; each value sheds it on its own.
    QSignalSpy headings(&m_model, &QAbstractItemModel::headerDataChanged);
    m_model.markProblem(Place::memory(4), "no reply");
    EXPECT_EQ(headings.count(), 1);
    EXPECT_EQ(m_model.mark(Place::memory(4)), EditMark::Problem);
    EXPECT_EQ(m_model.headerData(4, Qt::Vertical, Qt::ToolTipRole).toString(), "no reply");
    EXPECT_EQ(m_model.tipText(Place::memory(4)), "4\nno reply");
    for (const MemoryField field : kMemoryFields)
        EXPECT_EQ(m_model.mark(Place::memoryValue(4, field)), EditMark::Problem);
    EXPECT_EQ(m_model.mark(Place::memory(3)), EditMark::None);
    EXPECT_FALSE(m_model.headerData(3, Qt::Vertical, Qt::ToolTipRole).isValid());
    m_model.setValue(Place::memoryValue(4, MemoryField::Drop), "6");
    EXPECT_EQ(m_model.mark(Place::memoryValue(4, MemoryField::Drop)), EditMark::Changed);
    EXPECT_EQ(m_model.mark(Place::memoryValue(4, MemoryField::Time)), EditMark::Problem);

    // Problems go with their memories.
    m_model.setMemoryCount(4);
    m_model.setMemoryCount(10);
    EXPECT_EQ(m_model.mark(Place::memory(4)), EditMark::None);
    EXPECT_TRUE(m_model.value(Place::memoryValue(4, MemoryField::Time)).isEmpty());
}

TEST_F(ModelTest, ASaveAndAConfirmedWriteMoveTheReference) {
    m_model.setValue(kCurrent1, "700");
    m_model.setValue(Place::memoryValue(2, MemoryField::Type), "LiIon");
    m_model.setValue(kMA, "2.6");

    // A confirmed write makes what it sent the reference; an edit made meanwhile stays marked.
    m_model.setReference(kCurrent1, "700");
    m_model.setValue(kMA, "2.7");
    m_model.setReference(kMA, "2.6");
    EXPECT_EQ(m_model.mark(kCurrent1), EditMark::None);
    EXPECT_EQ(m_model.mark(kMA), EditMark::Changed);
    EXPECT_EQ(m_model.tipText(kMA), "2.7\nWas: 2.6");

    // One memory's reference, then a save's: everything as it stands.
    m_model.takeReference(Place::memory(2));
    EXPECT_EQ(m_model.mark(Place::memoryValue(2, MemoryField::Type)), EditMark::None);
    EXPECT_TRUE(m_model.hasChanges());
    m_model.takeReference();
    EXPECT_FALSE(m_model.hasChanges());
    EXPECT_EQ(m_model.reference(kMA), "2.7");
}

TEST_F(ModelTest, TheReferenceSettingsAreWhatTheChargerWasLastKnownToHold) {
    m_model.setValue(kCurrent1, "700");
    m_model.setValue(Place::memory(1), "one"); // the number as it stands
    m_model.setValue(kMV, "5");
    const ChargerSettings reference = m_model.referenceSettings();
    ASSERT_EQ(reference.memories.size(), 10);
    EXPECT_EQ(reference.memories[1].number, "one");
    EXPECT_EQ(reference.memories[1].current, "501");
    EXPECT_EQ(reference.memories[1].type, "NiMh");
    EXPECT_TRUE(reference.memories[1].liIon.isEmpty()); // never written, so never known
    EXPECT_EQ(reference.calibration.mV, "4.88");
    EXPECT_EQ(m_model.settings().calibration.mV, "5");
}

TEST_F(ModelTest, CuttingTheMemoriesTellsThatChangesWentWithThem) {
    m_model.setValue(Place::memoryValue(9, MemoryField::Type), "x");
    ASSERT_TRUE(m_model.hasChanges());
    QSignalSpy marks(&m_model, &MemoryTableModel::marksChanged);
    m_model.setMemoryCount(0);
    EXPECT_EQ(marks.count(), 1);
    EXPECT_FALSE(m_model.hasChanges());
    // Empty memories come with empty references.
    m_model.setMemoryCount(3);
    EXPECT_EQ(m_model.memoryCount(), 3);
    EXPECT_FALSE(m_model.hasChanges());
}

// What a read, a load and the user's edits leave in the model is what comes out of it: each
// memory's number and values as they came, a type that names no type as it is, and the headings
// the same whatever the model holds.
TEST(MemoryTableModel, HoldsTheSettingsAsTheyCameAndKeepsItsHeadings) {
    MemoryTableModel model;
    ASSERT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Type   ");
    model.appendMemory(memoryOf("3\tNiMh\t500\t45\t5\t900\t4200"));
    model.appendMemory(memoryOf("4\tNiCd"));
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.value(Place::memory(0)), "3");
    EXPECT_EQ(model.value(Place::memoryValue(0, MemoryField::LiIon)), "4200");
    EXPECT_TRUE(model.value(Place::memoryValue(1, MemoryField::Current)).isEmpty());
    EXPECT_TRUE(model.value(Place::memoryValue(2, MemoryField::Current)).isEmpty());
    EXPECT_FALSE(model.hasChanges()); // added memories are their own reference

    model.setValue(Place::memoryValue(0, MemoryField::Current), "600");
    EXPECT_EQ(model.mark(Place::memoryValue(0, MemoryField::Current)), EditMark::Changed);
    EXPECT_FALSE(model.setValue(Place::table(), "heading")); // the headings are no one's to set
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Current (mA)");

    model.putCalibration(CalibrationField::MilliAmps, "2.5");
    EXPECT_EQ(model.reference(kMA), "2.5");
    EXPECT_EQ(model.settings().calibration.mA, "2.5");
    model.setValue(kMV, "4.9");
    EXPECT_EQ(model.settings().calibration.mV, "4.9");

    // Ten memories set at once come out unchanged.
    QList<MemorySettings> memories = tenMemories();
    memories[4].liIon.clear();
    memories[7].type = "Li Ion?";
    model.setMemories(memories);
    EXPECT_EQ(model.settings().memories, memories);
    EXPECT_EQ(model.value(Place::memoryValue(7, MemoryField::Type)), "Li Ion?");

    model.setMemoryCount(0);
    EXPECT_EQ(model.memoryCount(), 0);
    EXPECT_EQ(model.headerData(5, Qt::Horizontal).toString(), "LiIon");
}
