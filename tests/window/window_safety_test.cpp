#include "app/write_settings.h"
#include "charger/serial_link.h"
#include "charger_window_fixture.h"
#include "table/memory_grid.h"
#include "table_cells.h"
#include "window/main_window.h"
#include "window/restore_dialog.h"
#include "window/write_preview_dialog.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;
using window_test::editCell;

namespace {

const std::vector<char> kChangingLetters{'Y', 'C', 'T', 'D', 'I', 'A', 'V'};

// The window on a charger simulator over a real pseudo-terminal, with the question before a write
// as the user finds it at first: on. Each test starts from a read.
class WindowSafetyTest : public window_test::ChargerWindowFixture {
protected:
    void SetUp() override {
        ChargerWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_window->writeSettings().askFirst);
        m_window->onReadAllTriggered();
        ASSERT_TRUE(waitForCommand());
        ASSERT_EQ(grid().tableRows(), 11);
        m_sim.clearReceivedCommands();
    }
    MemoryGrid &grid() { return m_window->grid(); }
    WritePreviewDialog *waitForPreview() {
        WritePreviewDialog *preview = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                preview = m_window->findChild<WritePreviewDialog *>();
                return preview && preview->isVisible();
            },
            10000);
        return shown ? preview : nullptr;
    }
    bool sentAnyChange() {
        for (const std::string &command : m_sim.receivedCommands())
            for (char letter : kChangingLetters)
                if (command[0] == letter)
                    return true;
        return false;
    }
    // Gives every memory a new drop value, so that a write has something to send to each.
    void changeEveryMemory() {
        for (int row = 1; row <= 10; ++row)
            grid().memories().setValue(table_cells::cell(row, 4),
                                       QString::number(grid().cellText(row, 4).toInt() + 1));
    }
    void pressCtrl(Qt::Key key) {
        grid().setFocus();
        QTest::keyClick(&grid(), key, Qt::ControlModifier);
    }
};

} // namespace

TEST_F(WindowSafetyTest, ThePreviewListsExactlyTheDifferencesAndCancelSendsNothing) {
    const QString oldCurrent = grid().cellText(3, 2); // memory 2
    const QString oldTime = grid().cellText(8, 5);    // memory 7
    const QString oldMV = find<QLineEdit>("txtmVcalib")->text();
    editCell(grid(), 3, 2, "1234");
    editCell(grid(), 8, 5, "4321");
    editCell(grid(), 6, 3, grid().cellText(6, 3)); // typed over with the same value: no change
    find<QLineEdit>("txtmVcalib")->setText("5.5");

    pressCtrl(Qt::Key_A);
    WritePreviewDialog *preview = waitForPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(m_window->isChargerCommandRunning()); // the write waits for the answer
    EXPECT_EQ(preview->changeList(), QStringLiteral("memory 2, Current (mA): %1 becomes 1234\n"
                                                    "memory 7, Time (s): %2 becomes 4321\n"
                                                    "mV/AD calibration: %3 becomes 5.5")
                                         .arg(oldCurrent, oldTime, oldMV));
    EXPECT_TRUE(
        preview->question().startsWith("3 values change in memories 2 and 7 and the calibration."))
        << preview->question().toStdString();
    EXPECT_FALSE(sentAnyChange()); // the backup read went out, nothing that changes a value

    // Enter takes the default button, which cancels.
    EXPECT_TRUE(preview->cancelButton()->isDefault());
    QTest::keyClick(preview, Qt::Key_Return);
    ASSERT_TRUE(waitForCommand());
    EXPECT_FALSE(sentAnyChange());
    EXPECT_EQ(QString::fromStdString(m_sim.memory(2).current), oldCurrent);
    EXPECT_TRUE(status().startsWith("Nothing was written")) << status().toStdString();
    EXPECT_EQ(grid().mark(3, 2), EditMark::Changed);
    EXPECT_TRUE(m_window->isWindowModified());

    // The same write, answered Write, sends the changes and confirms them.
    pressCtrl(Qt::Key_A);
    preview = waitForPreview();
    ASSERT_NE(preview, nullptr);
    QTest::mouseClick(preview->writeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForCommand());
    EXPECT_EQ(m_sim.memory(2).current, "1234");
    EXPECT_EQ(m_sim.memory(7).time, "4321");
    EXPECT_EQ(m_sim.mVCalibration(), "5.5");
    EXPECT_FALSE(m_window->isWindowModified());
}

