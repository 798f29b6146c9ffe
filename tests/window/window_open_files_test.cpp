#include "charger/serial_link.h"
#include "qt_printers.h"
#include "table/memory_grid.h"
#include "table_cells.h"
#include "window/main_window.h"
#include "window/recent_files_menu.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#ifndef _WIN32
#include "raw_pty.h"

#include <unistd.h>
#endif

using namespace velmora;

// The ways to a memory file besides the Load dialog: a file named at start, one dropped on the
// window, and the recent files, which the next window finds again.
namespace {

class WindowOpenFilesTest : public window_test::WindowFixture {
protected:
    WindowOpenFilesTest() : WindowFixture({QStringLiteral("/nonexistent/port"), 19200}) {}

    // A memory file whose memory 1 holds `current` mA, so tests can tell files apart.
    QString memoryFile(const QString &name, int current = 801) {
        QByteArray bytes = window_test::twelveLineMemoryFile();
        bytes.replace("\"801\"", "\"" + QByteArray::number(current) + "\"");
        const QString file = m_dir.filePath(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return file;
    }
    QString memoryOneCurrent() { return m_window->grid().cellText(2, 2); }
    QString status() { return m_window->findChild<QLabel *>("lblStatus")->text(); }
    QMessageBox *box(const char *name) { return m_window->findChild<QMessageBox *>(name); }
    void answer(const char *question, const char *button) {
        QMessageBox *asked = box(question);
        ASSERT_NE(asked, nullptr) << question;
        QTest::mouseClick(asked->findChild<QPushButton *>(button), Qt::LeftButton);
        QTest::qWait(0); // the answer goes on from the event loop
        QApplication::processEvents();
    }
    void editSomething() {
        auto *mA = m_window->findChild<QLineEdit *>("txtmAcalib");
        mA->setFocus();
        mA->selectAll();
        QTest::keyClicks(mA, "3.3");
        ASSERT_TRUE(m_window->isWindowModified());
    }

    // Drags `data` over `target` and drops it there, as a file manager does; whether the window
    // took the drag.
    bool drop(QWidget *target, QMimeData *data) {
        const QPointF at(2, 2);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        QApplication::processEvents();
        return dropped.isAccepted();
    }
    bool dropUrls(QWidget *target, const QList<QUrl> &urls) {
        // File managers offer the names as text too, which a text field would take.
        QMimeData data;
        data.setUrls(urls);
        QStringList names;
        for (const QUrl &url : urls)
            names << url.toString();
        data.setText(names.join(QLatin1Char('\n')));
        return drop(target, &data);
    }

    RecentFilesMenu *recentMenu() {
        return m_window->findChild<RecentFilesMenu *>(QStringLiteral("mnu_recent"));
    }
    // The recent files' entries as the user sees them when the submenu opens.
    QStringList recentEntries() {
        RecentFilesMenu *menu = recentMenu();
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return {};
        menu->popup(QPoint(0, 0));
        QStringList texts;
        for (QAction *action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("---") : action->text());
        menu->hide();
        return texts;
    }
    QAction *recentEntry(const QString &text) {
        recentMenu()->popup(QPoint(0, 0));
        QAction *found = nullptr;
        for (QAction *action : recentMenu()->actions())
            if (action->text() == text)
                found = action;
        recentMenu()->hide();
        return found;
    }
    void restartWindow() {
        window_test::closeOtherWindows(m_window.get());
        m_window.reset();
        auto prompts = std::make_unique<FakeFilePrompts>();
        m_prompts = prompts.get();
        m_window = std::make_unique<MainWindow>(m_port, std::move(prompts));
        ASSERT_TRUE(window_test::showActive(*m_window));
    }
};

} // namespace

// The file named on the command line goes through Load's checks and messages.
TEST_F(WindowOpenFilesTest, AFileGivenAtStartLoadsAsLoadWouldOrSaysWhyNot) {
    const QString good = memoryFile(QStringLiteral("good.txt"), 812);
    m_window->openFile(good);
    ASSERT_EQ(m_window->grid().tableRows(), 11);
    EXPECT_EQ(memoryOneCurrent(), "812");
    EXPECT_EQ(status(), "Loaded " + QDir::toNativeSeparators(good) + ".");
    EXPECT_FALSE(m_window->isWindowModified());

    restartWindow();
    QFile bad(m_dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("shopping list\r\n");
    bad.close();
    m_window->openFile(bad.fileName());
    QMessageBox *error = box("errorMessage");
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->text().contains(QDir::toNativeSeparators(bad.fileName())))
        << error->text().toStdString();
    EXPECT_EQ(m_window->grid().tableRows(), 1); // the headings alone, as at start
}

// A relative name is the file in the folder the program was started in, and is remembered whole.
TEST_F(WindowOpenFilesTest, ARelativeNameIsTakenFromTheCurrentFolder) {
    memoryFile(QStringLiteral("here.txt"), 833);
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    m_window->openFile(QStringLiteral("here.txt"));
    QDir::setCurrent(before);
    EXPECT_EQ(memoryOneCurrent(), "833");
    QAction *entry = recentEntry(QStringLiteral("&1 here.txt"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(QFileInfo(entry->data().toString()), QFileInfo(m_dir.filePath("here.txt")));
    EXPECT_TRUE(QFileInfo(entry->data().toString()).isAbsolute());
}

// A file dropped on a text field loads; its name is not typed into the field.
TEST_F(WindowOpenFilesTest, ADroppedFileLoadsWhereverItIsDropped) {
    const QString first = memoryFile(QStringLiteral("first.txt"), 811);
    const QString second = memoryFile(QStringLiteral("second.txt"), 822);
    auto *mA = m_window->findChild<QLineEdit *>("txtmAcalib");
    ASSERT_TRUE(dropUrls(mA, {QUrl::fromLocalFile(first)}));
    EXPECT_EQ(memoryOneCurrent(), "811");
    EXPECT_EQ(mA->text(), "2.5");
    ASSERT_TRUE(dropUrls(m_window->grid().viewport(), {QUrl::fromLocalFile(second)}));
    EXPECT_EQ(memoryOneCurrent(), "822");
    EXPECT_EQ(status(), "Loaded " + QDir::toNativeSeparators(second) + ".");
}

// Edits that would be lost are asked about first, as Load asks; keeping them keeps the table.
TEST_F(WindowOpenFilesTest, ADropAsksFirstWhenEditsWouldBeLost) {
    m_window->openFile(memoryFile(QStringLiteral("first.txt"), 811));
    editSomething();
    const QString second = memoryFile(QStringLiteral("second.txt"), 822);
    ASSERT_TRUE(dropUrls(m_window->grid().viewport(), {QUrl::fromLocalFile(second)}));
    ASSERT_NO_FATAL_FAILURE(answer("discardQuestion", "keepButton"));
    EXPECT_EQ(memoryOneCurrent(), "811");
    EXPECT_EQ(m_window->findChild<QLineEdit *>("txtmAcalib")->text(), "3.3");

    ASSERT_TRUE(dropUrls(m_window->grid().viewport(), {QUrl::fromLocalFile(second)}));
    ASSERT_NO_FATAL_FAILURE(answer("discardQuestion", "discardButton"));
    EXPECT_EQ(memoryOneCurrent(), "822");
    EXPECT_EQ(m_window->findChild<QLineEdit *>("txtmAcalib")->text(), "2.5");
    EXPECT_FALSE(m_window->isWindowModified());
}

// Several files, or a link to elsewhere, are refused with a message; the table stays.
TEST_F(WindowOpenFilesTest, ADropOfSeveralFilesOrOfALinkIsRefused) {
    m_window->openFile(memoryFile(QStringLiteral("first.txt"), 811));
    const struct {
        const char *name;
        QList<QUrl> urls;
        const char *said;
    } cases[] = {
        {"two files",
         {QUrl::fromLocalFile(memoryFile("a.txt", 844)), QUrl::fromLocalFile(memoryFile("b.txt"))},
         "2 files were dropped; drop one memory file at a time."},
        {"a web link",
         {QUrl(QStringLiteral("https://example.org/charger.txt"))},
         "Only a memory file on this computer can be loaded, not "
         "\"https://example.org/charger.txt\"."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(dropUrls(m_window->grid().viewport(), c.urls));
        QMessageBox *error = box("errorMessage");
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->text(), c.said);
        error->close();
        QTest::qWait(1); // lets the closed box go
        EXPECT_EQ(memoryOneCurrent(), "811");
    }
}

// Loads and saves, newest first, each once; a failed load is not offered again.
TEST_F(WindowOpenFilesTest, RecentFilesListTheLastLoadedAndSavedNewestFirst) {
    EXPECT_EQ(recentEntries(), QStringList{"No recent files"});
    const QString a = memoryFile(QStringLiteral("a.txt"));
    m_window->openFile(a);
    m_prompts->saveAnswer = m_dir.filePath(QStringLiteral("b & c.txt"));
    QTest::keyClick(m_window->findChild<QWidget *>("txtmAcalib"), Qt::Key_S, Qt::ControlModifier);
    QFile notes(m_dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a memory file\r\n");
    notes.close();
    m_window->openFile(notes.fileName());
    box("errorMessage")->close();
    QTest::qWait(1);
    EXPECT_EQ(recentEntries(), (QStringList{"&1 b && c.txt", "&2 a.txt", "---", "&Clear list"}));
    m_window->openFile(m_dir.filePath(QStringLiteral("./a.txt")));
    EXPECT_EQ(recentEntries(), (QStringList{"&1 a.txt", "&2 b && c.txt", "---", "&Clear list"}));
    // Each entry's tip holds where the file is.
    EXPECT_EQ(recentEntry("&1 a.txt")->toolTip(), QDir::toNativeSeparators(a));
}

// Picking an entry loads the file as Load does, asking first about edits.
TEST_F(WindowOpenFilesTest, PickingARecentFileLoadsIt) {
    m_window->openFile(memoryFile(QStringLiteral("a.txt"), 811));
    m_window->openFile(memoryFile(QStringLiteral("b.txt"), 822));
    editSomething();
    QAction *older = recentEntry(QStringLiteral("&2 a.txt"));
    ASSERT_NE(older, nullptr);
    older->trigger();
    ASSERT_NO_FATAL_FAILURE(answer("discardQuestion", "discardButton"));
    EXPECT_EQ(memoryOneCurrent(), "811");
    EXPECT_EQ(recentEntries().first(), "&1 a.txt");
}

// Eight at most; a file that went away drops out, and Clear empties the list.
TEST_F(WindowOpenFilesTest, RecentFilesKeepEightThatStillExist) {
    for (int i = 1; i <= 10; ++i)
        m_window->openFile(memoryFile(QStringLiteral("f%1.txt").arg(i)));
    QStringList eight;
    for (int i = 10; i >= 3; --i)
        eight << QStringLiteral("&%1 f%2.txt").arg(11 - i).arg(i);
    EXPECT_EQ(recentEntries(), eight + QStringList({"---", "&Clear list"}));
    // One opened again moves to the top and takes no second place.
    m_window->openFile(m_dir.filePath(QStringLiteral("f6.txt")));
    eight.move(4, 0);
    for (qsizetype i = 0; i < eight.size(); ++i)
        eight[i] = QStringLiteral("&%1 ").arg(i + 1) + eight[i].section(' ', 1);
    EXPECT_EQ(recentEntries(), eight + QStringList({"---", "&Clear list"}));

    ASSERT_TRUE(QFile::remove(m_dir.filePath(QStringLiteral("f9.txt"))));
    const QStringList shown = recentEntries();
    EXPECT_FALSE(shown.contains("&3 f9.txt"));
    EXPECT_EQ(shown.mid(0, 4), (QStringList{"&1 f6.txt", "&2 f10.txt", "&3 f8.txt", "&4 f7.txt"}));
    EXPECT_EQ(shown.size(), 7 + 2);

    QAction *clearList = recentEntry(QStringLiteral("&Clear list"));
    ASSERT_NE(clearList, nullptr);
    clearList->trigger();
    EXPECT_EQ(recentEntries(), QStringList{"No recent files"});
}

// The next window, with the same settings, offers the same files, and its dialogs start at the
// last of them, or in its folder once it is gone.
TEST_F(WindowOpenFilesTest, RecentFilesAndTheLastFolderOutliveTheWindow) {
    const QString a = memoryFile(QStringLiteral("a.txt"));
    const QString b = memoryFile(QStringLiteral("b.txt"));
    m_window->openFile(a);
    m_window->openFile(b);
    ASSERT_NO_FATAL_FAILURE(restartWindow());
    EXPECT_EQ(recentEntries(), (QStringList{"&1 b.txt", "&2 a.txt", "---", "&Clear list"}));
    QTest::keyClick(m_window->findChild<QWidget *>("txtmAcalib"), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(m_prompts->asked, QStringList{"open:" + b});

    QAction *clearList = recentEntry(QStringLiteral("&Clear list"));
    ASSERT_NE(clearList, nullptr);
    clearList->trigger();
    ASSERT_NO_FATAL_FAILURE(restartWindow());
    QTest::keyClick(m_window->findChild<QWidget *>("txtmAcalib"), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(m_prompts->asked, QStringList{"open:" + QFileInfo(b).absolutePath()});
}

#ifndef _WIN32
// While a charger command fills the table, no file may replace it: a drop says BUSY, as the
// menu's keys do, and the recent files are disabled with Load.
TEST_F(WindowOpenFilesTest, NoFileLoadsWhileAChargerCommandRuns) {
    int master = -1;
    int slave = -1;
    QString port;
    ASSERT_TRUE(openRawPty(&master, &slave, &port));
    m_window->link().setSettings({port, 19200});
    QSignalSpy ended(m_window.get(), &MainWindow::chargerCommandEnded);
    m_window->onReadAllTriggered(); // nobody answers on the other side
    ASSERT_TRUE(m_window->isChargerCommandRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == "READING..."; }, 5000));
    EXPECT_FALSE(recentMenu()->menuAction()->isEnabled());
    ASSERT_TRUE(dropUrls(m_window->grid().viewport(),
                         {QUrl::fromLocalFile(memoryFile(QStringLiteral("b.txt"), 822))}));
    EXPECT_TRUE(status().startsWith("BUSY")) << status().toStdString();
    EXPECT_TRUE(ended.wait(20000));
    EXPECT_NE(memoryOneCurrent(), "822");
    EXPECT_TRUE(recentMenu()->menuAction()->isEnabled());
    ::close(master);
    ::close(slave);
}
#endif
