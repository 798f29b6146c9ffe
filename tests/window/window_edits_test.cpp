/*
 * Drives the real window with mouse and key events and checks how edits are marked, asked about,
 * undone and refused. SetUp() loads a full table from a file through Ctrl+L, so the loaded values
 * are the reference that later edits are marked against. Tests then change cells or calibration
 * fields and compare marks, tool tips, title and text. The derived fixture starts a command that
 * could lose edits, looks for the question box, and waits for the effect that proves the command
 * ran. Its tests rebuild the window for each command, because a command that goes ahead may have
 * closed it.
 */
#include "qt_printers.h"
#include "table/memory_grid.h"
#include "window/calibration_text_field.h"
#include "window/main_window.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// The path must match the one spelled out in both titles below, and it must not exist: the Read
// case relies on the port failing to open at once.
const PortSettings kNoPort{QStringLiteral("/nonexistent/velmora-edits-port"), 19200};
const QString kTitle = QStringLiteral("PIC Velmora Controller - /nonexistent/velmora-edits-port at "
                                      "19200 baud");
const QString kModifiedTitle =
    QStringLiteral("*PIC Velmora Controller - /nonexistent/velmora-edits-port at 19200 baud");

// The window with a full table loaded from a file, edited with real mouse and key events.
class WindowEditsTest : public window_test::WindowFixture {
protected:
    WindowEditsTest() : WindowFixture(kNoPort) {}
    void SetUp() override {
        // A failed ASSERT in the base SetUp() returns only from that function, so the check below
        // is what stops this one from using a window that was never made.
        WindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        QFile file(path("memories.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(window_test::twelveLineMemoryFile());
        // Closing flushes the bytes to disk before the window opens the same file.
        file.close();
        // The prompt's answer has to be in place before the key is sent, because the load asks for
        // the file name while handling it.
        m_prompts->openAnswer = path("memories.txt");
        QTest::keyClick(field("txtmAcalib"), Qt::Key_L, Qt::ControlModifier);
        // Memory 0 sits in row 1, so ten memories make eleven rows.
        ASSERT_EQ(grid().tableRows(), 11);
        // The load itself was recorded here. Cleared, a later entry can only come from a dialog
        // that the test caused.
        m_prompts->asked.clear();
    }
    // Fetched from m_window on each call, since tests that call TearDown() and SetUp() get a new
    // window and an old reference would dangle.
    MemoryGrid &grid() { return m_window->grid(); }
    CalibrationTextField *field(const char *name) {
        return m_window->findChild<CalibrationTextField *>(QLatin1String(name));
    }
    // Read from the QWindow, where Qt has already resolved the modified marker.
    // QWidget::windowTitle() would return the text as it was set, with any [*] placeholder still
    // in it.
    QString shownTitle() { return m_window->windowHandle()->title(); }
    // Null means that no such box exists, so a box that was answered must be destroyed and not
    // merely hidden for the tests to see it as gone.
    QMessageBox *question() { return m_window->findChild<QMessageBox *>("discardQuestion"); }

    void editCell(int row, int column, const QString &text) {
        window_test::editCell(grid(), row, column, text);
    }
    // Replaces a field's text with keys: End, Shift+Home, then the new text.
    void typeInto(QLineEdit *line, const QString &text) {
        // The click gives the field the focus. End and Shift+Home then select the whole text, and
        // the first typed character replaces it; an empty new text would leave the old one
        // standing.
        QTest::mouseClick(line, Qt::LeftButton);
        QTest::keyClick(line, Qt::Key_End);
        QTest::keyClick(line, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(line, text);
    }
};

} // namespace

// Follows one reference through its life: the load sets it, edits differ from it, a save moves it
// to the saved values, and typing the same values again matches it.
TEST_F(WindowEditsTest, TheTitleCarriesTheMarkerWhileEditsAreNeitherWrittenNorSaved) {
    EXPECT_TRUE(shownTitle().startsWith("PIC Velmora Controller"));
    EXPECT_FALSE(m_window->isWindowModified()); // what a load puts in is the reference
    EXPECT_EQ(shownTitle(), kTitle);

    editCell(3, 2, "999");
    EXPECT_EQ(grid().mark(3, 2), EditMark::Changed);
    EXPECT_TRUE(m_window->isWindowModified());
    EXPECT_EQ(shownTitle(), kModifiedTitle);

    CalibrationTextField *mA = field("txtmAcalib");
    typeInto(mA, "3.1");
    EXPECT_EQ(mA->text(), "3.1");
    EXPECT_EQ(mA->mark(), EditMark::Changed);
    EXPECT_EQ(mA->toolTip(), "Was: 2.5");
    // The expected colour is worked out from the parent's palette, because the field's own Base
    // colour is the one the mark has replaced.
    EXPECT_EQ(mA->palette().color(QPalette::Base),
              markBackground(EditMark::Changed, mA->parentWidget()->palette()));
    // The mark belongs to the one field edited, not to its neighbour.
    EXPECT_EQ(field("txtmVcalib")->mark(), EditMark::None);

    // Saving makes what was saved the reference.
    m_prompts->saveAnswer = path("saved.txt");
    QTest::keyClick(mA, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists(path("saved.txt")));
    EXPECT_FALSE(m_window->isWindowModified());
    EXPECT_EQ(shownTitle(), kTitle);
    EXPECT_EQ(grid().mark(3, 2), EditMark::None);
    EXPECT_EQ(mA->mark(), EditMark::None);
    EXPECT_TRUE(mA->toolTip().isEmpty());
    EXPECT_EQ(mA->palette().color(QPalette::Base),
              mA->parentWidget()->palette().color(QPalette::Base));

    // An edit and its undoing by hand leave no change behind.
    editCell(5, 3, "60");
    EXPECT_TRUE(m_window->isWindowModified());
    // 45 is the loaded value, so the window counts as unmodified again: the state comes from
    // comparing with the reference, not from a flag that any edit sets for good.
    editCell(5, 3, "45");
    EXPECT_FALSE(m_window->isWindowModified());
    // The save made 3.1 the reference, so 3.11 is a change and the Backspace below, which gives
    // 3.1 again, ends it. Against the loaded 2.5 the field would still be marked.
    typeInto(mA, "3.11");
    EXPECT_TRUE(m_window->isWindowModified());
    QTest::keyClick(mA, Qt::Key_Backspace);
    EXPECT_FALSE(m_window->isWindowModified());
}

// The reference may move only after the file has been written, so neither a dismissed dialog nor a
// failed write may clear the marks.
TEST_F(WindowEditsTest, ACancelledOrFailedSaveKeepsTheMarks) {
    editCell(1, 2, "1");
    m_prompts->saveAnswer.clear(); // the dialog is cancelled
    QTest::keyClick(field("txtmAcalib"), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(m_window->isWindowModified());
    // The folder does not exist, so this time a name is chosen but the file cannot be created.
    m_prompts->saveAnswer = path("no-such-folder/saved.txt");
    QTest::keyClick(field("txtmAcalib"), Qt::Key_S, Qt::ControlModifier);
    // The error box shows that the save was really tried; without this check a second cancelled
    // dialog would pass the lines below just as well.
    ASSERT_NE(m_window->findChild<QMessageBox *>("errorMessage"), nullptr);
    EXPECT_TRUE(m_window->isWindowModified());
    EXPECT_EQ(grid().mark(1, 2), EditMark::Changed);
}

namespace {

// The four ways of losing edits, and how to tell that each went ahead.
enum class Loser { Read, Load, Exit, CloseBox };
// Pairs a command with the name that SCOPED_TRACE prints, so that a failure inside a loop tells
// which command it belongs to.
struct LoserCase {
    const char *name;
    Loser loser;
};
const LoserCase kLosers[] = {
    {"Read", Loser::Read},
    {"Load", Loser::Load},
    {"Exit", Loser::Exit},
    {"close box", Loser::CloseBox},
};

} // namespace

// Adds the steps of a lost-edits check: start() issues the command, question() finds the box, and
// either wentAhead() or expectKept() tells how it ended. Both outcomes are judged by the same
// signs, namely an error box, a recorded dialog or a hidden window.
class WindowEditsQuestionTest : public WindowEditsTest {
protected:
    // Must return while the question is still open, because callers look for the box right
    // afterwards. A question run in a nested event loop would hold the test here until somebody
    // answered it.
    void start(Loser loser) {
        switch (loser) {
        case Loser::Read:
            QTest::keyClick(grid().viewport(), Qt::Key_R, Qt::ControlModifier);
            break;
        case Loser::Load:
            QTest::keyClick(grid().viewport(), Qt::Key_L, Qt::ControlModifier);
            break;
        case Loser::Exit:
            QTest::keyClick(grid().viewport(), Qt::Key_X, Qt::ControlModifier);
            break;
        case Loser::CloseBox:
            // What the window manager sends for the close box.
            m_window->windowHandle()->close();
            break;
        }
    }
    // Whether the command went ahead, once its queued start has run.
    bool wentAhead(Loser loser) {
        // Each command has its own visible effect, polled for up to two seconds while events run.
        // The effect must be absent beforehand, or the wait succeeds at once and proves nothing.
        switch (loser) {
        case Loser::Read:
            // The missing port stops the read at once and reports it.
            return QTest::qWaitFor(
                [&] { return m_window->findChild<QMessageBox *>("errorMessage") != nullptr; },
                2000);
        case Loser::Load:
            // Any recorded dialog counts, so entries from an earlier load or save have to be
            // cleared before the command starts.
            return QTest::qWaitFor([&] { return !m_prompts->asked.isEmpty(); }, 2000);
        case Loser::Exit:
        case Loser::CloseBox:
            return QTest::qWaitFor([&] { return !m_window->isVisible(); }, 2000);
        }
        // No enumerator gets here; the line gives the function a result on the path after the
        // switch.
        return false;
    }
    // Nothing went ahead and the edit is still there.
    void expectKept() {
        QTest::qWait(50); // room for a wrongly queued start
        EXPECT_EQ(question(), nullptr);
        EXPECT_TRUE(m_window->isVisible());
        EXPECT_TRUE(m_prompts->asked.isEmpty());
        EXPECT_EQ(m_window->findChild<QMessageBox *>("errorMessage"), nullptr);
        // Callers must have put 77 into this cell first; the loaded value is 900.
        EXPECT_EQ(grid().cellText(4, 5), "77");
        EXPECT_TRUE(m_window->isWindowModified());
        // The offscreen platform has no window manager to hand the focus back to the window
        // once the question's own window has gone.
        m_window->windowHandle()->requestActivate();
        // Qt matches window shortcuts only while their window is active, so the next start()
        // depends on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }
};

// For each command, refuses twice and then agrees. The second and third question also prove that
// the refusals before them kept the edit, since without an edit no question would come.
TEST_F(WindowEditsQuestionTest, EditsAreLostOnlyWhenTheUserSaysSoAndTheDefaultKeepsThem) {
    for (const LoserCase &c : kLosers) {
        SCOPED_TRACE(c.name);
        // Run by hand to get a fresh window within one test: the case before may have closed it or
        // left an error box open. The framework's own TearDown() then deals with the last window.
        TearDown();
        SetUp();
        editCell(4, 5, "77");
        ASSERT_TRUE(m_window->isWindowModified());

        // Enter takes the default button, Escape the escape button: both keep the edits.
        for (Qt::Key answer : {Qt::Key_Return, Qt::Key_Escape}) {
            start(c.loser);
            QMessageBox *box = question();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isVisible());
            EXPECT_EQ(box->windowModality(), Qt::WindowModal);
            EXPECT_TRUE(box->text().contains("neither written to the charger nor saved"));
            auto *keep = box->findChild<QPushButton *>("keepButton");
            ASSERT_NE(keep, nullptr);
            // Return presses the default button, so this is what makes an unthinking Enter keep
            // the edits.
            EXPECT_EQ(box->defaultButton(), keep);
            EXPECT_EQ(keep->text(), "&Keep changes");
            QTest::keyClick(box, answer);
            expectKept();
        }

        start(c.loser);
        ASSERT_NE(question(), nullptr);
        // Looked up from a new question() call, since the boxes answered in the loop above are
        // gone.
        auto *discard = question()->findChild<QPushButton *>("discardButton");
        ASSERT_NE(discard, nullptr);
        QTest::mouseClick(discard, Qt::LeftButton);
        EXPECT_TRUE(wentAhead(c.loser));
        // Only Load can show new contents here: the read fails at the missing port, and the other
        // two commands hide the window.
        if (c.loser == Loser::Load) {
            EXPECT_EQ(grid().cellText(4, 5), "900"); // the file's value again
            EXPECT_FALSE(m_window->isWindowModified());
        }
    }
}

// The edit is made and then saved, so the test covers a window that had changes at some time and
// not just one never touched.
TEST_F(WindowEditsQuestionTest, WithoutEditsNothingIsAsked) {
    for (const LoserCase &c : kLosers) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // An edit that was saved is no longer at risk.
        editCell(4, 5, "77");
        m_prompts->saveAnswer = path("saved.txt");
        QTest::keyClick(grid().viewport(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_FALSE(m_window->isWindowModified());
        // The save recorded its own dialog. Left in place, it would make wentAhead() true for Load
        // before anything had run.
        m_prompts->asked.clear();

        start(c.loser);
        EXPECT_EQ(question(), nullptr);
        EXPECT_TRUE(wentAhead(c.loser));
    }
}

// Text typed into the editor but not entered is no change to the table. Read and Load leave the
// editor and its text alone, so they need no question, while Exit and the close box would take the
// text with them.
TEST_F(WindowEditsQuestionTest, AValueLeftInTheOpenCellEditorIsAnEditOnlyLeavingTheWindowLoses) {
    for (const LoserCase &c : kLosers) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        grid().setCurrentTableCell(4, 5);
        grid().setFocus();
        // Return on the grid opens the editor over the current cell.
        QTest::keyClick(&grid(), Qt::Key_Return);
        auto *editor = m_window->findChild<QLineEdit *>("txtVal");
        ASSERT_TRUE(editor->isVisible());
        editor->selectAll();
        QTest::keyClicks(editor, "77");
        // The cell still holds 900 while the editor holds 77, which is the uncommitted state under
        // test.
        ASSERT_EQ(grid().cellText(4, 5), "900");

        start(c.loser);
        if (c.loser == Loser::Read || c.loser == Loser::Load) {
            // The editor stays open over the refilled table: its text is not lost.
            EXPECT_EQ(question(), nullptr);
            EXPECT_TRUE(wentAhead(c.loser));
            EXPECT_EQ(editor->text(), "77");
            // Nothing more to check for Read and Load; the next case starts with a new window.
            continue;
        }
        QMessageBox *box = question();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(),
                  "The cell editor holds \"77\", which was not entered into the table.");
        // Singular for the editor's text alone; with a committed edit as well, the wording further
        // down becomes "them".
        EXPECT_EQ(box->informativeText(), "Exiting loses it.");
        QTest::keyClick(box, Qt::Key_Escape);
        // Gives a wrongly queued close time to run. expectKept() does not fit here, as it wants 77
        // in the table and the cell still holds 900.
        QTest::qWait(50);
        EXPECT_EQ(question(), nullptr);
        EXPECT_TRUE(m_window->isVisible());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->text(), "77");
        m_window->windowHandle()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));

