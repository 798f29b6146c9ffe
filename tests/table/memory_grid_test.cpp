/*
 * Drives a MemoryGrid and its CellEditor with mouse and key events and checks cell texts, marks,
 * tips and drawn pixels. Each test gets a fresh fixture without memories; most call fill() and
 * then act through edit(), click() or the model. Tests name cells in table coordinates, where row
 * 0 and column 0 are headings, while the Qt model starts at the first value cell, so the helpers
 * subtract one from both. Marks come from comparing a cell with the reference its memory keeps,
 * and a problem set on a place ranks above a change.
 */
#include "qt_printers.h"
#include "table/cell_editor.h"
#include "table/memory_grid.h"
#include "table/memory_table_model.h"
#include "table_cells.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// The grid and its editor in a frame, as the window holds them.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame.resize(337, 249);
        m_grid = new MemoryGrid(m_model, &m_frame);
        m_grid->setGeometry(8, 16, 321, 225);
        m_editor = new CellEditor(*m_grid, &m_frame);
        m_frame.show();
        QApplication::setActiveWindow(&m_frame);
        // hasFocus() is true only in an active window, so the focus checks need this; a failure
        // here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_frame));
    }

    // Memory m gets a current of 500 + m, so table row 2 holds 501 and row 10 holds 509; the
    // columns after it are alike in every row. It appends, so a test that fills again cuts the
    // memories to 0 first.
    void fill() {
        for (int m = 0; m < 10; ++m)
            table_cells::addMemory(
                m_grid->memories(),
                QStringLiteral("%1\tNiMh\t%2\t45\t5\t900\t42").arg(m).arg(500 + m));
    }
    QPoint cellCentre(int row, int column) const {
        // Works for value cells only: row 0 or column 0 would ask for index -1, which is invalid
        // and has no rectangle.
        return m_grid->visualRect(m_grid->model()->index(row - 1, column - 1)).center();
    }
    void doubleClick(int row, int column) {
        QTest::mouseDClick(m_grid->viewport(), Qt::LeftButton, {}, cellCentre(row, column));
    }
    void click(int row, int column) {
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cellCentre(row, column));
    }
    // Edits a cell as the user does: double click, type over the text, Enter.
    void edit(int row, int column, const QString &text) {
        doubleClick(row, column);
        m_editor->selectAll();
        // keyClicks() sends nothing for an empty text, so the selected old text needs a key of its
        // own to go away.
        if (text.isEmpty())
            QTest::keyClick(m_editor, Qt::Key_Delete);
        QTest::keyClicks(m_editor, text);
        QTest::keyClick(m_editor, Qt::Key_Return);
    }
    // The tip the grid shows when the pointer rests on a cell.
    QString tipAt(int row, int column) {
        QToolTip::hideText(); // a tip fades out rather than vanishing at once
        // A tip still fading from the last call would otherwise pass for this cell's, also where
        // the cell has none.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        const QPoint pos = cellCentre(row, column);
        // Sent straight to the viewport, the event spares the test the delay of a resting pointer.
        QHelpEvent help(QEvent::ToolTip, pos, m_grid->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(m_grid->viewport(), &help);
        // An empty result means that no tip was shown.
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
    // The colour drawn in a cell's corner, clear of its text and the focus frame.
    QColor drawnBackground(int row, int column) {
        // Column widths follow the font, so the cell may lie beyond the viewport's edge.
        m_grid->scrollTo(m_grid->model()->index(row - 1, column - 1));
        const QRect cell = m_grid->visualRect(m_grid->model()->index(row - 1, column - 1));
        // grab() paints the viewport afresh, so the pixel shows the present state without waiting
        // for a paint event.
        const QImage image = m_grid->viewport()->grab().toImage();
        return image.pixelColor(cell.right() - 3, cell.bottom() - 3);
    }

    // Declared before the frame and so destroyed after it: the grid and the editor, the frame's
    // children, are gone before the model they use.
    MemoryTableModel m_model;
    QWidget m_frame;
    MemoryGrid *m_grid = nullptr;
    CellEditor *m_editor = nullptr;
};

} // namespace

