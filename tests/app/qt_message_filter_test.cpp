#include "app/qt_message_filter.h"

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

class QtMessageFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = qInstallMessageHandler(nullptr);
        keepQtMessagesOffTheTerminal();
    }
    void TearDown() override {
        qInstallMessageHandler(m_previous);
        qunsetenv("VELMORA_DEBUG");
    }
    QtMessageHandler m_previous = nullptr;
};

} // namespace

TEST_F(QtMessageFilterTest, QtWarningsStayOffTheTerminal) {
    qunsetenv("VELMORA_DEBUG");
    EXPECT_EQ(standardErrorOf([] {
                  qWarning("QFSFileEngine::open: No file name specified");
                  qDebug("a debug line");
                  qCritical("a critical line");
              }),
              "");
}

TEST_F(QtMessageFilterTest, VelmoraDebugShowsThemEscaped) {
    qputenv("VELMORA_DEBUG", "1");
    EXPECT_EQ(standardErrorOf([] { qWarning("QFile::open: \x1b[2J\"x\"\nnext"); }),
              "velmora: Qt: QFile::open: \\x1B[2J\"x\"\n             next\n");
}
