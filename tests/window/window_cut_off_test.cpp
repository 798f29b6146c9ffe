// The window tells, as a command on the port starts, that the last write to the charger there
// was cut off, and offers the restore of that write's backup through the restore question.
#include "charger/port_device.h"
#include "charger_window_fixture.h"
#include "memfile/backup_store.h"
#include "memfile/write_intent.h"
#include "table/memory_table_model.h"
#include "window/main_window.h"
#include "window/restore_dialog.h"

#include <QDateTime>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

class WindowCutOffTest : public window_test::ChargerWindowFixture {
protected:
    WriteIntentStore intents() const { return WriteIntentStore(backupFolder()); }
    QString port() const { return canonicalPortDevice(QString::fromStdString(m_sim.devicePath())); }
    QMessageBox *notice() { return find<QMessageBox>("writeCutOffNotice"); }
};

TEST_F(WindowCutOffTest, TheNoticeComesWithEachCommandAndOpensTheRestoreOfThatBackup) {
    m_window->setAskFirst(false);
    m_window->onReadAllTriggered();
    ASSERT_TRUE(waitForCommand());
    EXPECT_EQ(notice(), nullptr); // nothing was cut off
    const ChargerSettings held = m_window->memories().settings();
    ASSERT_EQ(held.memories.size(), 10);

    // Two backups: the cut-off write's is the older one, so the restore must choose it.
    const BackupStore store(backupFolder());
    ChargerSettings before = held;
    before.memories[3].current = QStringLiteral("1234");
    const BackupResult older = store.save(before, QDateTime::currentDateTime().addSecs(-60));
    const BackupResult newer = store.save(held);
    ASSERT_TRUE(older.saved() && newer.saved());
    ASSERT_EQ(intents().record({port(), older.path, {2, 3}, false, 3}), std::nullopt);

    m_window->onReadAllTriggered();
    QMessageBox *box = notice();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().contains("was cut off: memory 3 may hold a half-sent value"))
        << box->text().toStdString();
    EXPECT_TRUE(box->text().contains(QFileInfo(older.path).fileName()))
        << box->text().toStdString();
    // The read goes on as usual, and leaves the record.
    EXPECT_TRUE(m_window->isChargerCommandRunning());
    auto *restore = box->findChild<QPushButton *>("restoreCutOffBackupButton");
    ASSERT_NE(restore, nullptr);
    // Pressed while the read runs: the restore waits for the table to be read.
    QTest::mouseClick(restore, Qt::LeftButton);
    EXPECT_EQ(m_window->findChild<RestoreDialog *>(), nullptr);
    ASSERT_TRUE(waitForCommand());
    EXPECT_EQ(m_window->memories().settings().memories.size(), 10);
    EXPECT_TRUE(intents().find(port()).intent.has_value());

    RestoreDialog *dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (dialog = m_window->findChild<RestoreDialog *>()) && dialog->isVisible(); },
        2000));
    ASSERT_NE(dialog->chosen(), nullptr);
    EXPECT_EQ(dialog->chosen()->path, older.path);
    EXPECT_TRUE(dialog->changeList().contains("memory 3, Current (mA): "))
        << dialog->changeList().toStdString();
    QTest::mouseClick(dialog->restoreButton(), Qt::LeftButton);
    EXPECT_EQ(m_window->memories().settings().memories[3].current, "1234");

    // The restore written and confirmed: the record goes, and with it the notice.
    m_window->onWriteAllTriggered();
    ASSERT_TRUE(waitForCommand());
    EXPECT_EQ(m_sim.memory(3).current, "1234");
    EXPECT_FALSE(intents().find(port()).found());
    if (QMessageBox *old = notice())
        old->close();
    QTest::qWait(0);
    m_window->onReadAllTriggered();
    EXPECT_EQ(notice(), nullptr);
    ASSERT_TRUE(waitForCommand());
}

// A write the window stops takes its record away as well; one that could not read its backup
// leaves the earlier record as it was.
TEST_F(WindowCutOffTest, AStoppedWriteLeavesNoRecordAndARefusedOneKeepsTheEarlierRecord) {
    m_window->setAskFirst(false);
    m_window->onReadAllTriggered();
    ASSERT_TRUE(waitForCommand());
    for (int m = 0; m < 10; ++m)
        m_window->memories().setValue(Place::memoryValue(m, MemoryField::Current),
                                      QString::number(1100 + m));
    m_window->onWriteAllTriggered();
    ASSERT_TRUE(QTest::qWaitFor([&] { return intents().find(port()).intent.has_value(); }, 20000));
    EXPECT_EQ(intents().find(port()).intent->memories.size(), 10);
    m_window->sessionEnding(false); // stops the write after the text on its way
    ASSERT_TRUE(waitForCommand());
    EXPECT_FALSE(intents().find(port()).found());

    // Now an earlier write's record, and a charger that no longer answers: the backup read fails.
    const WriteIntent earlier{port(), QStringLiteral("/nowhere/charger.txt"), {5}, false, 5};
    ASSERT_EQ(intents().record(earlier), std::nullopt);
    sim::SimulatorOptions silent;
    silent.silent = true;
    m_sim.setOptions(silent);
    m_window->onWriteAllTriggered();
    ASSERT_TRUE(waitForCommand(30000));
    ASSERT_TRUE(intents().find(port()).intent.has_value());
    EXPECT_EQ(*intents().find(port()).intent, earlier);
}

} // namespace
