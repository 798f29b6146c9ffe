#pragma once

#include <QString>

namespace velmora {

// `text` with every character that could move the cursor, clear or recolour a terminal, break a
// line or reorder what follows written as an escape instead: \t, \n and \r by name, other control
// characters as \xHH, line separators and bidirectional controls as \uHHHH. Everything else is
// left as it is.
QString escapeControlCharacters(const QString &text);

// A message of the program's own for the terminal: its lines as lines, each after `prefix`
// (continuation lines after as many blanks, so they read as part of it), ended by a line feed,
// and everything else escapeControlCharacters() escapes escaped, so that a port or file name in it
// can neither rewrite the terminal nor split the message.
QString terminalMessage(const QString &prefix, const QString &text);

// A file name as messages show it: in the platform's separators, control characters escaped, so a
// name can neither rewrite the terminal nor split a message.
QString shownFileName(const QString &path);

} // namespace velmora