        // With a committed edit as well, the question names both.
        editCell(6, 5, "5");
        // Opens the editor on another cell than the committed edit in row 6, so that the pending
        // 78 and the entered 5 are two separate losses.
        grid().setCurrentTableCell(4, 5);
        QTest::keyClick(&grid(), Qt::Key_Return);
        editor->selectAll();
        QTest::keyClicks(editor, "78");
        start(c.loser);
        box = question();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().contains("neither written to the charger nor saved"));
        EXPECT_TRUE(box->text().contains("The cell editor holds \"78\""));
        EXPECT_EQ(box->informativeText(), "Exiting loses them.");
        auto *discard = box->findChild<QPushButton *>("discardButton");
        ASSERT_NE(discard, nullptr);
        QTest::mouseClick(discard, Qt::LeftButton);
        EXPECT_TRUE(wentAhead(c.loser));
    }
}

// An open editor counts as an edit by its text and not by its being open or having been typed in.
TEST_F(WindowEditsQuestionTest, AnOpenCellEditorWithNothingTypedIsNoEdit) {
    for (const LoserCase &c : kLosers) {
        // Read and Load go ahead even with changed text in the editor, so they could not show a
        // difference here.
        if (c.loser != Loser::Exit && c.loser != Loser::CloseBox)
            continue;
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        grid().setCurrentTableCell(4, 5);
        grid().setFocus();
        QTest::keyClick(&grid(), Qt::Key_Return);
        auto *editor = m_window->findChild<QLineEdit *>("txtVal");
        ASSERT_TRUE(editor->isVisible());
        // Typed and taken back: what the editor holds is the cell's own text again.
        QTest::keyClicks(editor, "1");
        QTest::keyClick(editor, Qt::Key_Backspace);
        // 900 became 9001 and then 900 again. Had the editor opened with its text selected, the 1
        // would have replaced it and Backspace would have left nothing.
        ASSERT_EQ(editor->text(), "900");
        start(c.loser);
        EXPECT_EQ(question(), nullptr);
        EXPECT_TRUE(wentAhead(c.loser));
    }
}