TEST_F(GridTest, StartsWithTheHeadingsAndKeepsItsShapeThroughRowOperations) {
    // The heading row counts as a table row, so an empty table has 1 row and ten memories make 11.
    ASSERT_EQ(m_grid->tableRows(), 1);
    const QStringList headings{"#",         "Type   ",  "Current (mA)", "Temp (C)",
                               "Drop (mV)", "Time (s)", "LiIon"};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(m_grid->cellText(0, c), headings[c]);

    // The "#" cell shows the memory's own number, here 3, although it stands in table row 1.
    table_cells::addMemory(m_grid->memories(), "3\tNiMh");
    ASSERT_EQ(m_grid->tableRows(), 2);
    EXPECT_EQ(m_grid->cellText(1, 0), "3");
    EXPECT_EQ(m_grid->cellText(1, 1), "NiMh");
    for (int c = 2; c < 7; ++c)
        EXPECT_TRUE(m_grid->cellText(1, c).isEmpty()) << c;

    m_grid->memories().setMemoryCount(0);
    fill();
    ASSERT_EQ(m_grid->tableRows(), 11);
    for (int r = 1; r <= 10; ++r)
        EXPECT_EQ(m_grid->cellText(r, 0), QString::number(r - 1)); // call order
    EXPECT_EQ(m_grid->cellText(10, 2), "509");
    EXPECT_EQ(m_grid->cellText(10, 6), "42");

    m_grid->memories().setMemoryCount(0);
    EXPECT_EQ(m_grid->tableRows(), 1);
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(m_grid->cellText(0, c), headings[c]);
}

