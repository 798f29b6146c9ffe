#include "model/log_categories.h"

namespace velmora {

// Info and above: a debug line is shown only when a rule asks for it.
Q_LOGGING_CATEGORY(lcLink, "velmora.link", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFile, "velmora.file", QtInfoMsg)

} // namespace velmora
