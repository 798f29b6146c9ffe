#include "window/main_window.h"

#include "window/shortcut_guard.h"
#include "window/status_line.h"
#include "window/traffic_dock.h"
#include "window/traffic_view.h"

#include <QAction>
#include <QMenu>

// The window's traffic view: shown beside the controls, toggled under Tools.
namespace velmora {

void MainWindow::buildTrafficDock() {
    m_traffic = new TrafficDock(*m_link, *m_prompts, this);
    m_traffic->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea |
                               Qt::BottomDockWidgetArea);
    addDockWidget(Qt::RightDockWidgetArea, m_traffic);
    m_traffic->showAsRemembered();
    // The menu's keys win in the view as in every text field: Ctrl+C writes the calibration.
    m_shortcutGuard->guard(&m_traffic->view());
    QAction *toggle = m_traffic->toggleViewAction();
    toolsMenu()->addAction(toggle);
    // The client area keeps its size: the window grows by the view and shrinks back. Queued:
    // the entry changes before the view shows or hides.
    connect(toggle, &QAction::toggled, this, &MainWindow::sizeToDesign, Qt::QueuedConnection);
    connect(m_traffic, &QDockWidget::topLevelChanged, this, &MainWindow::sizeToDesign,
            Qt::QueuedConnection);
    connect(m_traffic, &TrafficDock::saveReported, this, [this](const QString &text, bool failed) {
        if (failed)
            reportError(text);
        else
            lblStatus->setStatus(text);
    });
}

} // namespace velmora
