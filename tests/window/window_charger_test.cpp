#include "app/termination_requests.h"
#include "app/write_settings.h"
#include "charger/serial_link.h"
#include "charger_window_fixture.h"
#include "table/memory_grid.h"
#include "table_cells.h"
#include "window/calibration_text_field.h"
#include "window/main_window.h"
#include "window/setup_dialog.h"
#include "window/status_line.h"
#include "window/window_termination.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

using namespace velmora;

namespace {

// These tests are about what a write sends; the question before it has tests of its own.
class WindowChargerTest : public window_test::ChargerWindowFixture {
protected:
    void beforeWindow() override {
        ChargerWindowFixture::beforeWindow();
        WriteSettings settings = loadRememberedWriteSettings();
        settings.askFirst = false;
        rememberWriteSettings(settings);
    }
};

} // namespace

TEST_F(WindowChargerTest, ReadFillsTheTableAndTheLogNewestFirst) {
    QTest::keyClick(find<QWidget>("txtmAcalib"), Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(m_window->isChargerCommandRunning());
    // While it talks to the charger: the busy pointer, the status text, the commands disabled.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_FALSE(find<QAction>("mnu_write_all")->isEnabled());
    EXPECT_FALSE(find<QAction>("mnu_load")->isEnabled());
    EXPECT_FALSE(find<QAction>("mnu_settings")->isEnabled()); // a new port would cut the line
    // About too: its modal window would hold back the command's reports and questions.
    EXPECT_FALSE(find<QAction>("mnu_about")->isEnabled());
    // The workbench tools as well: an import would replace the table under the read.
    const char *tools[] = {"mnu_print", "mnu_export_pdf", "mnu_export_csv", "mnu_import_csv",
                           "mnu_calibrate"};
    for (const char *tool : tools)
        EXPECT_FALSE(find<QAction>(tool)->isEnabled()) << tool;
    EXPECT_TRUE(find<QAction>("mnu_exit")->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return status() == "READING..."; }, 2000));
    ASSERT_TRUE(waitForCommand());
    EXPECT_TRUE(find<QAction>("mnu_about")->isEnabled());
    for (const char *tool : tools)
        EXPECT_TRUE(find<QAction>(tool)->isEnabled()) << tool;

    EXPECT_EQ(status(), "READ OK.");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(find<QAction>("mnu_write_all")->isEnabled());
    MemoryGrid &grid = m_window->grid();
    ASSERT_EQ(grid.tableRows(), 11);
    for (int m = 0; m < 10; ++m)
        EXPECT_EQ(grid.cellText(m + 1, 2), QString::fromStdString(m_sim.memory(m).current));
    EXPECT_EQ(find<QLineEdit>("txtmAcalib")->text(), QString::fromStdString(m_sim.mACalibration()));
    EXPECT_EQ(find<QLineEdit>("txtmVcalib")->text(), QString::fromStdString(m_sim.mVCalibration()));
    const QString log = find<QPlainTextEdit>("txtLog")->toPlainText();
    EXPECT_TRUE(log.startsWith("ME:9\n")) << log.left(40).toStdString();
    EXPECT_LT(log.indexOf("ME:9\n"), log.indexOf("ME:0\n"));
    EXPECT_EQ(log.count("ME:"), 10);
}

