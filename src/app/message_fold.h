#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// A message as a box shows it on any screen: a long list does not fit, so the box shows what
// happened, how many, and what to do, and keeps the whole message for "Show details".
struct FoldedMessage {
    QString text;
    QString details; // the whole message when `text` leaves its list out; empty otherwise
};

// The most lines a list may have to be shown whole in a box.
constexpr int kMostListedLines = 10;

// `head` says what happened (and how many), `list` is a line each, `tail` what to do. A list of
// up to kMostListedLines lines shows whole; a longer one is left to the details.
FoldedMessage foldedMessage(const QStringList &head, const QStringList &list,
                            const QStringList &tail = {});
// Any message: its first line says what happened, the lines after it are the list.
FoldedMessage foldedMessage(const QString &message);

} // namespace velmora
