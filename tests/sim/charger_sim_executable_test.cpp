// The charger-sim program as a user runs it: device path on the first line, answers on that
// device, a clean exit on the usual stop signals, usage and exit code 2 for a wrong command line.

#include "pty_port.h"

#include "velmora_version.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; passing it on gives the child the test's own
// environment.
extern char **environ;

using namespace std::chrono_literals;
using velmora::sim::test::PtyPort;

namespace {

constexpr auto kTimeout = 5s;
// The last line of a reply block under the default calibration, used to tell that a reply is
// complete; it has to follow any change of that default.
const std::string kBlockEnd = "MV:4.88\r\n";

// One run of the program with its stdout and stderr on pipes.
class Child {
public:
    explicit Child(const std::vector<std::string> &arguments) {
        int out[2], err[2];
        // O_CLOEXEC closes these pipe ends in the child when the program starts, while the copies
        // made by dup2 lack the flag and stay open as its stdout and stderr. On failure m_pid
        // stays -1, which started() reports.
        if (::pipe2(out, O_CLOEXEC) < 0 || ::pipe2(err, O_CLOEXEC) < 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        // The first entry is the program path and the last must be null. Those between point into
        // the caller's strings, which outlive the spawn call.
        std::vector<char *> argv{const_cast<char *>(CHARGER_SIM_PATH)};
        for (const std::string &argument : arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        // posix_spawn returns an error number and may leave m_pid with any value; -1 keeps
        // started() and the destructor from taking it for a process.
        if (posix_spawn(&m_pid, CHARGER_SIM_PATH, &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        // The parent's write ends are closed next: a pipe reports end of file only once no write
        // end is open, and drain() relies on that.
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        m_out = out[0];
        m_err = err[0];
    }

    // A program still running when the test returns, as after a failed ASSERT, is killed and then
    // waited for so that no zombie remains.
    ~Child() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_out);
        ::close(m_err);
    }

    bool started() const { return m_pid > 0; }
    // Meant for a running program: exitCode() resets m_pid once it has collected the process.
    void signal(int number) { ::kill(m_pid, number); }

    // The first line of stdout, without its newline; empty when none comes in time.
    std::string firstLine() {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + kTimeout;
        char c = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            // Waits in slices of 100 ms so that the deadline is checked again even when nothing
            // arrives.
            pollfd in{m_out, POLLIN, 0};
            if (::poll(&in, 1, 100) <= 0)
                continue;
            // Reading byte by byte leaves whatever follows the newline in the pipe for output().
            // End of file ends the line too.
            if (::read(m_out, &c, 1) != 1 || c == '\n')
                break;
            line.push_back(c);
        }
        return line;
    }

    // The exit code, or -1 when the program did not end normally in time.
    int exitCode() {
        const auto deadline = std::chrono::steady_clock::now() + kTimeout;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            // WNOHANG returns at once, so the loop can keep its deadline. A collected process
            // gives up its number, so m_pid is reset before the destructor could kill another
            // process that got it.
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                // Death by a signal gives -1, so a stop signal the program does not handle fails a
                // test that expects 0.
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(10ms);
        }
        return -1;
    }

