#pragma once

#include <QByteArray>
#include <QStringList>

namespace velmora {

// What keeps a translation source (.ts) from being complete, one line each: `checked` is the file
// as kept with the code, `updated` the same file after lupdate has brought it up to date with the
// code. An entry is unfinished (no translation yet, or one marked for review), missing (a text of
// the code that `checked` lacks), vanished (a text that has left the code) or carries other
// placeholders (%1, %n) than its source. Empty when the translation is complete; a file that
// cannot be read as a .ts is a problem too.
QStringList translationSourceProblems(const QByteArray &checked, const QByteArray &updated);

} // namespace velmora
