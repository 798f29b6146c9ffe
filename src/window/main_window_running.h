#pragma once

#include "charger/charger_commands.h"
#include "window/busy_cursor.h"
#include "window/main_window.h"

#include <functional>
#include <memory>

namespace velmora {

// The charger command the window runs, what kind of work it does, and the busy pointer it shows
// until it ends; shared by the window's files.
struct MainWindow::RunningCommand {
    std::unique_ptr<ChargerCommand> command;
    ChargerWork work;
    BusyCursor cursor;
    // For a write: starts it again accepting a backup without the charger's calibration.
    std::function<void()> againWithoutCalibration;
};

} // namespace velmora