    // All of stderr; call once the program has ended.
    std::string errorOutput() { return drain(m_err); }
    std::string output() { return drain(m_out); }

private:
    static std::string drain(int fd) {
        std::string text;
        char buffer[512];
        for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(got));
        return text;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
};

TEST(ChargerSimProgram, AnswersOnThePrintedDeviceAndStopsCleanly) {
    for (const int stopSignal : {SIGTERM, SIGINT}) {
        Child child({});
        ASSERT_TRUE(child.started());
        const std::string path = child.firstLine();
        ASSERT_TRUE(path.starts_with("/dev/")) << path;
        PtyPort port(path);
        ASSERT_TRUE(port.isOpen()) << path;
        ASSERT_TRUE(port.write("S0\r"));
        const std::string reply = port.readUntil(kBlockEnd);
        EXPECT_TRUE(reply.starts_with("ME:0\r\nTY:")) << reply;
        EXPECT_TRUE(reply.ends_with(kBlockEnd)) << reply;

        child.signal(stopSignal);
        EXPECT_EQ(child.exitCode(), 0) << "signal " << stopSignal;
        EXPECT_NE(child.errorOutput().find(path), std::string::npos) << "no hint on stderr";
    }
}

TEST(ChargerSimProgram, OptionsReachTheSimulator) {
    struct Case {
        std::vector<std::string> arguments;
        bool answers;
        bool extraLines;
    };
    const Case cases[] = {
        {{"--silent"}, false, false},
        {{"--garbage", "--baud=9600"}, true, true},
        {{"--slow", "50", "--split", "50"}, true, false},
    };
    for (const Case &c : cases) {
        Child child(c.arguments);
        ASSERT_TRUE(child.started());
        PtyPort port(child.firstLine());
        ASSERT_TRUE(port.isOpen());
        ASSERT_TRUE(port.write("S4\r"));
        // The quiet time has to exceed the 50 ms delay and the 50 ms gap of the last case, or its
        // reply would be cut short.
        const std::string reply = port.readUntilQuiet(500ms);
        const std::string label = ::testing::PrintToString(c.arguments);
        if (!c.answers) {
            EXPECT_EQ(reply, "") << label;
        } else {
            EXPECT_TRUE(reply.find("ME:4\r\n") != std::string::npos) << label;
            EXPECT_TRUE(reply.find(kBlockEnd) != std::string::npos) << label;
            // Garbage comes before the first keyed line as well, so only the replies without it
            // may begin with ME:4.
            EXPECT_EQ(reply.starts_with("ME:4"), !c.extraLines) << label;
        }
        child.signal(SIGTERM);
        EXPECT_EQ(child.exitCode(), 0) << label;
    }
}

TEST(ChargerSimProgram, WrongCommandLineSaysWhatInOneLineAndExitsWithTwo) {
    // Each command line is paired with a text its error message has to contain: the option, the
    // rejected value or the accepted choices.
    const std::pair<std::vector<std::string>, const char *> wrong[] = {
        {{"--bogus"}, "--bogus"},
        {{"--baud"}, "--baud"},
        {{"--baud", "1234"}, "19200 or 9600"},
        {{"--baud=19200x"}, "19200x"},
        {{"--slow", "-5"}, "--slow"},
        {{"--split", "soon"}, "soon"},
        {{"--omit="}, "--omit"},
        {{"--silent=yes"}, "--silent"},
        {{"extra"}, "extra"},
    };
    for (const auto &[arguments, mentions] : wrong) {
        Child child(arguments);
        ASSERT_TRUE(child.started());
        const std::string label = ::testing::PrintToString(arguments);
        EXPECT_EQ(child.exitCode(), 2) << label;
        const std::string error = child.errorOutput();
        EXPECT_TRUE(error.starts_with("charger-sim: ")) << label << ": " << error;
        EXPECT_NE(error.find(mentions), std::string::npos) << label << ": " << error;
        EXPECT_TRUE(error.ends_with("\nTry 'charger-sim --help' for more information.\n"))
            << label << ": " << error;
        // One newline ends the message and one the hint, so the message itself is a single line.
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 2) << label << ": " << error;
        EXPECT_EQ(child.output(), "") << label << ": no device was to be opened";
    }

    for (const char *helpOption : {"--help", "-h"}) {
        Child help({helpOption});
        ASSERT_TRUE(help.started());
        EXPECT_EQ(help.exitCode(), 0);
        EXPECT_NE(help.output().find("--split MS"), std::string::npos);
    }
    Child version({"--version"});
    ASSERT_TRUE(version.started());
    EXPECT_EQ(version.exitCode(), 0);
    // The version macro is a string literal, joined with its neighbours at compile time.
    EXPECT_EQ(version.output(), "charger-sim " VELMORA_VERSION_STRING "\n");
}

} // namespace