TEST_F(GridTest, ColumnsFollowTheirHeadingsAndCannotBeResized) {
    const QFontMetrics metrics(m_grid->font());
    QHeaderView *top = m_grid->horizontalHeader();
    // "Type   " keeps its blanks, so it is wider than "Type" alone.
    EXPECT_GT(top->sectionSize(0), metrics.horizontalAdvance("Type"));
    // Header sections count from 0 at table column 1, so section 1 is table column 2.
    EXPECT_GT(top->sectionSize(1), top->sectionSize(0)); // "Current (mA)"
    EXPECT_GE(top->sectionSize(1), metrics.horizontalAdvance("Current (mA)"));
    for (int c = 0; c < m_grid->model()->columnCount(); ++c)
        EXPECT_EQ(top->sectionResizeMode(c), QHeaderView::Fixed);
    EXPECT_EQ(m_grid->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
}

TEST_F(GridTest, AColumnNarrowerThanItsValuesIsWidenedToShowThemWhole) {
    // Values as wide as each column is meant to hold; Qt's own measure of the width each needs.
    table_cells::addMemory(m_grid->memories(), "0\tLiIon\t4200\t4500\t8000\t9999\t4200");
    table_cells::addMemory(m_grid->memories(), "1\tNiMh\t2000\t45\t5\t3600\t8888");
    QHeaderView *top = m_grid->horizontalHeader();
    for (int c = 0; c < m_grid->model()->columnCount(); ++c) {
        SCOPED_TRACE(c);
        // QTableView makes sizeHintForColumn() protected while its base class has it public, hence
        // the cast; the call is virtual and still reaches the grid's own version.
        EXPECT_GE(top->sectionSize(c),
                  static_cast<QAbstractItemView *>(m_grid)->sizeHintForColumn(c));
    }
    // Drawn: the LiIon cell shows its four digits, not "4…".
    const QModelIndex liIon = m_grid->model()->index(0, 5);
    QStyleOptionViewItem option;
    option.initFrom(m_grid);
    option.font = m_grid->font();
    option.rect = m_grid->visualRect(liIon);
    option.widget = m_grid;
    QStyledItemDelegate measure;
    // While grid lines are shown, a cell's rectangle is one pixel narrower than its section, which
    // the + 1 allows for.
    EXPECT_LE(measure.sizeHint(option, liIon).width(), option.rect.width() + 1);

    // The headings wider than their values keep the width their heading gives them.
    const QFontMetrics metrics(m_grid->font());
    // The upper bound shows that widening is not applied to all columns: 4200 and 4500 are shorter
    // than their headings, so only the heading and less than 20 pixels of margin may count.
    EXPECT_LT(top->sectionSize(1), metrics.horizontalAdvance("Current (mA)") + 20);
    EXPECT_LT(top->sectionSize(2), metrics.horizontalAdvance("Temp (C)") + 20);
}

TEST_F(GridTest, TheGridFontIsAScalableFaceAndRowsAndHeadingsFitItsLines) {
    // Qt's offscreen platform on Windows has no font database: there is no face to judge.
    if (QFontDatabase::families().isEmpty())
        GTEST_SKIP() << "no fonts installed for this platform";
    // QFontInfo tells the font really in use, which can differ from the family the grid's font
    // asks for.
    const QFontInfo shown(m_grid->font());
    EXPECT_TRUE(QFontDatabase::isSmoothlyScalable(shown.family())) << shown.family().toStdString();
    const QFontMetrics metrics(m_grid->font());
    EXPECT_TRUE(metrics.inFont(QLatin1Char('I')));
    EXPECT_GE(m_grid->horizontalHeader()->height(), metrics.height() + 2);
    fill();
    EXPECT_GE(m_grid->verticalHeader()->sectionSize(0), metrics.height() + 2);
    EXPECT_GE(m_grid->rowHeight(9), metrics.height() + 2);
}

// The "#" heading of the row a command works on is highlighted; a memory with a problem is
// tinted there too, and the highlight wins while both hold.
TEST_F(GridTest, TheBusyRowAndAProblemShowInTheRowHeadings) {
    fill();
    auto headingColour = [this](int row) {
        QHeaderView *left = m_grid->verticalHeader();
        const QImage image = left->grab().toImage();
        const int y = left->sectionViewportPosition(row - 1) + left->sectionSize(row - 1) / 2;
        // drawnAs() samples the same spot, 2 pixels in at half height, so the two colours compare
        // even if the style shades a heading.
        return image.pixelColor(2, y);
    };
    // What the style draws for a heading of that colour, at the same spot.
    auto drawnAs = [this](const QBrush &colour) {
        QHeaderView *left = m_grid->verticalHeader();
        QStyleOptionHeader option;
        option.initFrom(left);
        option.rect = QRect(0, 0, left->width(), left->sectionSize(0));
        option.orientation = Qt::Vertical;
        // Both roles get the colour, so the result does not depend on which one the style fills a
        // heading with.
        option.palette.setBrush(QPalette::Button, colour);
        option.palette.setBrush(QPalette::Window, colour);
        QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        // CE_HeaderSection draws the heading's background without its label, so no text can reach
        // the sampled pixel.
        left->style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, left);
        painter.end();
        return image.pixelColor(2, option.rect.height() / 2);
    };
    const QColor busy = drawnAs(m_grid->palette().highlight());
    const QColor problem = drawnAs(markBackground(EditMark::Problem, m_grid->palette()));
    const QColor plain = headingColour(2);
    // If the style ignored the colour, all three would be equal and the checks below would prove
    // nothing.
    ASSERT_NE(busy, plain);
    ASSERT_NE(problem, plain);
    // The busy row is a table row, so 3 is memory 2, and 0 further down means none; markProblem()
    // takes places that count memories from 0.
    m_grid->setBusyRow(3);
    EXPECT_EQ(headingColour(3), busy);
    EXPECT_EQ(headingColour(2), plain);
    m_model.markProblem(Place::memory(4), "no reply");
    EXPECT_EQ(headingColour(5), problem);
    // This is the busy row's memory: the highlight hides the problem until the row is no longer
    // busy, and then the problem shows.
    m_model.markProblem(Place::memory(2), "no reply");
    EXPECT_EQ(headingColour(3), busy);
    m_grid->setBusyRow(0);
    EXPECT_EQ(m_grid->busyRow(), 0);
    EXPECT_EQ(headingColour(3), problem);
    EXPECT_EQ(headingColour(4), plain);
}

// The first memory a read or a load brings makes a cell current, so the editor has one to open
// over; cutting the memories leaves none.
TEST_F(GridTest, MemoriesComingInMakeTheFirstCellCurrent) {
    EXPECT_FALSE(m_grid->hasCurrentCell());
    // The second memory has only its number; its other cells stay empty.
    m_model.setMemories({table_cells::memoryOf("0\tNiMh\t500"), table_cells::memoryOf("1")});
    ASSERT_TRUE(m_grid->hasCurrentCell());
    EXPECT_EQ(m_grid->currentTableRow(), 1);
    EXPECT_EQ(m_grid->currentTableColumn(), 1);
    EXPECT_EQ(m_grid->currentText(), "NiMh");
    m_model.setMemoryCount(0);
    EXPECT_FALSE(m_grid->hasCurrentCell());
    // Table row 0 stands for "no current cell", which cannot be confused with a memory, as these
    // start at row 1.
    EXPECT_EQ(m_grid->currentTableRow(), 0);
    // A single appended memory makes the first cell current just as a whole new set does.
    table_cells::addMemory(m_model, "5\tLiIon");
    EXPECT_EQ(m_grid->currentText(), "LiIon");
}

