#include "window/main_window.h"

#include "table/memory_table_model.h"
#include "window/calibration_dialog.h"
#include "window/edit_history.h"
#include "window/status_line.h"

#include <QAction>
#include <QMenu>

// The calibration helper from the Tools menu: its value goes into the field as an edit, marked
// and undoable, and reaches the charger only by Write calibration data, after its preview.
namespace velmora {

void MainWindow::buildCalibrateAction() {
    mnu_calibrate = toolsGroup()->addAction(MainWindow::tr("&Calibrate ..."));
    mnu_calibrate->setObjectName(QStringLiteral("mnu_calibrate"));
    connect(mnu_calibrate, &QAction::triggered, this, &MainWindow::onCalibrateTriggered);
}

void MainWindow::onCalibrateTriggered() {
    auto *dialog = new CalibrationDialog(m_model->settings().calibration, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        m_history->putCalibration(dialog->field(), dialog->value());
        lblStatus->setStatus(
            MainWindow::tr("The %1 is now %2; Write calibration data sends it to the charger.")
                .arg(calibrationFieldName(dialog->field()), dialog->value()));
    });
    // open(), not exec(): no event loop of its own while the charger's replies may still come.
    dialog->open();
}

} // namespace velmora
