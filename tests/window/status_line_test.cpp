#include "qt_printers.h"
#include "window/status_line.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// The status line as wide as the window's.
class StatusLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame.resize(337, 40);
        m_line = new StatusLine(&m_frame);
        m_line->setGeometry(8, 10, 321, 17);
        m_frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_frame));
    }
    // The tip shown when the pointer rests on the line; empty when none is.
    QString tip() {
        QToolTip::hideText(); // a tip fades out rather than vanishing at once
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        const QPoint pos(5, 5);
        QHelpEvent help(QEvent::ToolTip, pos, m_line->mapToGlobal(pos));
        QApplication::sendEvent(m_line, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    QWidget m_frame;
    StatusLine *m_line = nullptr;
};

const QString kLong = QStringLiteral(
    "The port /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ123-if00-port0 could not be "
    "opened: Permission denied. Add yourself to the dialout group and log in again.");

} // namespace

TEST_F(StatusLineTest, AShortTextShowsWholeWithoutATip) {
    m_line->setText(QStringLiteral("READ OK."));
    EXPECT_FALSE(m_line->isElided());
    EXPECT_EQ(m_line->shownText(), "READ OK.");
    EXPECT_EQ(tip(), "");
}

TEST_F(StatusLineTest, ALongTextEndsInAnEllipsisAndShowsWholeInTheTip) {
    m_line->setText(kLong);
    EXPECT_EQ(m_line->text(), kLong); // what callers read stays whole
    ASSERT_TRUE(m_line->isElided());
    const QString shown = m_line->shownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(kLong.startsWith(shown.chopped(1)));
    EXPECT_LE(m_line->fontMetrics().horizontalAdvance(shown), m_line->contentsRect().width());
    EXPECT_EQ(tip(), kLong);

    // What is drawn is the cut text, as a plain label of it draws it.
    QLabel plain(shown, &m_frame);
    plain.setGeometry(m_line->geometry());
    plain.setFont(m_line->font());
    EXPECT_EQ(m_line->grab().toImage(), plain.grab().toImage());

    m_line->setText(QStringLiteral("WROTE OK."));
    EXPECT_FALSE(m_line->isElided());
    EXPECT_EQ(tip(), "");
}
