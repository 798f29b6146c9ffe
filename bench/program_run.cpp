/*
 * Runs a program once as a child process and measures its wall time, its CPU time and the bytes it
 * exchanged with the simulated charger. The child gets this process's environment with the
 * caller's changes laid over it, and its output goes to a log file that is read back only to
 * explain a failed exit. The simulator's counters are read before the spawn and after the child
 * has ended, so their differences cover the whole run.
 */
#include "program_run.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace velmora::bench {

namespace {

// Keyed by the text before the first '=', so a change replaces an inherited entry instead of
// standing beside it: "LC_ALL=C" is stored whole under LC_ALL, over whatever was there.
std::vector<std::string> mergedEnvironment(const std::vector<std::string> &changes) {
    std::map<std::string, std::string> variables;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        variables[text.substr(0, text.find('='))] = text;
    }
    for (const std::string &change : changes)
        variables[change.substr(0, change.find('='))] = change;
    std::vector<std::string> merged;
    for (const auto &[name, text] : variables)
        merged.push_back(text);
    return merged;
}

// The list borrows the strings' own buffers, so the texts must outlive it and stay unchanged while
// it is in use. The closing null marks the end for posix_spawn.
std::vector<char *> pointers(std::vector<std::string> &texts) {
    std::vector<char *> list;
    for (std::string &text : texts)
        list.push_back(text.data());
    list.push_back(nullptr);
    return list;
}

std::chrono::nanoseconds cpuOf(const rusage &usage) {
    auto time = [](const timeval &t) {
        return std::chrono::seconds{t.tv_sec} + std::chrono::microseconds{t.tv_usec};
    };
    return time(usage.ru_utime) + time(usage.ru_stime);
}

std::string logText(const std::string &path) {
    std::ifstream log(path);
    std::stringstream text;
    text << log.rdbuf();
    return text.str();
}

} // namespace

std::optional<ProgramRound> runProgram(const std::string &program,
                                       const std::vector<std::string> &arguments,
                                       const std::vector<std::string> &environment,
                                       const std::string &logPath, const SimProcess &sim,
                                       std::string &error) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = mergedEnvironment(environment);
    std::vector<char *> argvList = pointers(argv);
    std::vector<char *> envpList = pointers(envp);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Must follow the open: stderr then shares the log's descriptor and offset, and the two
    // streams do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

    // The charger's counters are read outside the timed span: they cost a file read each.
    IoCounters before;
    if (!sim.ioCounters(before, error))
        return std::nullopt;
    const auto wallBefore = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argvList.data(), envpList.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself and does not report through errno.
    if (spawned != 0) {
        error = program + ": " + std::strerror(spawned);
        return std::nullopt;
    }
    int status = 0;
    rusage usage{};
    // A signal can interrupt the wait, so it is repeated. wait4 also fills in the usage of this
    // one child, not a sum over earlier rounds.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const auto wallAfter = std::chrono::steady_clock::now();
    IoCounters after;
    if (!sim.ioCounters(after, error))
        return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const std::string how = WIFSIGNALED(status)
                                    ? "by signal " + std::to_string(WTERMSIG(status))
                                    : "with status " + std::to_string(WEXITSTATUS(status));
        error = program + " ended " + how + ": " + logText(logPath);
        return std::nullopt;
    }
    ProgramRound round;
    round.wall = wallAfter - wallBefore;
    round.cpu = cpuOf(usage);
    // The directions swap here: what the charger read is what the program sent.
    round.sent = after.readBytes - before.readBytes;
    round.received = after.writtenBytes - before.writtenBytes;
    return round;
}

} // namespace velmora::bench
