/*
 * Checks loading and saving through Ctrl+L and Ctrl+S, with m_prompts answering in place of the
 * file dialogs. A test sets the answer first, sends the key to a calibration field, and then looks
 * at the table, the written bytes, the error box or the status line. The list of asked dialogs
 * shows whether a dialog was reached at all. A refused file must leave the table as it was.
 */
#include "table/memory_grid.h"
#include "table_cells.h"
#include "window/main_window.h"
#include "window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// The table starts empty here, so each test loads a file or adds the memory it needs.
class WindowFileTest : public window_test::WindowFixture {
protected:
    WindowFileTest() : WindowFixture({QStringLiteral("/nonexistent/port"), 19200}) {}
    // The file is closed, and so flushed, when f goes out of scope, before the window is told to
    // read it. ASSERT_TRUE needs the void return type.
    void write(const QString &file, const QByteArray &bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened reads as empty, so comparing it with real contents fails and
    // needs no check of its own.
    QByteArray read(const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QWidget *field() { return m_window->findChild<QWidget *>("txtmAcalib"); }
};

} // namespace

TEST_F(WindowFileTest, ControlLLoadsAndControlSSavesTheSameBytes) {
    write(path("in.txt"), window_test::twelveLineMemoryFile());
    m_prompts->openAnswer = path("in.txt");
    QTest::keyClick(field(), Qt::Key_L, Qt::ControlModifier);
    ASSERT_EQ(m_window->grid().tableRows(), 11);
    // Row 10 is the last memory, so the whole table has been filled.
    EXPECT_EQ(m_window->grid().cellText(10, 2), "809");
    EXPECT_EQ(m_window->findChild<QLineEdit *>("txtmVcalib")->text(), "4.88");

    m_prompts->saveAnswer = path("out.txt");
    QTest::keyClick(field(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(read(path("out.txt")), window_test::twelveLineMemoryFile());
    // The save proposed the file just loaded.
    EXPECT_TRUE(m_prompts->asked.contains("save:" + path("in.txt")));
}

TEST_F(WindowFileTest, AFailedLoadIsReportedAndLeavesTheTable) {
    // Puts one memory into row 1 directly, which gives the failed load something it could damage.
    table_cells::addMemory(m_window->grid().memories(), "0\tNiCd\t111");
    // A single short line where the program's own file has twelve.
    write(path("short.txt"), "0,\"NiCd\",\"1\"\r\n");
    m_prompts->openAnswer = path("short.txt");
    QTest::keyClick(field(), Qt::Key_L, Qt::ControlModifier);
    auto *box = m_window->findChild<QMessageBox *>("errorMessage");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(QDir::toNativeSeparators(path("short.txt"))))
        << box->text().toStdString();
    EXPECT_EQ(m_window->grid().tableRows(), 2);
    EXPECT_EQ(m_window->grid().cellText(1, 2), "111");
}

// A file in another form than the program's own is refused as a cut one is, naming its line.
TEST_F(WindowFileTest, AFileInAnotherFormIsRefusedNamingItsLine) {
    table_cells::addMemory(m_window->grid().memories(), "0\tNiCd\t111");
    // The mark comes before contents that load without complaint in other tests, so it alone
    // causes the refusal.
    write(path("marked.txt"), "\xEF\xBB\xBF" + window_test::twelveLineMemoryFile());
    m_prompts->openAnswer = path("marked.txt");
    QTest::keyClick(field(), Qt::Key_L, Qt::ControlModifier);
    auto *box = m_window->findChild<QMessageBox *>("errorMessage");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains("line 1 starts with a UTF-8 byte-order mark"))
        << box->text().toStdString();
    EXPECT_EQ(m_window->grid().tableRows(), 2);
    EXPECT_EQ(m_window->grid().cellText(1, 2), "111");
}

// With nothing to save, the command ends before the dialog.
TEST_F(WindowFileTest, SavingAnEmptyTableAsksNothing) {
    QTest::keyClick(field(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(m_prompts->asked.isEmpty());
}

// A character typed into a field that the file cannot carry: the save says where it is before any
// dialog, and no file appears.
TEST_F(WindowFileTest, ATypedCharacterBeyondLatin1StopsTheSave) {
    write(path("in.txt"), window_test::twelveLineMemoryFile());
    m_prompts->openAnswer = path("in.txt");
    QTest::keyClick(field(), Qt::Key_L, Qt::ControlModifier);
    auto *mA = m_window->findChild<QLineEdit *>("txtmAcalib");
    mA->clear();
    QTest::keyClick(mA, Qt::Key_2);
    // keyClicks() knows only ASCII: the euro sign goes as the text of a key press of its own.
    QTest::sendKeyEvent(QTest::Click, mA, Qt::Key_unknown, QStringLiteral("\u20AC"),
                        Qt::NoModifier);
    QTest::keyClick(mA, Qt::Key_5);
    ASSERT_EQ(mA->text(), QStringLiteral("2\u20AC5"));

    // Drops the entry left by the load, so that an empty list below means the save opened no
    // dialog.
    m_prompts->asked.clear();
    // A usable answer is ready on purpose: a save that did reach the dialog would create the file
    // that is checked for at the end.
    m_prompts->saveAnswer = path("out.txt");
    QTest::keyClick(field(), Qt::Key_S, Qt::ControlModifier);
    auto *box = m_window->findChild<QMessageBox *>("errorMessage");
    ASSERT_NE(box, nullptr);
    // Latin-1 ends at U+00FF, so U+20AC has no byte in the file. The message gives the field, the
    // character and its code.
    EXPECT_EQ(box->text(),
              QStringLiteral("The field \"mA/AD calibration\" holds \"\u20AC\" (U+20AC), which a "
                             "Latin-1 file cannot store; nothing was saved."));
    EXPECT_TRUE(m_prompts->asked.isEmpty());
    EXPECT_FALSE(QFile::exists(path("out.txt")));
}

// A chosen name with control characters reaches the message box and the status line escaped, on
// one line.
TEST_F(WindowFileTest, AFileNameIsShownWithItsControlCharactersEscaped) {
    // The name holds an escape character and a newline. No such file is made, so the load fails
    // and has to report the name.
    m_prompts->openAnswer = m_dir.filePath(QStringLiteral("a\x1b[2J\nb.txt"));
    QTest::keyClick(field(), Qt::Key_L, Qt::ControlModifier);
    auto *box = m_window->findChild<QMessageBox *>("errorMessage");
    ASSERT_NE(box, nullptr);
    // The doubled backslashes stand for visible text: the escape character appears as the four
    // characters \x1B and the newline as \n.
    const QString shown =
        QStringLiteral("Cannot read \"%1\": No such file or directory")
            .arg(QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("a\\x1B[2J\\nb.txt"))));
    EXPECT_EQ(box->text(), shown);
    EXPECT_EQ(m_window->findChild<QLabel *>("lblStatus")->text(), shown);
}

TEST_F(WindowFileTest, LoadAndSaveSayOnTheStatusLineWhatTheyDidAndWithWhichFile) {
    auto *status = m_window->findChild<QLabel *>("lblStatus");
    write(path("in.txt"), window_test::twelveLineMemoryFile());
    m_prompts->openAnswer = path("in.txt");
    QTest::keyClick(field(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(status->text(), "Loaded " + QDir::toNativeSeparators(path("in.txt")) + ".");
    m_prompts->saveAnswer = path("out.txt");
    QTest::keyClick(field(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(status->text(), "Saved to " + QDir::toNativeSeparators(path("out.txt")) + ".");
    // A cancelled save says nothing new.
    m_prompts->saveAnswer.clear();
    QTest::keyClick(field(), Qt::Key_S, Qt::ControlModifier);
    // Only the start is compared; it shows that the message of the earlier save is still there and
    // was neither cleared nor replaced by the cancelled one.
    EXPECT_TRUE(status->text().startsWith("Saved to"));
}
