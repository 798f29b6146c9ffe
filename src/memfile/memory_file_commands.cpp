#include "memfile/memory_file_commands.h"

#include "memfile/memory_file.h"

#include <QFileInfo>

namespace velmora {

namespace {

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
    if (m_table.Rows() <= 1)
        return {FileCommandResult::Outcome::NothingToDo, QString()};
    if (m_table.Rows() - 1 < MemoryTable::kMemoryRows) {
        // A read is still filling the table: say so before the user picks a file in vain.
        return {FileCommandResult::Outcome::Failed,
                QStringLiteral("The table holds only %1 of the %2 memory rows; nothing was saved.")
                    .arg(m_table.Rows() - 1)
                    .arg(MemoryTable::kMemoryRows)};
    }

    const QString path = m_prompts.askSaveFileName(m_lastFileName);
    if (path.isEmpty())
        return {FileCommandResult::Outcome::Cancelled, QString()};
    m_lastFileName = path;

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
