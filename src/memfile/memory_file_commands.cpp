#include "memfile/memory_file_commands.h"

#include "memfile/memory_file.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::MemoryFileCommands)
};

FileCommandResult outcomeOf(const std::optional<QString> &error) {
    if (error)
        return {FileCommandResult::Outcome::Failed, *error};
    return {FileCommandResult::Outcome::Done, QString()};
}

} // namespace

MemoryFileCommands::MemoryFileCommands(MemoryTable &table, CalibrationFields &calibration,
                                       FilePrompts &prompts)
    : m_table(table), m_calibration(calibration), m_prompts(prompts) {}

FileCommandResult MemoryFileCommands::save() {
    if (holdsNoMemories(m_table))
        return {FileCommandResult::Outcome::NothingToDo, QString()};
    if (auto reason = whyTableCannotBeSaved(m_table, m_calibration)) {
        // Said before the user picks a file in vain (a read still filling the table, a character
        // the file cannot carry).
        reason->front() = reason->front().toUpper();
        return {FileCommandResult::Outcome::Failed,
                Texts::tr("%1; nothing was saved.").arg(*reason)};
    }

    const QString path = m_prompts.askSaveFileName(m_lastFileName);
    if (path.isEmpty())
        return {FileCommandResult::Outcome::Cancelled, QString()};
    m_lastFileName = path;

    // A device or a folder is refused before the question, which would offer to replace it.
    if (const auto error = checkSaveTarget(path))
        return outcomeOf(error);
    if (QFileInfo::exists(path) && !m_prompts.confirmReplace(path))
        return {FileCommandResult::Outcome::Cancelled, QString()};
    return outcomeOf(saveMemoryFile(path, m_table, m_calibration));
}

FileCommandResult MemoryFileCommands::load() {
    const QString path = m_prompts.askOpenFileName(m_lastFileName);
    if (path.isEmpty())
        return {FileCommandResult::Outcome::Cancelled, QString()};
    m_lastFileName = path;
    return outcomeOf(loadMemoryFile(path, m_table, m_calibration));
}

} // namespace velmora
