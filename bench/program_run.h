#pragma once

#include "sim_process.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace velmora::bench {

// One whole run of a program, start-up and end included, against charger-sim.
struct ProgramRound {
    std::chrono::nanoseconds wall{0};
    std::chrono::nanoseconds cpu{0}; // user + system of the child, all its threads
    std::uint64_t sent = 0;          // by the program, as charger-sim read them
    std::uint64_t received = 0;      // by the program, as charger-sim wrote them
};

// Runs `program` with `arguments`, its environment this one's with `environment` ("NAME=value")
// put over it, and waits for it; its output goes to `logPath`. nullopt with `error` set when it
// could not start or did not end with status 0.
std::optional<ProgramRound> runProgram(const std::string &program,
                                       const std::vector<std::string> &arguments,
                                       const std::vector<std::string> &environment,
                                       const std::string &logPath, const SimProcess &sim,
                                       std::string &error);

} // namespace velmora::bench