// Each walk goes on from the widget where the one before stopped, so the order of the blocks
// matters.
TEST_F(WindowEditsTest, TabMovesThroughEveryControlInOrderWithAFullTable) {
    ASSERT_EQ(grid().tableRows(), 11);
    // Notes the focused widget before pressing Tab, so the first name is the starting point and
    // the last press leads to a widget not in the list. Six steps from txtmAcalib end on fgMem,
    // where the Shift walk begins.
    auto walk = [&](Qt::KeyboardModifiers modifiers, int steps) {
        QStringList order;
        for (int i = 0; i < steps; ++i) {
            order << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        }
        return order;
    };
    field("txtmAcalib")->setFocus();
    grid().setCurrentTableCell(3, 2);
    EXPECT_EQ(walk(Qt::NoModifier, 6), (QStringList{"txtmAcalib", "txtmVcalib", "fgMem", "txtLog",
                                                    "txtmAcalib", "txtmVcalib"}));
    // The grid's current cell is where Tab found it.
    EXPECT_EQ(grid().currentTableRow(), 3);
    // Model columns count from 0 and table columns from 1, so table column 2 is index 1 here. Rows
    // need no such shift.
    EXPECT_EQ(grid().currentIndex().column(), 1);
    EXPECT_EQ(walk(Qt::ShiftModifier, 5),
              (QStringList{"fgMem", "txtmVcalib", "txtmAcalib", "txtLog", "fgMem"}));

    // The open cell editor has its place between the fields and the grid.
    QTest::keyClick(&grid(), Qt::Key_Return);
    // The editor has taken the focus on opening, which is why the next walk starts at txtVal.
    ASSERT_TRUE(m_window->findChild<QWidget *>("txtVal")->isVisible());
    EXPECT_EQ(walk(Qt::NoModifier, 5),
              (QStringList{"txtVal", "fgMem", "txtLog", "txtmAcalib", "txtmVcalib"}));

    // In the log Tab moves on and types nothing.
    auto *log = m_window->findChild<QPlainTextEdit *>("txtLog");
    log->setFocus();
    QTest::keyClick(log, Qt::Key_Tab);
    EXPECT_FALSE(log->toPlainText().contains('\t'));
    EXPECT_EQ(QApplication::focusWidget(), field("txtmAcalib"));

    // The arrow keys move within the grid and keep the focus there.
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_Down);
    QTest::keyClick(&grid(), Qt::Key_Right);
    // One step each from table row 3 and column index 1.
    EXPECT_EQ(grid().currentTableRow(), 4);
    EXPECT_EQ(grid().currentIndex().column(), 2);
    EXPECT_EQ(QApplication::focusWidget(), &grid());
}

