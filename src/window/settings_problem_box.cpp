/*
 * Opens a warning box that belongs to the window and returns at once, leaving the box to delete
 * itself when it is closed.
 */
#include "window/settings_problem_box.h"

#include <QMessageBox>

namespace velmora {

void showSettingsProblem(QWidget &window, const QString &problem) {
    auto *box = new QMessageBox(QMessageBox::Warning, window.windowTitle(), problem,
                                QMessageBox::Ok, &window);
    box->setObjectName(QStringLiteral("settingsMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace velmora
