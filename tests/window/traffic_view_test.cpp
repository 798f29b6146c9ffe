#include "charger_window_fixture.h"
#include "window/main_window.h"
#include "window/traffic_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

QString lineAt(const TrafficView &view, int number) {
    return view.document()->findBlockByNumber(number).text();
}

} // namespace

// A day of traffic: the view keeps its newest lines, drops the oldest from the top, and says so
// once, at the very top.
TEST(TrafficView, KeepsTheNewestLinesUnderOneNoteThatOlderOnesWereDropped) {
    TrafficView view;
    const int total = TrafficView::kKeptLines + 250;
    for (int n = 0; n < total; ++n)
        view.appendLine(QStringLiteral("line %1").arg(n));
    EXPECT_EQ(view.document()->blockCount(), TrafficView::kKeptLines + 1);
    EXPECT_EQ(lineAt(view, 0), TrafficView::droppedNote());
    EXPECT_EQ(lineAt(view, 1), QStringLiteral("line %1").arg(total - TrafficView::kKeptLines));
    EXPECT_EQ(lineAt(view, TrafficView::kKeptLines), QStringLiteral("line %1").arg(total - 1));
    EXPECT_EQ(view.toPlainText().count(TrafficView::droppedNote()), 1);
    // Below the bound nothing is dropped and no note shows.
    TrafficView fresh;
    fresh.appendLine(QStringLiteral("a"));
    fresh.appendLine(QStringLiteral("b"));
    EXPECT_EQ(fresh.allText(), QStringLiteral("a\nb\n"));
}

namespace {

class TrafficWindowTest : public window_test::ChargerWindowFixture {
protected:
    QDockWidget *dock() { return find<QDockWidget>("dckTraffic"); }
    TrafficView *view() { return find<TrafficView>("txtTraffic"); }
    QAction *entry() { return find<QAction>("mnu_traffic"); }
    void readAll() {
        QTest::keyClick(find<QWidget>("txtmAcalib"), Qt::Key_R, Qt::ControlModifier);
        ASSERT_TRUE(m_window->isChargerCommandRunning());
        ASSERT_TRUE(waitForCommand());
        ASSERT_EQ(status(), "READ OK.");
    }
    // The client area shows whole, without a scroll bar.
    bool clientShowsWhole() {
        auto *scroller = find<QScrollArea>("clientScroller");
        return !scroller->horizontalScrollBar()->isVisible() &&
               !scroller->verticalScrollBar()->isVisible();
    }
    // The view's entry under Tools, picked as the user picks it.
    void pickEntry() {
        QMenu *tools = find<QMenu>("mnu_tools");
        ASSERT_NE(tools, nullptr);
        ASSERT_TRUE(tools->actions().contains(entry()));
        entry()->trigger();
    }
    // Triggers an entry of the view's own context menu.
    void pickFromContextMenu(const char *name) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                view()->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(view()->viewport(), &event);
        QMenu *menu = view()->findChild<QMenu *>();
        ASSERT_NE(menu, nullptr);
        auto *action = menu->findChild<QAction *>(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
        menu->close();
    }
};

} // namespace

// Off at first: the window looks as it always did, and a read leaves nothing in the view, since
// nobody listens to the line.
TEST_F(TrafficWindowTest, IsOffAtFirstAndHearsNothingThen) {
    ASSERT_NE(dock(), nullptr);
    ASSERT_NE(entry(), nullptr);
    EXPECT_TRUE(entry()->isCheckable());
    EXPECT_FALSE(entry()->isChecked());
    EXPECT_EQ(entry()->text(), QStringLiteral("&Traffic"));
    EXPECT_FALSE(dock()->isVisible());
    EXPECT_TRUE(clientShowsWhole());
    readAll();
    EXPECT_TRUE(view()->toPlainText().isEmpty());
}

// On, a Read ALL shows its heading, each select and every reply line in the order they travelled,
// with times that never go back; the client area keeps its size beside it.
TEST_F(TrafficWindowTest, ShowsAReadLineByLineBesideTheWholeClientArea) {
    const int widthBefore = m_window->width();
    pickEntry();
    EXPECT_TRUE(dock()->isVisible());
    EXPECT_TRUE(entry()->isChecked());
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_window->width() > widthBefore; }, 2000));
    QTest::qWait(50); // the layout settles
    EXPECT_TRUE(clientShowsWhole());
    readAll();

    const QStringList lines = view()->toPlainText().split(QLatin1Char('\n'));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith(
        QStringLiteral("--- Read ALL data from charger on %1 at 19200 baud, ")
            .arg(m_port.portName)))
        << lines.first().toStdString();
    static const QRegularExpression form(QStringLiteral("^ *(\\d+) ms (TX|RX) (.*)$"));
    QStringList selects;
    int replyLines = 0;
    qint64 last = 0;
    for (const QString &line : lines.mid(1)) {
        const QRegularExpressionMatch match = form.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        EXPECT_GE(match.captured(1).toLongLong(), last) << line.toStdString();
        last = match.captured(1).toLongLong();
        if (match.captured(2) == QLatin1String("TX"))
            selects << match.captured(3);
        else
            ++replyLines;
    }
    QStringList expected;
    for (int m = 0; m < kMemoryCount; ++m)
        expected << QStringLiteral("S%1<CR>").arg(m);
    EXPECT_EQ(selects, expected);
    EXPECT_EQ(replyLines, 9 * kMemoryCount); // nine keyed lines to a block
    // Each reply stands between its select and the next.
    const auto at = [&](const char *text) {
        return lines.indexOf(QRegularExpression(QLatin1String(".* ms ") +
                                                QRegularExpression::escape(QLatin1String(text)) +
                                                QLatin1Char('$')));
    };
    EXPECT_LT(at("TX S3<CR>"), at("RX ME:3<CR><LF>"));
    EXPECT_LT(at("RX ME:3<CR><LF>"), at("TX S4<CR>"));
    EXPECT_GT(at("TX S3<CR>"), 0);
}

