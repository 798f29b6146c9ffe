/*
 * Runs the save and load commands as chains of callbacks: a prompt asks for a name, its answer
 * continues the work, and the outcome goes to the caller's finished function. The form chosen at
 * construction decides both the question asked and the file format. The last name used is shared
 * by both commands and offered first in the next question.
 */
#include "memfile/memory_file_commands.h"

#include "memfile/csv_format.h"
#include "memfile/memory_file.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::MemoryFileCommands)
};

// No failure counts as Done, so the optional result of a save can be passed straight in; the
// settings stay empty, and only loadFrom() fills them.
FileCommandResult outcomeOf(std::optional<Failure> failure) {
    if (failure)
        return {FileCommandResult::Outcome::Failed, std::move(*failure), {}};
    return {FileCommandResult::Outcome::Done, {}, {}};
}

FileCommandResult ended(FileCommandResult::Outcome outcome) {
    return {outcome, {}, {}};
}

} // namespace

MemoryFileCommands::MemoryFileCommands(FilePrompts &prompts, Form form)
    : m_prompts(prompts), m_form(form) {}

const SettingsFileForm &MemoryFileCommands::fileForm() const {
    return m_form == Form::Csv ? csvFileForm() : memoryFileForm();
}

void MemoryFileCommands::save(const ChargerSettings &settings, Finished finished) {
    // Only a table with no memories at all ends quietly here; one that is partly filled goes on to
    // the check below and fails with a reason.
    if (settings.memories.isEmpty())
        return finished(ended(FileCommandResult::Outcome::NothingToDo));
    if (auto why = whySettingsCannotBeSaved(settings, fileForm())) {
        // Said before the user picks a file in vain (a read still filling the table, a character
        // the file cannot carry).
        why->detail.front() = why->detail.front().toUpper();
        why->detail = Texts::tr("%1; nothing was saved.").arg(why->detail);
        return finished(outcomeOf(std::move(why)));
    }
    // Holds its own copy of the settings, so a late answer saves the table as it was when save()
    // was called. It also holds this, so the object must still exist when the answer comes.
    auto chosen = [this, settings, finished = std::move(finished)](const QString &path) {
        if (path.isEmpty())
            return finished(ended(FileCommandResult::Outcome::Cancelled));
        // Kept before the save is tried, so a name whose save fails or is declined is still
        // offered next time.
        m_lastFileName = path;
        saveTo(path, settings, finished);
    };
    if (m_form == Form::Csv)
        m_prompts.askSaveCsvFileName(m_lastFileName, std::move(chosen));
    else
        m_prompts.askSaveFileName(m_lastFileName, std::move(chosen));
}

void MemoryFileCommands::saveTo(const QString &path, const ChargerSettings &settings,
                                const Finished &finished) {
    // A device or a folder is refused before the question, which would offer to replace it.
    if (auto failure = checkSaveTarget(path))
        return finished(outcomeOf(std::move(failure)));
    if (!QFileInfo::exists(path))
        return finished(
            outcomeOf(saveMemoryFile(path, settings, ExistingFile::Replace, fileForm())));
    // Captures the form itself instead of this, so the answer does not touch the command object.
    m_prompts.confirmReplace(path, [path, settings, finished, &form = fileForm()](bool replace) {
        if (!replace)
            return finished(ended(FileCommandResult::Outcome::Cancelled));
        finished(outcomeOf(saveMemoryFile(path, settings, ExistingFile::Replace, form)));
    });
}

void MemoryFileCommands::load(Finished finished) {
    auto chosen = [this, finished = std::move(finished)](const QString &path) {
        if (path.isEmpty())
            return finished(ended(FileCommandResult::Outcome::Cancelled));
        loadFrom(path, finished);
    };
    if (m_form == Form::Csv)
        m_prompts.askOpenCsvFileName(m_lastFileName, std::move(chosen));
    else
        m_prompts.askOpenFileName(m_lastFileName, std::move(chosen));
}

void MemoryFileCommands::loadFrom(const QString &path, Finished finished) {
    // Set here and not in load()'s callback, so a direct call with a path is remembered too, even
    // if the read fails.
    m_lastFileName = path;
    MemoryFileLoad read = loadMemoryFile(path, fileForm());
    if (!read.settings)
        return finished(outcomeOf(std::move(read.failure)));
    finished({FileCommandResult::Outcome::Done, {}, std::move(*read.settings)});
}

} // namespace velmora
