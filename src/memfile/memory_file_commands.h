#pragma once

#include "memfile/file_prompts.h"
#include "model/calibration_fields.h"
#include "model/memory_table.h"

#include <QString>

namespace velmora {

// How a save or load ended; `message` says why when it failed.
struct FileCommandResult {
    enum class Outcome { Done, Cancelled, NothingToDo, Failed };
    Outcome outcome = Outcome::Done;
    QString message;
};

// The save and load commands of the main window, from the first question to the last byte.
// Every file chosen in either dialog is proposed by both dialogs afterwards.
class MemoryFileCommands {
public:
    MemoryFileCommands(MemoryTable &table, CalibrationFields &calibration, FilePrompts &prompts);

    // Saves the table and the calibration fields to a file the user chooses, asking before it
    // replaces an existing one. With the heading row alone there is nothing to save and nothing
    // is asked.
    FileCommandResult save();
    // Loads a file the user chooses into the table and the calibration fields.
    FileCommandResult load();

    // The file last chosen in either dialog; empty until one is.
    QString lastFileName() const { return m_lastFileName; }

private:
    MemoryTable &m_table;
    CalibrationFields &m_calibration;
    FilePrompts &m_prompts;
    QString m_lastFileName;
};

} // namespace velmora