TEST_F(WindowSafetyTest, APreviewOfAWriteThatChangesNothingSaysSo) {
    grid().setCurrentTableCell(4, 2);
    pressCtrl(Qt::Key_W);
    WritePreviewDialog *preview = waitForPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->changeList().isEmpty());
    EXPECT_TRUE(preview->question().contains("nothing will change"))
        << preview->question().toStdString();
    QTest::keyClick(preview, Qt::Key_Escape);
    ASSERT_TRUE(waitForCommand());
    EXPECT_FALSE(sentAnyChange());
}

TEST_F(WindowSafetyTest, ClosingDuringAWriteAsksAndByDefaultTheWriteFinishesFirst) {
    m_window->setAskFirst(false);
    changeEveryMemory();
    editCell(grid(), 10, 2, "1999");
    pressCtrl(Qt::Key_A);
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == "WRITING MEM 2..."; }, 10000))
        << status().toStdString();

    QTest::keyClick(&grid(), Qt::Key_X, Qt::ControlModifier);
    auto *question = find<QMessageBox>("closeDuringWriteQuestion");
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->isVisible());
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(m_window->link().isOpen());
    EXPECT_EQ(question->defaultButton(), find<QPushButton>("closeWhenDoneButton"));
    QTest::keyClick(question, Qt::Key_Return);

    EXPECT_TRUE(m_window->isVisible()); // still writing
    ASSERT_TRUE(waitForCommand());
    EXPECT_EQ(m_sim.memory(9).current, "1999"); // the write went on to its end
    EXPECT_EQ(m_sim.mACalibration(), find<QLineEdit>("txtmAcalib")->text().toStdString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_window->isVisible(); }, 2000));
}

TEST_F(WindowSafetyTest, EscapeOnTheCloseQuestionKeepsTheWindowAndTheWrite) {
    m_window->setAskFirst(false);
    changeEveryMemory();
    pressCtrl(Qt::Key_A);
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().startsWith("WRITING MEM"); }, 10000));
    m_window->close();
    auto *question = find<QMessageBox>("closeDuringWriteQuestion");
    ASSERT_NE(question, nullptr);
    QTest::keyClick(question, Qt::Key_Escape);
    ASSERT_TRUE(waitForCommand());
    EXPECT_EQ(status(), "WROTE OK.");
    QTest::qWait(100);
    EXPECT_TRUE(m_window->isVisible());
}

TEST_F(WindowSafetyTest, ClosingDuringAReadLeavesNoHalfCommandOnTheLine) {
    // Closed once the fourth select has begun: a byte of it has reached the charger, its CR not.
    m_window->onReadAllTriggered();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim.receivedCommands().size() >= 3; }, 10000));
    const std::size_t threeSelects = m_sim.bytesReceived();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim.bytesReceived() > threeSelects; }, 10000));
    m_window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->isVisible(); }, 5000));
    for (const std::string &command : m_sim.receivedCommands())
        EXPECT_TRUE(command.size() == 2 && command[0] == 'S') << command;

    // The next program to talk to the charger finds a clean line: its first select is whole.
    m_sim.clearReceivedCommands();
    MainWindow next(m_port, std::make_unique<FakeFilePrompts>());
    next.onReadAllTriggered();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_sim.receivedCommands().empty(); }, 10000));
    EXPECT_EQ(m_sim.receivedCommands().front(), "S0");
    QSignalSpy ended(&next, &MainWindow::chargerCommandEnded);
    ASSERT_TRUE(!next.isChargerCommandRunning() || ended.wait(20000));
}