TEST_F(WindowChargerTest, ControlCInACalibrationFieldWritesTheCalibration) {
    auto *mA = find<QLineEdit>("txtmAcalib");
    mA->setText("3.25");
    find<QLineEdit>("txtmVcalib")->setText("5.1");
    mA->setFocus();
    QTest::keyClick(mA, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(waitForCommand());
    // The charger's settings are read for the backup, the calibration goes out, then the whole
    // charger is read back to confirm it.
    const std::vector<std::string> everyMemory{"S0", "S1", "S2", "S3", "S4",
                                               "S5", "S6", "S7", "S8", "S9"};
    std::vector<std::string> expected = everyMemory;
    expected.push_back("A3.25");
    expected.push_back("V5.1");
    expected.insert(expected.end(), everyMemory.begin(), everyMemory.end());
    EXPECT_EQ(m_sim.receivedCommands(), expected);
    EXPECT_EQ(QDir(backupFolder()).entryList({"charger-*.txt"}, QDir::Files).size(), 1);
    EXPECT_EQ(m_sim.mACalibration(), "3.25");
    EXPECT_EQ(status(), "WROTE OK.");
}

TEST_F(WindowChargerTest, ASecondCommandDuringATransferIsRefused) {
    find<QAction>("mnu_read")->trigger();
    ASSERT_TRUE(m_window->isChargerCommandRunning());
    auto *field = find<QLineEdit>("txtmVcalib");
    field->setText("9.99");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier); // Write ALL
    EXPECT_TRUE(status().startsWith("BUSY")) << status().toStdString();
    EXPECT_FALSE(field->hasSelectedText());            // swallowed, not a select-all either
    find<QAction>("mnu_write_calibration")->trigger(); // disabled: does nothing
    ASSERT_TRUE(waitForCommand());
    for (const std::string &command : m_sim.receivedCommands())
        EXPECT_EQ(command[0], 'S') << command;
    EXPECT_EQ(m_sim.receivedCommands().size(), 10u);
}

TEST_F(WindowChargerTest, CellsCanBeEditedWhileACommandRuns) {
    find<QAction>("mnu_read")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->grid().tableRows() >= 2; }, 5000));
    MemoryGrid &grid = m_window->grid();
    grid.setCurrentTableCell(1, 2);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Return);
    auto *editor = find<QLineEdit>("txtVal");
    ASSERT_TRUE(editor->isVisible());
    editor->setText("1500");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(grid.cellText(1, 2), "1500");
    EXPECT_TRUE(m_window->isChargerCommandRunning());
    ASSERT_TRUE(waitForCommand());
    // An edit made while the read runs is the user's, not the charger's.
    EXPECT_EQ(grid.mark(1, 2), EditMark::Changed);
    EXPECT_TRUE(m_window->isWindowModified());
}

TEST_F(WindowChargerTest, APulledCableIsReportedAndTheWindowRecovers) {
    m_sim.hangUpAfterCommands(3);
    find<QAction>("mnu_read")->trigger();
    ASSERT_TRUE(waitForCommand());
    auto *box = m_window->findChild<QMessageBox *>("errorMessage");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->text().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(find<QAction>("mnu_read")->isEnabled());
    EXPECT_FALSE(m_window->link().isOpen());
    EXPECT_GE(m_window->grid().tableRows(), 3); // the rows already read stay
}

TEST_F(WindowChargerTest, ExitDuringAReadEndsAfterTheTextOnItsWayAndClosesThePort) {
    find<QAction>("mnu_read")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->link().isOpen(); }, 2000));
    QTest::keyClick(find<QWidget>("txtmAcalib"), Qt::Key_X, Qt::ControlModifier);
    // Within the time a select takes to go out, never a read's whole length.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->isVisible(); }, 1000));
    EXPECT_FALSE(m_window->link().isOpen());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_LT(m_sim.receivedCommands().size(), 10u);
    const std::size_t sent = m_sim.receivedCommands().size();
    QTest::qWait(200);
    EXPECT_EQ(m_sim.receivedCommands().size(), sent); // nothing more goes out
}

