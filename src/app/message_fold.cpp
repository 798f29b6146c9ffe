/*
 * Shortens a message for a box by moving an overlong list into the details; the one-argument form
 * splits text into lines and hands them to the three-list form, which decides.
 */
#include "app/message_fold.h"

#include <QCoreApplication>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::MessageFold)
};

QString joinedLines(const QStringList &lines) {
    return lines.join(QLatin1Char('\n'));
}

} // namespace

FoldedMessage foldedMessage(const QStringList &head, const QStringList &list,
                            const QStringList &tail) {
    const QString whole = joinedLines(head + list + tail);
    if (list.size() <= kMostListedLines)
        return {whole, {}};
    const int count = int(list.size());
    const QString pointer =
        Texts::tr("The whole list, %n lines, is under \"Show Details...\".", "", count);
    return {joinedLines(head + QStringList{pointer} + tail), whole};
}

FoldedMessage foldedMessage(const QString &message) {
    const QStringList lines = message.split(QLatin1Char('\n'));
    // A one-line message gives an empty list here, so it comes back whole with empty details.
    return foldedMessage(lines.mid(0, 1), lines.mid(1));
}

} // namespace velmora