// A Qt item view by default treats typed characters as a search and moves the current cell to the
// next item that starts with them. Here 8 would match the 802 one row below, and a command for the
// current row would then act on another memory.
TEST_F(WindowEditsTest, ADigitTypedOnTheGridLeavesTheRowThatCtrlWWrites) {
    grid().setCurrentTableCell(2, 2); // "801"
    grid().setFocus();
    QTest::keyClicks(&grid(), "8");
    QTest::keyClicks(&grid(), "9");
    EXPECT_EQ(grid().currentTableRow(), 2);
    EXPECT_EQ(grid().currentIndex().column(), 1);
    // The digits did not overwrite the cell either.
    EXPECT_EQ(grid().cellText(2, 2), "801");
}

TEST_F(WindowEditsTest, UndoAfterACommitRestoresTheCellAndItsMarkAndRedoDoesItAgain) {
    editCell(3, 2, "999");
    editCell(5, 4, "7");
    ASSERT_EQ(grid().mark(3, 2), EditMark::Changed);
    // Moves away from both edited cells, so that the current cell found after the undo can only
    // have been set by the undo.
    grid().setCurrentTableCell(1, 1);
    grid().setFocus();

    // Ctrl+Z on the grid: the last edit first, and its cell becomes current.
    QTest::keyClick(&grid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(grid().cellText(5, 4), "5");
    EXPECT_EQ(grid().mark(5, 4), EditMark::None);
    EXPECT_EQ(grid().currentTableRow(), 5);
    // Converts the model's column to the table's: index 3 is column 4.
    EXPECT_EQ(grid().currentIndex().column() + 1, 4);
    QTest::keyClick(&grid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(grid().cellText(3, 2), "802");
    EXPECT_EQ(grid().mark(3, 2), EditMark::None);
    EXPECT_FALSE(m_window->isWindowModified());

    // Redo runs the other way: the edit undone last, in row 3, comes back first, and the one in
    // row 5 stays undone.
    QTest::keyClick(&grid(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(grid().cellText(3, 2), "999");
    EXPECT_EQ(grid().mark(3, 2), EditMark::Changed);
    EXPECT_TRUE(m_window->isWindowModified());
}

// A QLineEdit normally keeps its own undo history and takes Ctrl+Z for itself. Here the key has to
// reach the window's history, which holds cell edits and field edits in one order.
TEST_F(WindowEditsTest, TypingInACalibrationFieldIsOneStepUndoneByTheWindowNotTheField) {
    CalibrationTextField *mA = field("txtmAcalib");
    editCell(2, 2, "111");
    typeInto(mA, "3.75");
    ASSERT_EQ(mA->text(), "3.75");
    // In the field itself Ctrl+Z undoes the whole run of typing, not one character.
    QTest::keyClick(mA, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(mA->text(), "2.5");
    EXPECT_EQ(mA->mark(), EditMark::None);
    // The next step back is the cell edit before it.
    QTest::keyClick(mA, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(grid().cellText(2, 2), "801");
    // The first redo brings back 111 in the cell, the second 3.75 in the field, in the order they
    // were made.
    QTest::keyClick(mA, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(mA, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(mA->text(), "3.75");
    EXPECT_EQ(grid().cellText(2, 2), "111");
}

// While the editor is open, both histories could answer the same keys. The window's is given
// something to undo and something to redo, so that a key slipping through would show in a cell or
// in mA.
TEST_F(WindowEditsTest, InTheOpenCellEditorUndoAndRedoKeysActOnItsOwnTypingOnly) {
    editCell(2, 2, "111");
    // A calibration edit, undone by the window: redoing it from the editor would silently put
    // 2.7 back into mA/AD.
    CalibrationTextField *mA = field("txtmAcalib");
    typeInto(mA, "2.7");
    QTest::keyClick(mA, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(mA->text(), "2.5");

    grid().setCurrentTableCell(4, 3);
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_Return);
    auto *editor = m_window->findChild<QLineEdit *>("txtVal");
    ASSERT_TRUE(editor->isVisible());
    ASSERT_EQ(editor->text(), "45");
    // With nothing of its own to redo, the editor still keeps the key from the window.
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(mA->text(), "2.5");
    EXPECT_EQ(editor->text(), "45");

    QTest::keyClicks(editor, "9");
    // Removes the editor's 9. Had the window taken the key, the cell edit made at the start would
    // have gone back to 801.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "45");
    EXPECT_EQ(grid().cellText(2, 2), "111"); // the window's history is untouched

    struct RedoKey {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const RedoKey &redo :
         {RedoKey{"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier},
          RedoKey{"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}}) {
        SCOPED_TRACE(redo.name);
        // In the first pass the editor is already at 45 and has nothing left to undo; in the
        // second this takes back the 459 that the first redo key produced.
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(editor->text(), "45");
        QTest::keyClick(editor, redo.key, redo.modifiers);
        EXPECT_EQ(editor->text(), "459");
        // A redo that reached the window would show 2.7 here.
        EXPECT_EQ(mA->text(), "2.5");
        EXPECT_EQ(mA->mark(), EditMark::None);
        EXPECT_EQ(grid().cellText(4, 3), "45"); // typed, not yet entered
        EXPECT_TRUE(editor->isVisible());
    }
}

// Putting a cell back is a step in the undo history like any edit, and the action is enabled only
// while the current cell differs from its reference.
TEST_F(WindowEditsTest, PutBackReturnsOneCellToItsReferenceAndCanBeUndone) {
    editCell(4, 5, "1");
    editCell(6, 5, "2");
    auto *putBack = m_window->findChild<QAction *>("mnu_put_back");
    ASSERT_NE(putBack, nullptr);
    grid().setCurrentTableCell(1, 5);
    EXPECT_FALSE(putBack->isEnabled()); // an unchanged cell
    grid().setCurrentTableCell(4, 5);
    // An assertion, because trigger() does nothing on a disabled action and the checks below would
    // then fail for a misleading reason.
    ASSERT_TRUE(putBack->isEnabled());
    putBack->trigger();
    EXPECT_EQ(grid().cellText(4, 5), "900");
    EXPECT_EQ(grid().mark(4, 5), EditMark::None);
    EXPECT_EQ(grid().cellText(6, 5), "2"); // only the one cell
    EXPECT_FALSE(putBack->isEnabled());
    // Undoes the putting back and not the edit before it, so the cell shows 1 again.
    QTest::keyClick(&grid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(grid().cellText(4, 5), "1");
}

TEST_F(WindowEditsTest, APastedLineBreakOrTabIsRefusedWithAMarkAndATip) {
    grid().setCurrentTableCell(3, 2);
    QTest::keyClick(&grid(), Qt::Key_Return);
    auto *editor = m_window->findChild<QLineEdit *>("txtVal");
    CalibrationTextField *mV = field("txtmVcalib");
    // Newline, carriage return, tab and the Unicode line separator U+2028, placed within or at the
    // end of a number.
    for (const char *pasted : {"1500\n2000", "1500\r", "15\t00", "1500\u2028"}) {
        // The cast gives both entries the same type, without which the loop could not deduce its
        // list from the braces.
        for (QLineEdit *line : {editor, static_cast<QLineEdit *>(mV)}) {
            SCOPED_TRACE(line->objectName().toStdString() + " " + pasted);
            // Taken afresh in each pass, since the pass before typed a 1 into the same field.
            const QString before = line->text();
            QApplication::clipboard()->setText(QString::fromUtf8(pasted));
            line->setFocus();
            // With everything selected, an accepted paste would replace the whole text. Finding
            // the old text afterwards means that the paste was refused entirely and not cut down
            // to 1500.
            line->selectAll();
            line->paste();
            EXPECT_EQ(line->text(), before);
            EXPECT_TRUE(line->toolTip().contains("line break")) << line->toolTip().toStdString();
            EXPECT_EQ(line->palette().color(QPalette::Base),
                      markBackground(EditMark::Problem, line->parentWidget()->palette()));
            // The next change takes the mark away.
            QTest::keyClick(line, Qt::Key_End);
            // End has dropped the selection, so the 1 is added to the text and does not replace
            // it.
            QTest::keyClicks(line, "1");
            EXPECT_FALSE(line->toolTip().contains("line break"));
        }
    }
    // A plain paste still works.
    QApplication::clipboard()->setText("1750");
    editor->selectAll();
    editor->paste();
    QTest::keyClick(editor, Qt::Key_Return);
    // Also shows that the editor still belonged to this cell after the focus had moved to the
    // calibration field and back.
    EXPECT_EQ(grid().cellText(3, 2), "1750");
}
