#include "app/qt_message_filter.h"

#include <QLoggingCategory>
#include <QTemporaryFile>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

using namespace velmora;

namespace {

// What the process writes to standard error while `speak` runs.
template <typename Speak> std::string standardErrorOf(Speak speak) {
    QTemporaryFile capture;
    if (!capture.open())
        return "<no capture file>";
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    speak();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    capture.seek(0);
    return capture.readAll().toStdString();
}

// The filter reads VELMORA_DEBUG when it is put in place, so each test sets it first.
class QtMessageFilterTest : public ::testing::Test {
protected:
    void SetUp() override { m_previous = qInstallMessageHandler(nullptr); }
    void TearDown() override {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules({});
        qunsetenv("VELMORA_DEBUG");
    }
    QtMessageHandler m_previous = nullptr;
};

} // namespace

TEST_F(QtMessageFilterTest, QtWarningsStayOffTheTerminal) {
    qunsetenv("VELMORA_DEBUG");
    keepQtMessagesOffTheTerminal();
    const QLoggingCategory qtCategory("qt.qpa.somewhere");
    EXPECT_EQ(standardErrorOf([&qtCategory] {
                  qWarning("QFSFileEngine::open: No file name specified");
                  qDebug("a debug line");
                  qCritical("a critical line");
                  qInfo("an info line");
                  qCWarning(qtCategory, "propagateSizeHints");
                  qCCritical(qtCategory, "a critical line of a category");
              }),
              "");
}

// Only the warnings are kept off: a category whose debug lines are on, by its own default or by
// a rule of the user's, still shows them, under its name.
TEST_F(QtMessageFilterTest, DebugLinesOfACategoryThatIsOnAreShownUnderItsName) {
    qunsetenv("VELMORA_DEBUG");
    keepQtMessagesOffTheTerminal();
    const QLoggingCategory chatty("test.chatty", QtDebugMsg);
    EXPECT_EQ(standardErrorOf([&chatty] {
                  qCDebug(chatty, "sending \"S3\\r\"");
                  qCWarning(chatty, "a warning");
              }),
              "velmora: test.chatty: sending \"S3\\r\"\n");
}

TEST_F(QtMessageFilterTest, VelmoraDebugShowsThemEscaped) {
    qputenv("VELMORA_DEBUG", "1");
    keepQtMessagesOffTheTerminal();
    EXPECT_EQ(standardErrorOf([] { qWarning("QFile::open: \x1b[2J\"x\"\nnext"); }),
              "velmora: Qt: QFile::open: \\x1B[2J\"x\"\n             next\n");
}
