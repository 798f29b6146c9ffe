#include "window/main_window.h"
#include "window_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

#include <gtest/gtest.h>

using namespace velmora;

// At scale 2 the window's design size in screen pixels is twice its client area in twips over
// fifteen.
namespace {

class WindowScaleTest : public window_test::WindowFixture {
protected:
    WindowScaleTest() : WindowFixture({QStringLiteral("/nonexistent/velmora-scale-port"), 19200}) {}

    QScrollArea *scroller() { return m_window->findChild<QScrollArea *>("clientScroller"); }
    // The part of `widget` that the scroller's viewport shows, in viewport coordinates.
    QRect shownPart(QWidget *widget) {
        QWidget *viewport = scroller()->viewport();
        const QRect rect(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
        return rect.intersected(viewport->rect());
    }
};

} // namespace

TEST_F(WindowScaleTest, AtScaleTwoTheWindowFitsTheScreenAndScrollsToTheStatusLine) {
    ASSERT_DOUBLE_EQ(m_window->devicePixelRatio(), 2.0);
    ASSERT_NE(scroller(), nullptr);
    // The design size, 714 x 1112 screen pixels, is larger than the screen: the window is not.
    const QRect screen = m_window->screen()->availableGeometry();
    EXPECT_LE(m_window->frameGeometry().height(), screen.height() + 1);

    // 1024 x 700 screen pixels.
    m_window->resize(512, 350);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return scroller()->verticalScrollBar()->isVisible(); }, 2000));
    EXPECT_EQ(m_window->size(), QSize(512, 350));
    QLabel *status = m_window->findChild<QLabel *>("lblStatus");
    EXPECT_TRUE(shownPart(status).isEmpty()); // below the fold at first

    scroller()->verticalScrollBar()->setValue(scroller()->verticalScrollBar()->maximum());
    EXPECT_EQ(shownPart(status).size(), status->size()); // all of it in view
    // Controls keep their design place and size within the client area.
    EXPECT_EQ(status->geometry(), QRect(8, 152, 321, 17));
}

TEST_F(WindowScaleTest, AtTheDesignSizeNothingScrolls) {
    // At the smaller size the window starts at, the area scrolls.
    ASSERT_TRUE(scroller()->verticalScrollBar()->isVisible());
    m_window->resize(357, 538 + m_window->menuBar()->height());
    // The scroll bars go once the area has laid itself out at the new size.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !scroller()->verticalScrollBar()->isVisible() &&
                   !scroller()->horizontalScrollBar()->isVisible();
        },
        2000));
    EXPECT_EQ(m_window->centralWidget()->size(), QSize(357, 538));
}

int main(int argc, char **argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
