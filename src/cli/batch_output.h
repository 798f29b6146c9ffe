#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// One message on standard error, after "velmora: ", its lines as lines.
void say(const QString &text);
// Lines for standard output, which scripts read; false (and said why) when it cannot be written.
bool print(const QStringList &lines);

} // namespace velmora