TEST_F(GridTest, CurrentCellIsNeverInTheHeadings) {
    fill();
    m_grid->setCurrentTableCell(1, 1);
    m_grid->setFocus();
    // The headings are not items of the model, so from the first value cell there is nothing above
    // or to the left to move to.
    QTest::keyClick(m_grid, Qt::Key_Up);
    QTest::keyClick(m_grid, Qt::Key_Left);
    EXPECT_EQ(m_grid->currentTableRow(), 1);
    EXPECT_EQ(m_grid->currentIndex().column(), 0); // table column 1
    QTest::keyClick(m_grid, Qt::Key_Down);
    EXPECT_EQ(m_grid->currentTableRow(), 2);
}

TEST_F(GridTest, SettingTheCurrentTextChangesThatCellAloneInASelection) {
    fill();
    m_grid->setCurrentTableCell(2, 2);
    // Covers table rows and columns 1 to 4. Selecting this way leaves the current cell at (2, 2),
    // and that one alone may take the text.
    m_grid->selectionModel()->select(QItemSelection(m_model.index(0, 0), m_model.index(3, 3)),
                                     QItemSelectionModel::Select);
    m_grid->setCurrentText("777");
    EXPECT_EQ(m_grid->cellText(2, 2), "777");
    EXPECT_EQ(m_grid->cellText(1, 2), "500");
    EXPECT_EQ(m_grid->cellText(3, 3), "45");
}

TEST_F(GridTest, DoubleClickOpensTheEditorOverTheCellAndEnterCommits) {
    fill();
    doubleClick(1, 2); // "Current (mA)" of memory 0 holds 500
    ASSERT_TRUE(m_editor->isVisible());
    EXPECT_EQ(m_editor->text(), "500");
    EXPECT_TRUE(m_editor->hasFocus());
    const QRect cell = m_grid->visualRect(m_grid->model()->index(0, 1));
    // The editor is the grid's sibling in the frame, so its place is the sum of the grid's
    // position, the viewport's offset past the headings and the cell's position in the viewport.
    EXPECT_EQ(m_editor->x(), m_grid->x() + m_grid->viewport()->x() + cell.x());
    EXPECT_EQ(m_editor->y(), m_grid->y() + m_grid->viewport()->y() + cell.y());
    EXPECT_EQ(m_editor->width(), cell.width());

    m_editor->selectAll();
    QTest::keyClicks(m_editor, "700");
    QTest::keyClick(m_editor, Qt::Key_Return);
    EXPECT_EQ(m_grid->cellText(1, 2), "700");
    EXPECT_FALSE(m_editor->isVisible());
    EXPECT_TRUE(m_grid->hasFocus());
    // The Enter was consumed: it did not reopen the editor from the grid.
    QTest::qWait(10);
    EXPECT_FALSE(m_editor->isVisible());
}

TEST_F(GridTest, EnterOnTheGridOpensTheEditorWithAnyModifier) {
    fill();
    for (Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
          Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        // The round before left the editor open, and an open editor would let the visibility check
        // pass without the key doing anything.
        m_editor->hide();
        m_grid->setCurrentTableCell(4, 3);
        m_grid->setFocus();
        QTest::keyClick(m_grid, Qt::Key_Return, modifiers);
        EXPECT_TRUE(m_editor->isVisible()) << int(modifiers);
        EXPECT_EQ(m_editor->text(), "45");
    }
}

TEST_F(GridTest, CommitGoesIntoTheCellClickedLast) {
    fill();
    doubleClick(1, 2);
    m_editor->setText("1234");
    // The click moves the current cell to (5, 4). Enter writes to the current cell, not to the one
    // the editor was opened over, so (1, 2) must keep its 500.
    click(5, 4); // the editor stays open and keeps its text
    EXPECT_TRUE(m_editor->isVisible());
    EXPECT_EQ(m_editor->text(), "1234");
    QTest::mouseClick(m_editor, Qt::LeftButton);
    QTest::keyClick(m_editor, Qt::Key_Return);
    EXPECT_EQ(m_grid->cellText(5, 4), "1234");
    EXPECT_EQ(m_grid->cellText(1, 2), "500");
}

