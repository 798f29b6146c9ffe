#include "app/termination_requests.h"

#include "app/exit_status.h"
#include "window/window_termination.h"
#include "window_fixture.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <unistd.h>

using namespace velmora;

// Each signal is one request, in the order sent, delivered on the event loop; the process lives
// on through two of them.
TEST(TerminationRequests, EachSignalBecomesOneRequestOnTheEventLoop) {
    TerminationRequests requests;
    ASSERT_TRUE(requests.isActive()) << requests.error().toStdString();
    QSignalSpy spy(&requests, &TerminationRequests::requested);
    EXPECT_EQ(requests.statusAfterRun(kExitDone), kExitDone);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_EQ(std::raise(SIGPIPE), 0); // ignored: no request, no end
    ASSERT_EQ(std::raise(SIGHUP), 0);
    EXPECT_TRUE(spy.isEmpty()) << "delivered inside the signal handler";
    EXPECT_EQ(requests.received(), 2);
    EXPECT_EQ(requests.count(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.size() == 2; }, 5000));
    EXPECT_EQ(spy[0][0].toString(), "SIGTERM");
    EXPECT_EQ(spy[1][0].toString(), "SIGHUP");
    EXPECT_EQ(requests.count(), 2);
    EXPECT_EQ(requests.response(), TerminationRequests::Response::EndAfterText);
    // The first request's signal is the one the program ends by.
    EXPECT_EQ(requests.signalNumber(), SIGTERM);
    EXPECT_EQ(requests.exitStatus(), kExitBySignal + SIGTERM);
    EXPECT_EQ(requests.statusAfterRun(kExitDone), kExitBySignal + SIGTERM);

    // One at a time: a second would take the handlers from the first.
    TerminationRequests second;
    EXPECT_FALSE(second.isActive());
}

// The statuses that stand for an end by a signal end the process by that signal, as the shell
// sees a program killed by it; the others come back for main to return.
TEST(TerminationRequestsDeathTest, AnEndBySignalStatusEndsByTheSignalItself) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EQ(endProcess(kExitFile), kExitFile);
    EXPECT_EQ(endProcess(kExitBySignal), kExitBySignal);
    EXPECT_EXIT(endProcess(kExitBySignal + SIGINT), ::testing::KilledBySignal(SIGINT), "");
    EXPECT_EXIT(
        {
            TerminationRequests requests;
            endProcess(kExitBySignal + SIGTERM);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

// A third request ends the program at once, from the handler, without the event loop; so does
// one that the event loop does not take in time because the program is held up in a system
// call (here a read of a pipe that never brings anything).
TEST(TerminationRequestsDeathTest, AThirdRequestOrAHeldUpProgramEndsAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TerminationRequests requests;
            std::raise(SIGINT);
            std::raise(SIGTERM);
            std::raise(SIGHUP);
            std::_Exit(0); // not reached
        },
        ::testing::KilledBySignal(SIGHUP), "SIGHUP a third time: ended at once");
    EXPECT_EXIT(
        {
            TerminationRequests requests;
            int fds[2];
            if (::pipe(fds) != 0)
                std::_Exit(1);
            std::raise(SIGINT);
            char byte = 0;
            [[maybe_unused]] const auto got = ::read(fds[0], &byte, 1);
            std::_Exit(0); // not reached: the read waits for ever
        },
        ::testing::KilledBySignal(SIGINT), "SIGINT: ended at once, as the program was held up");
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

// The close path asks before edits are lost; a second request does not wait for the answer: it
// ends the program once the text on its way is out.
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