TEST_F(WindowChargerTest, ASilentChargerLeavesTheTableFieldsAndLogAsTheyWere) {
    // A first read fills everything; then the charger falls silent.
    m_window->onReadAllTriggered();
    ASSERT_TRUE(waitForCommand());
    auto *log = find<QPlainTextEdit>("txtLog");
    log->appendPlainText("my note");
    find<QLineEdit>("txtmAcalib")->setText("2.75");
    const QString logBefore = log->toPlainText();
    const QString cellBefore = m_window->grid().cellText(4, 2);
    m_sim.setOptions({.silent = true});

    m_window->onReadAllTriggered();
    // The typed calibration value is an edit, so Read asks first; the user lets it go.
    auto *question = m_window->findChild<QMessageBox *>("discardQuestion");
    ASSERT_NE(question, nullptr);
    QTest::mouseClick(question->findChild<QPushButton *>("discardButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->isChargerCommandRunning(); }, 2000));
    ASSERT_TRUE(waitForCommand());
    EXPECT_TRUE(status().startsWith("NO ANSWER")) << status().toStdString();
    auto *box = m_window->findChild<QMessageBox *>("errorMessage");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(QString::fromStdString(m_sim.devicePath())));
    EXPECT_EQ(log->toPlainText(), logBefore);
    EXPECT_EQ(find<QLineEdit>("txtmAcalib")->text(), "2.75");
    EXPECT_EQ(m_window->grid().tableRows(), 11);
    EXPECT_EQ(m_window->grid().cellText(4, 2), cellBefore);
}

using window_test::editCell;

TEST_F(WindowChargerTest, AReadAndEachFinishedWriteSetTheReference) {
    MemoryGrid &grid = m_window->grid();
    QTest::keyClick(find<QWidget>("txtmAcalib"), Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(waitForCommand());
    ASSERT_EQ(grid.tableRows(), 11);
    EXPECT_FALSE(m_window->isWindowModified()); // what the read put in is the reference
    EXPECT_FALSE(grid.memories().hasChanges());

    editCell(grid, 3, 2, "1234");
    editCell(grid, 4, 3, "41");
    auto *mV = find<QLineEdit>("txtmVcalib");
    mV->setFocus();
    QTest::keyClick(mV, Qt::Key_End);
    QTest::keyClicks(mV, "1");
    ASSERT_TRUE(m_window->isWindowModified());

    // Ctrl+W writes the current row: its marks go, the other row's stay.
    grid.setCurrentTableCell(3, 1);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(waitForCommand());
    EXPECT_EQ(m_sim.memory(2).current, "1234");
    EXPECT_EQ(grid.mark(3, 2), EditMark::None);
    EXPECT_EQ(grid.mark(4, 3), EditMark::Changed);
    EXPECT_TRUE(m_window->isWindowModified());

    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(waitForCommand());
    EXPECT_EQ(m_sim.mVCalibration(), "4.881");
    EXPECT_TRUE(mV->toolTip().isEmpty());
    EXPECT_EQ(grid.mark(4, 3), EditMark::Changed);

    QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(waitForCommand());
    EXPECT_EQ(m_sim.memory(3).temperature, "41");
    EXPECT_FALSE(m_window->isWindowModified());
    EXPECT_EQ(grid.mark(4, 3), EditMark::None);
}

TEST_F(WindowChargerTest, AWriteThatFailsKeepsTheMarks) {
    MemoryGrid &grid = m_window->grid();
    find<QAction>("mnu_read")->trigger();
    ASSERT_TRUE(waitForCommand());
    editCell(grid, 2, 2, "650");
    m_sim.hangUpAfterCommands(3);
    find<QAction>("mnu_write_all")->trigger();
    ASSERT_TRUE(waitForCommand());
    ASSERT_NE(m_window->findChild<QMessageBox *>("errorMessage"), nullptr);
    EXPECT_EQ(grid.mark(2, 2), EditMark::Changed);
    EXPECT_TRUE(m_window->isWindowModified());
}

TEST_F(WindowChargerTest, LettingEditsGoOnReadReplacesThemWithTheChargersValues) {
    MemoryGrid &grid = m_window->grid();
    find<QAction>("mnu_read")->trigger();
    ASSERT_TRUE(waitForCommand());
    const QString before = grid.cellText(5, 4);
    editCell(grid, 5, 4, "xx");
    QTest::keyClick(&grid, Qt::Key_R, Qt::ControlModifier);
    auto *question = m_window->findChild<QMessageBox *>("discardQuestion");
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(m_window->isChargerCommandRunning()); // nothing starts before the answer
    QTest::mouseClick(question->findChild<QPushButton *>("discardButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->isChargerCommandRunning(); }, 2000));
    ASSERT_TRUE(waitForCommand());
    EXPECT_EQ(status(), "READ OK.");
    EXPECT_EQ(grid.cellText(5, 4), before);
    EXPECT_FALSE(m_window->isWindowModified());
}

TEST_F(WindowChargerTest, RowsAReadCouldNotTrustAreMarkedUntilEditedOrReadAgain) {
    MemoryGrid &grid = m_window->grid();
    m_sim.setOptions({.memoryOffset = 1}); // each reply is the next memory's
    find<QAction>("mnu_read")->trigger();
    ASSERT_TRUE(waitForCommand());
    ASSERT_EQ(grid.tableRows(), 11);
    for (int row = 1; row <= 10; ++row)
        for (int column = 0; column < 7; ++column)
            ASSERT_EQ(grid.mark(row, column), EditMark::Problem) << row << "," << column;
    EXPECT_TRUE(grid.tipText(2, 3).contains("belongs to memory 2"))
        << grid.tipText(2, 3).toStdString();

    editCell(grid, 2, 1, "NiMh");
    EXPECT_EQ(grid.mark(2, 1), EditMark::Changed);
    EXPECT_EQ(grid.mark(2, 2), EditMark::Problem);

    m_sim.setOptions({});
    find<QAction>("mnu_read")->trigger();
    auto *question = m_window->findChild<QMessageBox *>("discardQuestion");
    ASSERT_NE(question, nullptr); // the edit is at risk
    QTest::mouseClick(question->findChild<QPushButton *>("discardButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->isChargerCommandRunning(); }, 2000));
    ASSERT_TRUE(waitForCommand());
    for (int row = 1; row <= 10; ++row)
        for (int column = 0; column < 7; ++column)
            ASSERT_EQ(grid.mark(row, column), EditMark::None) << row << "," << column;
}

TEST_F(WindowChargerTest, AnEditMadeWhileAWriteRunsStaysAnEdit) {
    MemoryGrid &grid = m_window->grid();
    find<QAction>("mnu_read")->trigger();
    ASSERT_TRUE(waitForCommand());
    editCell(grid, 3, 2, "1234");
    editCell(grid, 3, 6, "9999"); // the LiIon value is never written
    grid.setCurrentTableCell(3, 1);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(m_window->isChargerCommandRunning());
    // Once the write talks to the charger, its values have been checked and taken.
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == "READING..."; }, 5000));
    editCell(grid, 3, 4, "9");
    ASSERT_TRUE(waitForCommand());
    ASSERT_EQ(status(), "WROTE OK.");
    EXPECT_EQ(m_sim.memory(2).current, "1234");
    EXPECT_EQ(grid.mark(3, 2), EditMark::None);
    // The write sends what it checked at its start: the later edit did not go out and stays an
    // edit, so it is never taken for written.
    EXPECT_NE(m_sim.memory(2).drop, "9");
    EXPECT_EQ(grid.mark(3, 4), EditMark::Changed);
    EXPECT_EQ(grid.mark(3, 6), EditMark::Changed);
    EXPECT_TRUE(m_window->isWindowModified());
}

TEST_F(WindowChargerTest, AValueTheChargerDidNotTakeIsMarkedWithTheReason) {
    MemoryGrid &grid = m_window->grid();
    find<QAction>("mnu_read")->trigger();
    ASSERT_TRUE(waitForCommand());
    m_sim.setOptions({.ignoredLetters = "CA"}); // acknowledged, never applied

    editCell(grid, 2, 2, "777");
    grid.setCurrentTableCell(2, 1);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(waitForCommand());
    ASSERT_NE(m_window->findChild<QMessageBox *>("errorMessage"), nullptr);
    EXPECT_EQ(grid.mark(2, 2), EditMark::Problem);
    EXPECT_EQ(grid.mark(2, 3), EditMark::None);
    const QStringList tip = grid.tipText(2, 2).split('\n');
    ASSERT_EQ(tip.size(), 3) << grid.tipText(2, 2).toStdString();
    EXPECT_EQ(tip[0], "777");
    EXPECT_FALSE(tip[1].isEmpty()); // the reason
    EXPECT_TRUE(tip[2].startsWith("Was: "));
    EXPECT_TRUE(m_window->isWindowModified());
    window_test::closeOtherWindows(m_window.get());
    ASSERT_TRUE(window_test::showActive(*m_window));

    auto *mA = m_window->findChild<CalibrationTextField *>("txtmAcalib");
    const QString before = mA->text();
    mA->setFocus();
    QTest::keyClick(mA, Qt::Key_End);
    QTest::keyClicks(mA, "5");
    QTest::keyClick(mA, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(waitForCommand());
    EXPECT_EQ(mA->mark(), EditMark::Problem);
    EXPECT_TRUE(mA->toolTip().endsWith("Was: " + before)) << mA->toolTip().toStdString();
    EXPECT_EQ(mA->palette().color(QPalette::Base),
              markBackground(EditMark::Problem, mA->parentWidget()->palette()));
    // Typing again clears the problem; the change stays.
    QTest::keyClick(mA, Qt::Key_Backspace);
    EXPECT_EQ(mA->mark(), EditMark::None);
    QTest::keyClicks(mA, "7");
    EXPECT_EQ(mA->mark(), EditMark::Changed);
}

TEST_F(WindowChargerTest, ControlAOnAnEmptyTableSendsNothingAndSaysWhy) {
    // A fresh window with the focus in the mA field: Ctrl+A out of the habit of selecting all.
    auto *mA = find<QLineEdit>("txtmAcalib");
    mA->setFocus();
    QTest::keyClick(mA, Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(waitForCommand());
    EXPECT_TRUE(m_sim.receivedCommands().empty());
    EXPECT_TRUE(status().startsWith("NOTHING SENT")) << status().toStdString();
    auto *box = m_window->findChild<QMessageBox *>("errorMessage");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains("Write ALL needs all ten memories"))
        << box->text().toStdString();
    EXPECT_FALSE(m_window->link().isOpen());
}

TEST_F(WindowChargerTest, ABadCellStopsWriteAllBeforeItsFirstByteAndIsMarkedAndCurrent) {
    MemoryGrid &grid = m_window->grid();
    find<QAction>("mnu_read")->trigger();
    ASSERT_TRUE(waitForCommand());
    m_sim.clearReceivedCommands();
    grid.memories().setValue(table_cells::cell(8, 2), "1100abc"); // memory 7
    grid.memories().setValue(table_cells::cell(10, 1), "Pb");     // memory 9
    grid.setCurrentTableCell(1, 1);

    find<QAction>("mnu_write_all")->trigger();
    ASSERT_TRUE(waitForCommand());
    EXPECT_TRUE(m_sim.receivedCommands().empty());
    auto *box = m_window->findChild<QMessageBox *>("errorMessage");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains("memory 7, Current (mA): \"1100abc\""))
        << box->text().toStdString();
    EXPECT_TRUE(box->text().contains("memory 9, Type: \"Pb\"")) << box->text().toStdString();
    EXPECT_EQ(grid.mark(8, 2), EditMark::Problem);
    EXPECT_EQ(grid.mark(10, 1), EditMark::Problem);
    EXPECT_EQ(grid.currentTableRow(), 8); // the first bad cell is current
    EXPECT_EQ(grid.currentIndex().column() + 1, 2);
    // The mark goes with a change of the cell.
    grid.memories().setValue(table_cells::cell(8, 2), "1100");
    EXPECT_NE(grid.mark(8, 2), EditMark::Problem);
}

TEST_F(WindowChargerTest, AWriteShowsItsRowAndNamesItsBackup) {
    MemoryGrid &grid = m_window->grid();
    find<QAction>("mnu_read")->trigger();
    ASSERT_TRUE(waitForCommand());
    grid.memories().setValue(table_cells::cell(3, 2), "1234"); // a write sends only what differs
    grid.setCurrentTableCell(5, 3);
    QList<int> busyRows;
    find<QAction>("mnu_write_all")->trigger();
    // The row being written is shown while the current cell stays where the user left it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (busyRows.isEmpty() || busyRows.last() != grid.busyRow())
                busyRows << grid.busyRow();
            EXPECT_EQ(grid.currentTableRow(), 5);
            return !m_window->isChargerCommandRunning();
        },
        20000));
    EXPECT_EQ(status(), "WROTE OK.");
    EXPECT_TRUE(busyRows.contains(3)) << busyRows.size();
    EXPECT_TRUE(busyRows.contains(10));
    EXPECT_EQ(grid.busyRow(), 0);
    const QStringList backups = QDir(backupFolder()).entryList({"charger-*.txt"}, QDir::Files);
    ASSERT_EQ(backups.size(), 1);
    EXPECT_TRUE(find<StatusLine>("lblStatus")->tipText().contains(backups.first()))
        << find<StatusLine>("lblStatus")->tipText().toStdString();
}

