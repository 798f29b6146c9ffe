#pragma once

#include "app/message_fold.h"
#include "model/failure.h"

#include <QString>

namespace velmora {

// Who reads a message: the window's user, who has its controls and Settings, or the command
// line's, who has its options.
enum class Frontend { Window, CommandLine };

// What the words for a failure may name beyond the failure itself.
struct FailureContext {
    QString portName;   // the port the command used
    QString backupPath; // where the settings from before a write are kept; empty without one
};

// A failed charger command in words for `frontend`'s user: the failure's detail, then the advice
// that names what this user can do where that is a control of the window or an option of the
// command line, and what the window shows of it (the table as it was, the marked rows).
QString failureText(const Failure &failure, Frontend frontend, const FailureContext &context = {});
// The same words for a message box that must fit the screen: what happened, how many values,
// and the advice (the backup and how to put it back); a long list is left to the details.
FoldedMessage failureBoxText(const Failure &failure, Frontend frontend,
                             const FailureContext &context = {});
// The sentence that names the backup of a write and how this user puts it back.
QString backupSentence(const QString &backupPath, Frontend frontend);
// A stopped command's summary, with the backup sentence when it names a backup.
QString stoppedText(const QString &summary, const QString &backupPath, Frontend frontend);

} // namespace velmora