TEST_F(WindowSafetyTest, AWriteStoppedOnCloseSaysWhatWasWrittenAndWhereTheBackupIs) {
    m_window->setAskFirst(false);
    changeEveryMemory();
    pressCtrl(Qt::Key_A);
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == "WRITING MEM 3..."; }, 10000));
    m_window->close();
    auto *question = find<QMessageBox>("closeDuringWriteQuestion");
    ASSERT_NE(question, nullptr);
    QTest::mouseClick(find<QPushButton>("stopWriteButton"), Qt::LeftButton);
    ASSERT_TRUE(waitForCommand());

    auto *summary = find<QMessageBox>("commandStopped");
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->isVisible());
    EXPECT_TRUE(m_window->isVisible()); // until the user has read what the charger holds
    // The charger is read back only once everything is sent, so nothing written is confirmed.
    EXPECT_TRUE(summary->text().contains("Written but not confirmed: memories 0, 1, 2."))
        << summary->text().toStdString();
    EXPECT_TRUE(summary->text().contains(backupFolder())) << summary->text().toStdString();
    EXPECT_FALSE(m_sim.receivedCommands().empty());
    const std::size_t sent = m_sim.receivedCommands().size();
    summary->done(QMessageBox::Ok);
    // The memories not written still hold edits: closing asks before it loses them.
    QMessageBox *discard = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (discard = find<QMessageBox>("discardQuestion")) && discard->isVisible(); },
        2000));
    QTest::mouseClick(discard->findChild<QPushButton *>("discardButton"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_window->isVisible(); }, 2000));
    QTest::qWait(100);
    EXPECT_EQ(m_sim.receivedCommands().size(), sent); // nothing more went out
}

TEST_F(WindowSafetyTest, ABackupIsRestoredIntoTheTableMarkedAgainstTheChargerAndWrittenAsAny) {
    m_window->setAskFirst(false);
    const QString original = grid().cellText(3, 2);
    // A write keeps what the charger held before it; afterwards the charger holds 1234.
    editCell(grid(), 3, 2, "1234");
    pressCtrl(Qt::Key_A);
    ASSERT_TRUE(waitForCommand());
    ASSERT_EQ(m_sim.memory(2).current, "1234");
    ASSERT_FALSE(m_window->isWindowModified());

    RestoreDialog *dialog = nullptr;
    find<QAction>("mnu_restore")->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (dialog = m_window->findChild<RestoreDialog *>()) && dialog->isVisible(); },
        2000));
    ASSERT_EQ(dialog->list()->count(), 1);
    EXPECT_TRUE(dialog->list()->item(0)->text().contains("1 value changes in memory 2."))
        << dialog->list()->item(0)->text().toStdString();
    EXPECT_EQ(dialog->changeList(),
              QStringLiteral("memory 2, Current (mA): 1234 becomes %1").arg(original));
    QTest::mouseClick(dialog->restoreButton(), Qt::LeftButton);

    EXPECT_EQ(grid().cellText(3, 2), original);
    EXPECT_EQ(grid().mark(3, 2), EditMark::Changed);
    EXPECT_TRUE(grid().tipText(3, 2).contains("Was: 1234")) << grid().tipText(3, 2).toStdString();
    for (int row = 1; row <= 10; ++row) {
        for (int column = 1; column <= 5; ++column) {
            if (row == 3 && column == 2)
                continue;
            EXPECT_EQ(grid().mark(row, column), EditMark::None) << row << "," << column;
        }
    }
    EXPECT_TRUE(m_window->isWindowModified());
    EXPECT_EQ(m_sim.memory(2).current, "1234"); // a restore sends nothing by itself

    pressCtrl(Qt::Key_A);
    ASSERT_TRUE(waitForCommand());
    EXPECT_EQ(QString::fromStdString(m_sim.memory(2).current), original);
    EXPECT_FALSE(m_window->isWindowModified());
}

