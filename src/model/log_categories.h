#pragma once

#include <QLoggingCategory>

namespace velmora {

// The program's own diagnostic messages, for whoever chases a fault: each is off until a rule
// turns it on, as in any Qt program (QT_LOGGING_RULES="velmora.link.debug=true").
// velmora.link: every command text sent and every reply collected, with its size and time.
Q_DECLARE_LOGGING_CATEGORY(lcLink)
// velmora.file: every memory file loaded or saved.
Q_DECLARE_LOGGING_CATEGORY(lcFile)

} // namespace velmora