TEST_F(GridTest, EscapeKeepsTheEditorOpenAndAnEmptyCommitEmptiesTheCell) {
    fill();
    doubleClick(3, 5);
    // Escape neither closes the editor nor writes to the cell.
    QTest::keyClick(m_editor, Qt::Key_Escape);
    EXPECT_TRUE(m_editor->isVisible());
    EXPECT_EQ(m_grid->cellText(3, 5), "900");
    m_editor->clear();
    // Key_Enter is the keypad's key; it commits as Key_Return does in the other tests.
    QTest::keyClick(m_editor, Qt::Key_Enter);
    EXPECT_TRUE(m_grid->cellText(3, 5).isEmpty());
    EXPECT_FALSE(m_editor->isVisible());
}

TEST_F(GridTest, TheEditorCommitsAnyTextUnchecked) {
    fill();
    doubleClick(2, 1);
    // The text goes into the cell whole, comma and blanks included, though it stands in the "Type"
    // column.
    m_editor->setText("Pb acid, 12 V");
    QTest::keyClick(m_editor, Qt::Key_Return);
    EXPECT_EQ(m_grid->cellText(2, 1), "Pb acid, 12 V");
}

TEST_F(GridTest, NothingOpensWithoutMemoryRows) {
    m_grid->setFocus();
    // Without memories there is no current cell, so Enter has nothing to open the editor over.
    QTest::keyClick(m_grid, Qt::Key_Return);
    EXPECT_FALSE(m_editor->isVisible());
}

TEST_F(GridTest, AnEditedCellIsDrawnAsChangedWithItsOldValueInTheTip) {
    fill();
    QSignalSpy marks(&m_model, &MemoryTableModel::marksChanged);
    EXPECT_FALSE(m_grid->memories().hasChanges()); // rows added by AddItem are their own reference
    // Table row 2 is memory 1, whose current was 500 + 1 = 501; this is the old value the tip
    // names below.
    edit(2, 2, "700");
    EXPECT_EQ(m_grid->cellText(2, 2), "700");
    EXPECT_EQ(m_grid->mark(2, 2), EditMark::Changed);
    EXPECT_EQ(m_grid->mark(2, 3), EditMark::None);
    EXPECT_EQ(m_grid->mark(1, 2), EditMark::None);
    EXPECT_TRUE(m_grid->memories().hasChanges());
    EXPECT_GE(marks.count(), 1);
    // The cell's own text comes first and the mark's tip on the next line; an unmarked cell shows
    // its text alone.
    EXPECT_EQ(tipAt(2, 2), "700\nWas: 501");
    EXPECT_EQ(tipAt(2, 3), "45");

    click(5, 5); // the edited cell is no longer selected, so its own background shows
    EXPECT_EQ(drawnBackground(2, 2), markBackground(EditMark::Changed, m_grid->palette()));
    EXPECT_EQ(drawnBackground(2, 3), m_grid->palette().color(QPalette::Base));

    // Typing the old value back is no change; committing the same text is none either.
    edit(2, 2, "501");
    // Marks follow from comparing the text with the reference, not from the fact of an edit, so
    // 501 clears the mark.
    EXPECT_EQ(m_grid->mark(2, 2), EditMark::None);
    EXPECT_FALSE(m_grid->memories().hasChanges());

    edit(3, 6, "");
    // The cell is empty now, so the tip has no line for its text.
    EXPECT_EQ(tipAt(3, 6), "Was: 42");
    edit(4, 1, "LiIon");
    // Place::memory(3) is table row 4: its present values become the reference and its mark goes,
    // while the change in row 3 stays. Without an argument the call does this for all memories.
    m_grid->memories().takeReference(Place::memory(3));
    EXPECT_EQ(m_grid->mark(4, 1), EditMark::None);
    EXPECT_EQ(m_grid->mark(3, 6), EditMark::Changed);
    m_grid->memories().takeReference();
    EXPECT_FALSE(m_grid->memories().hasChanges());
    // Empty and equal to its reference, the cell has nothing to tell, so no tip appears.
    EXPECT_EQ(tipAt(3, 6), "");
}