// What the view shows is copied from its context menu and saved as a text file through the
// file prompts; the status line says where it went.
TEST_F(TrafficWindowTest, IsCopiedAndSavedAsItShows) {
    pickEntry();
    readAll();
    const QString shown = view()->allText();
    ASSERT_TRUE(shown.contains(QLatin1String("TX S9<CR>")));

    QApplication::clipboard()->setText(QStringLiteral("untouched"));
    pickFromContextMenu("mnu_traffic_copy");
    EXPECT_EQ(QApplication::clipboard()->text(), shown);

    m_prompts->saveAnswer = path("traffic.txt");
    pickFromContextMenu("mnu_traffic_save");
    QFile saved(path("traffic.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), shown);
    EXPECT_TRUE(status().contains(QLatin1String("traffic.txt"))) << status().toStdString();

    // Saved again over it only after the question, and not when the answer is no.
    saved.close();
    m_prompts->replaceAnswer = false;
    view()->appendLine(QStringLiteral("one more"));
    pickFromContextMenu("mnu_traffic_save");
    EXPECT_TRUE(m_prompts->asked.contains(QStringLiteral("replace:") + path("traffic.txt")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), shown);
}

// Whether the view shows is remembered for the next start, as the user last left it.
TEST_F(TrafficWindowTest, ItsOnAndOffIsRememberedForTheNextStart) {
    pickEntry();
    {
        MainWindow next(m_port, std::make_unique<FakeFilePrompts>());
        ASSERT_TRUE(window_test::showActive(next));
        auto *shown = next.findChild<QDockWidget *>(QStringLiteral("dckTraffic"));
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(next.findChild<QAction *>(QStringLiteral("mnu_traffic"))->isChecked());
    }
    // Its hiding as the window closes is no choice of the user's: still on.
    m_window->close();
    m_window.reset();
    {
        MainWindow next(m_port, std::make_unique<FakeFilePrompts>());
        ASSERT_TRUE(window_test::showActive(next));
        auto *shown = next.findChild<QDockWidget *>(QStringLiteral("dckTraffic"));
        EXPECT_TRUE(shown->isVisible());
        // Closed by its own close box: off from now on.
        shown->close();
        EXPECT_FALSE(next.findChild<QAction *>(QStringLiteral("mnu_traffic"))->isChecked());
        next.close();
    }
    {
        MainWindow next(m_port, std::make_unique<FakeFilePrompts>());
        ASSERT_TRUE(window_test::showActive(next));
        EXPECT_FALSE(next.findChild<QDockWidget *>(QStringLiteral("dckTraffic"))->isVisible());
        EXPECT_FALSE(next.findChild<QAction *>(QStringLiteral("mnu_traffic"))->isChecked());
        next.findChild<QAction *>(QStringLiteral("mnu_traffic"))->trigger();
        next.close();
    }
    MainWindow last(m_port, std::make_unique<FakeFilePrompts>());
    ASSERT_TRUE(window_test::showActive(last));
    EXPECT_TRUE(last.findChild<QDockWidget *>(QStringLiteral("dckTraffic"))->isVisible());
}

// The window's keys act in the view as in every other field: Ctrl+C writes the calibration and
// copies nothing, Ctrl+A writes all and selects nothing.
TEST_F(TrafficWindowTest, TheWindowsKeysRunTheirCommandsInTheViewToo) {
    pickEntry();
    view()->appendLine(QStringLiteral("     0 ms TX S0<CR>"));
    QApplication::clipboard()->setText(QStringLiteral("untouched"));
    const struct {
        Qt::Key key;
        const char *action;
    } keys[] = {{Qt::Key_C, "mnu_write_calibration"}, {Qt::Key_A, "mnu_write_all"}};
    for (const auto &k : keys) {
        SCOPED_TRACE(k.action);
        view()->selectAll();
        QSignalSpy triggered(find<QAction>(k.action), &QAction::triggered);
        view()->setFocus();
        QTest::keyClick(view(), k.key, Qt::ControlModifier);
        EXPECT_EQ(triggered.count(), 1);
        ASSERT_TRUE(waitForCommand());
        // The empty table's refusal blocks the window until it is closed.
        if (auto *box = m_window->findChild<QMessageBox *>("errorMessage"))
            box->done(QMessageBox::Ok);
        QApplication::setActiveWindow(m_window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("untouched"));
    }
}
