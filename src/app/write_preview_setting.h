#pragma once

namespace velmora {

// Whether the window shows what a write will change and asks before it sends anything, as last
// chosen in Setup; on until the user turns it off.
bool loadRememberedAskBeforeWriting();
void rememberAskBeforeWriting(bool ask);

} // namespace velmora
