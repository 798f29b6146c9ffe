#pragma once

#include <QString>

class QWidget;

namespace velmora {

// The message that the remembered settings cannot be used, in a box over the window, which the
// window does not wait for.
void showSettingsProblem(QWidget &window, const QString &problem);

} // namespace velmora