TEST_F(GridTest, ChangesGoWithTheirRows) {
    fill();
    edit(1, 2, "9");
    ASSERT_TRUE(m_grid->memories().hasChanges());
    // Made after the edit, so the count of 1 below is the signal of the cut alone.
    QSignalSpy marks(&m_model, &MemoryTableModel::marksChanged);
    m_grid->memories().setMemoryCount(0);
    EXPECT_EQ(marks.count(), 1);
    EXPECT_FALSE(m_grid->memories().hasChanges());
    fill();
    // The new rows are their own reference again; nothing of the old change sticks to the
    // position.
    EXPECT_EQ(m_grid->mark(1, 2), EditMark::None);
}

TEST_F(GridTest, ProblemsAreDrawnOverChangesUntilTheCellChanges) {
    fill();
    edit(2, 3, "x");
    // cell(2, 3) turns table coordinates into a place, the temperature of memory 1. The next call
    // names a whole memory, which marks all seven cells of table row 5, "#" included.
    m_grid->memories().markProblem(table_cells::cell(2, 3), "not a number");
    m_grid->memories().markProblem(Place::memory(4), "no reply");
    EXPECT_EQ(m_grid->mark(2, 3), EditMark::Problem);
    // The order is the cell's text, the problem, then the old value.
    EXPECT_EQ(tipAt(2, 3), "x\nnot a number\nWas: 45");
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(m_grid->mark(5, c), EditMark::Problem) << c;
    EXPECT_EQ(m_model.headerData(4, Qt::Vertical, Qt::ToolTipRole).toString(), "no reply");
    EXPECT_EQ(m_grid->mark(4, 3), EditMark::None);
    // Moves the selection away, whose colour would otherwise cover a cell's own background.
    click(1, 1);
    EXPECT_EQ(drawnBackground(5, 4), markBackground(EditMark::Problem, m_grid->palette()));

    // Committing the same text keeps the problem; another text clears that cell's alone.
    edit(5, 2, "504");
    // 504 is what fill() put there, so nothing changed. The 800 that follows lifts the memory's
    // problem from this cell only, and its neighbour keeps it.
    EXPECT_EQ(m_grid->mark(5, 2), EditMark::Problem);
    edit(5, 2, "800");
    EXPECT_EQ(m_grid->mark(5, 2), EditMark::Changed);
    EXPECT_EQ(m_grid->mark(5, 3), EditMark::Problem);
    edit(2, 3, "y");
    // The new text ends the problem but still differs from the reference 45, so the change shows
    // again.
    EXPECT_EQ(m_grid->mark(2, 3), EditMark::Changed);

    // A new read or load starts without the old rows' problems.
    m_grid->memories().markProblem(Place::memory(2), "belongs to memory 3");
    m_grid->memories().setMemoryCount(0);
    fill();
    // Table row 3 is memory 2, marked just before the cut; the new memory in its place starts
    // without the problem.
    EXPECT_EQ(m_grid->mark(3, 0), EditMark::None);
    EXPECT_EQ(m_grid->mark(3, 2), EditMark::None);
}

TEST_F(GridTest, TypingOnTheGridNeverMovesTheCurrentCell) {
    // Qt's item views jump to an item that starts with the typed text. These rows offer such
    // targets: LiIon in every second row, and currents from 0 to 900 in steps of 100, so "5" in
    // column 2 would find 500 in row 6.
    for (int m = 0; m < 10; ++m)
        table_cells::addMemory(
            m_grid->memories(),
            QStringLiteral("%1\t%2\t%3").arg(m).arg(m % 2 ? "LiIon" : "NiCd").arg(m * 100));
    struct Start {
        int row;
        int column;
    };
    for (const Start &start : {Start{1, 1}, Start{1, 2}, Start{6, 2}}) {
        m_grid->setCurrentTableCell(start.row, start.column);
        m_grid->setFocus();
        for (const char *typed : {"L", "N", "5", "3", "0", "LiIon", " "}) {
            QTest::keyClicks(m_grid, typed);
            EXPECT_EQ(m_grid->currentTableRow(), start.row) << typed;
            // The current index counts columns from 0 and the table from 1, hence the - 1.
            EXPECT_EQ(m_grid->currentIndex().column(), start.column - 1) << typed;
        }
    }
    // The arrow keys still move it.
    QTest::keyClick(m_grid, Qt::Key_Down);
    QTest::keyClick(m_grid, Qt::Key_Right);
    // The last round started at (6, 2), so Down gives row 7 and Right gives table column 3, which
    // is index column 2.
    EXPECT_EQ(m_grid->currentTableRow(), 7);
    EXPECT_EQ(m_grid->currentIndex().column(), 2);
}
