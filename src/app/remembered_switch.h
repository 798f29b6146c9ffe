#pragma once

#include <QString>

namespace velmora {

// An on/off setting as last remembered under `key`. Only a clear value counts, a boolean or the
// text "true" or "false" (from a hand-edited file); anything else, or nothing, is `fallback`.
bool loadRememberedSwitch(const QString &key, bool fallback);

} // namespace velmora
