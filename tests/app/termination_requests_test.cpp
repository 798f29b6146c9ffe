#include "app/termination_requests.h"

#include "window/window_termination.h"
#include "window_fixture.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

using namespace velmora;

// Each signal is one request, in the order sent, delivered on the event loop; the process lives
// on.
TEST(TerminationRequests, EachSignalBecomesOneRequestOnTheEventLoop) {
    TerminationRequests requests;
    ASSERT_TRUE(requests.isActive()) << requests.error().toStdString();
    QSignalSpy spy(&requests, &TerminationRequests::requested);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_EQ(std::raise(SIGHUP), 0);
    ASSERT_EQ(std::raise(SIGINT), 0);
    ASSERT_EQ(std::raise(SIGPIPE), 0); // ignored: no request, no end
    EXPECT_TRUE(spy.isEmpty()) << "delivered inside the signal handler";
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.size() == 3; }, 5000));
    EXPECT_EQ(spy[0][0].toString(), "SIGTERM");
    EXPECT_EQ(spy[1][0].toString(), "SIGHUP");
    EXPECT_EQ(spy[2][0].toString(), "SIGINT");
    EXPECT_EQ(requests.count(), 3);

    // One at a time: a second would take the handlers from the first.
    TerminationRequests second;
    EXPECT_FALSE(second.isActive());
}

// Once it is gone the signals are the system's again.
TEST(TerminationRequests, GoingAwayRestoresTheHandlers) {
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &before), 0);
    {
        TerminationRequests requests;
        ASSERT_TRUE(requests.isActive());
    }
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    TerminationRequests again;
    EXPECT_TRUE(again.isActive()) << again.error().toStdString();
}

namespace {

class WindowTerminationTest : public window_test::WindowFixture {
protected:
    WindowTerminationTest() : WindowFixture({QStringLiteral("/nonexistent/port"), 19200}) {}
    void SetUp() override {
        WindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_requests.isActive());
        closeOnTerminationRequests(m_requests, *m_window, [this] { m_endedAtOnce = true; });
    }

    TerminationRequests m_requests;
    bool m_endedAtOnce = false;
};

} // namespace

TEST_F(WindowTerminationTest, ARequestClosesTheWindowAsItsCloseBoxDoes) {
    ASSERT_EQ(std::raise(SIGHUP), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_window->isVisible(); }, 5000));
    EXPECT_FALSE(m_endedAtOnce);
}

// The close path asks before edits are lost; a second request does not wait for the answer.
TEST_F(WindowTerminationTest, TheClosePathAsksItsQuestionAndASecondRequestEndsAtOnce) {
    auto *mA = m_window->findChild<QLineEdit *>("txtmAcalib");
    ASSERT_TRUE(mA);
    QTest::keyClicks(mA, "7");
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_window->findChild<QMessageBox *>("discardQuestion") != nullptr; }, 5000));
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_FALSE(m_endedAtOnce);

    ASSERT_EQ(std::raise(SIGINT), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_endedAtOnce; }, 5000));
}