// The last written column too: a restore that stopped short of it would leave the charger's
// later value in the table unmarked.
TEST_F(WindowSafetyTest, ARestorePutsBackTheTimeColumnToo) {
    m_window->setAskFirst(false);
    const QString original = grid().cellText(5, 5);
    editCell(grid(), 5, 5, QString::number(original.toInt() + 1));
    pressCtrl(Qt::Key_A);
    ASSERT_TRUE(waitForCommand());
    ASSERT_FALSE(m_window->isWindowModified());

    RestoreDialog *dialog = nullptr;
    find<QAction>("mnu_restore")->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (dialog = m_window->findChild<RestoreDialog *>()) && dialog->isVisible(); },
        2000));
    QTest::mouseClick(dialog->restoreButton(), Qt::LeftButton);

    EXPECT_EQ(grid().cellText(5, 5), original);
    EXPECT_EQ(grid().mark(5, 5), EditMark::Changed);
}

TEST_F(WindowSafetyTest, TheSessionEndingDuringAWriteIsCancelledToAskOrElseStopsTheWriteCleanly) {
    m_window->setAskFirst(false);
    EXPECT_FALSE(m_window->sessionEnding(true)); // nothing runs: the session may end

    changeEveryMemory();
    pressCtrl(Qt::Key_A);
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().startsWith("WRITING MEM"); }, 10000));
    EXPECT_TRUE(m_window->sessionEnding(true));
    auto *question = find<QMessageBox>("closeDuringWriteQuestion");
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->isVisible());
    EXPECT_TRUE(m_window->isChargerCommandRunning());
    QTest::keyClick(question, Qt::Key_Escape); // keep working
    ASSERT_TRUE(waitForCommand());
    EXPECT_EQ(status(), "WROTE OK.");

    // A session that ends without asking stops the next write after the text on its way.
    changeEveryMemory();
    pressCtrl(Qt::Key_A);
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().startsWith("WRITING MEM"); }, 10000));
    EXPECT_FALSE(m_window->sessionEnding(false));
    ASSERT_TRUE(waitForCommand());
    auto *summary = find<QMessageBox>("commandStopped");
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->text().startsWith("STOPPED")) << summary->text().toStdString();
}

// A charger whose replies carry no calibration cannot be backed up whole: the write sends
// nothing and asks; Escape leaves it so, the question's write button writes the memories and
// leaves the charger's calibration as it is.
TEST_F(WindowSafetyTest, AWriteWhoseBackupHoldsNoCalibrationAsksBeforeLeavingTheCalibration) {
    m_window->setAskFirst(false);
    velmora::sim::SimulatorOptions noCalibration;
    noCalibration.noCalibrationLines = true;
    m_sim.setOptions(noCalibration);
    editCell(grid(), 3, 2, "1234");
    find<QLineEdit>("txtmVcalib")->setText("5.5");
    const auto waitForQuestion = [this] {
        QMessageBox *question = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                question = find<QMessageBox>("writeWithoutCalibrationQuestion");
                return question && question->isVisible();
            },
            10000);
        return shown ? question : nullptr;
    };

    pressCtrl(Qt::Key_A);
    QMessageBox *question = waitForQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(m_window->isChargerCommandRunning());
    EXPECT_TRUE(question->text().startsWith("NOTHING WRITTEN")) << question->text().toStdString();
    EXPECT_TRUE(status().startsWith("NOTHING WRITTEN")) << status().toStdString();
    EXPECT_FALSE(sentAnyChange());
    QTest::keyClick(question, Qt::Key_Escape);
    QTest::qWait(200);
    EXPECT_FALSE(m_window->isChargerCommandRunning());
    EXPECT_FALSE(sentAnyChange());

    pressCtrl(Qt::Key_A);
    question = waitForQuestion();
    ASSERT_NE(question, nullptr);
    QTest::mouseClick(question->findChild<QPushButton *>("writeWithoutCalibrationButton"),
                      Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->isChargerCommandRunning(); }, 2000));
    ASSERT_TRUE(waitForCommand());
    EXPECT_EQ(m_sim.memory(2).current, "1234");
    EXPECT_EQ(m_sim.mVCalibration(), "4.88");
    for (const std::string &command : m_sim.receivedCommands())
        EXPECT_TRUE(command[0] != 'A' && command[0] != 'V') << command;
    EXPECT_TRUE(status().contains("the backup holds none")) << status().toStdString();
}