// Ctrl+C, kill or a closed terminal during a write goes through the window's close path: the
// question before closing under a write, whose "stop" ends the write after the text on its way.
TEST_F(WindowChargerTest, ASignalDuringAWriteAsksTheCloseQuestion) {
    QTest::keyClick(find<QWidget>("txtmAcalib"), Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(waitForCommand());
    TerminationRequests requests;
    ASSERT_TRUE(requests.isActive()) << requests.error().toStdString();
    bool endedAtOnce = false;
    closeOnTerminationRequests(requests, *m_window, [&endedAtOnce] { endedAtOnce = true; });

    // Every memory gets a current of its own, so the write has ten memories to send.
    for (int row = 1; row <= 10; ++row)
        m_window->grid().memories().setValue(table_cells::cell(row, 2),
                                             QString::number(1000 + row));
    m_sim.clearReceivedCommands();
    m_window->onWriteAllTriggered();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            const auto commands = m_sim.receivedCommands();
            return std::count_if(commands.begin(), commands.end(),
                                 [](const std::string &c) { return c[0] == 'C'; }) == 3;
        },
        20000));
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return find<QMessageBox>("closeDuringWriteQuestion"); }, 5000));
    EXPECT_TRUE(m_window->isChargerCommandRunning());
    EXPECT_TRUE(m_window->isVisible());

    find<QPushButton>("stopWriteButton")->click();
    // What the charger holds is said before the window closes.
    ASSERT_TRUE(QTest::qWaitFor([this] { return find<QMessageBox>("commandStopped"); }, 10000));
    EXPECT_TRUE(find<QMessageBox>("commandStopped")->text().contains("Not written: memories"))
        << find<QMessageBox>("commandStopped")->text().toStdString();
    find<QMessageBox>("commandStopped")->accept();
    // The memories not written are edits the close would lose: it asks about them too.
    ASSERT_TRUE(QTest::qWaitFor([this] { return find<QMessageBox>("discardQuestion"); }, 10000));
    find<QPushButton>("discardButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_window->isVisible(); }, 10000));
    EXPECT_FALSE(endedAtOnce);
    // The write ended after a whole text: the next command the charger hears stands alone.
    const std::size_t before = m_sim.receivedCommands().size();
    SerialLink probe;
    probe.setSettings(m_port);
    QSignalSpy sent(&probe, &SerialLink::commandSent);
    ASSERT_TRUE(probe.sendCommand("S0\r", true));
    ASSERT_TRUE(sent.wait(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim.receivedCommands().size() > before; }, 5000));
    EXPECT_EQ(m_sim.receivedCommands().back(), "S0");
}

// Setup's search for the charger opens every port, the window's own among them: the window lets
// go of its port first, and the next command opens it again.
TEST_F(WindowChargerTest, TheSearchForTheChargerFindsTheWindowsPortFree) {
    m_window->onReadAllTriggered();
    ASSERT_TRUE(waitForCommand());
    ASSERT_TRUE(m_window->link().isOpen());
    m_window->onSettingsTriggered();
    auto *setup = m_window->findChild<SetupDialog *>();
    ASSERT_NE(setup, nullptr);
    emit setup->searchStarting();
    EXPECT_FALSE(m_window->link().isOpen());
    setup->reject();
    m_window->onReadAllTriggered();
    ASSERT_TRUE(waitForCommand());
    EXPECT_EQ(status(), "READ OK.");
}
