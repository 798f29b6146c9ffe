#pragma once

#include "memfile/file_prompts.h"
#include "memfile/memory_file_format.h"
#include "model/charger_settings.h"
#include "model/failure.h"

#include <QString>

#include <functional>

namespace velmora {

// How a save or load ended.
struct FileCommandResult {
    enum class Outcome { Done, Cancelled, NothingToDo, Failed };
    Outcome outcome = Outcome::Done;
    // Failed: what went wrong (FileUnreadable, FileMalformed or FileUnwritable); its detail is
    // the message for the user.
    Failure failure;
    // A load that is Done: what the file holds.
    ChargerSettings settings;
};

// The save and load commands of the main window, from the first question to the last byte, for
// one form of file; CSV's export and import are the same commands with the CSV dialogs.
// Every file chosen in either dialog is proposed by both dialogs afterwards. A command hands its
// result to `finished` once the user has answered every question, which may be before it
// returns; the commands must outlive the questions they asked.
class MemoryFileCommands {
public:
    using Finished = std::function<void(const FileCommandResult &)>;

    // The program's own memory file, or CSV for a spreadsheet.
    enum class Form { MemoryFile, Csv };

    explicit MemoryFileCommands(FilePrompts &prompts, Form form = Form::MemoryFile);

    // Saves `settings` to a file the user chooses, asking before it replaces an existing one.
    // Without memories there is nothing to save and nothing is asked.
    void save(const ChargerSettings &settings, Finished finished);
    // Loads a file the user chooses; the result holds what it holds.
    void load(Finished finished);
    // Loads the file at `path` without asking which, with the same checks and results; the
    // dialogs propose it afterwards.
    void loadFrom(const QString &path, Finished finished);

    // The file last chosen in either dialog or loaded; empty until one is.
    QString lastFileName() const { return m_lastFileName; }
    // What the dialogs propose until a file is chosen: a file, or a folder to start in.
    void setLastFileName(const QString &path) { m_lastFileName = path; }

private:
    const SettingsFileForm &fileForm() const;
    void saveTo(const QString &path, const ChargerSettings &settings, const Finished &finished);

    FilePrompts &m_prompts;
    Form m_form;
    QString m_lastFileName;
};

} // namespace velmora
