/*
 * Shows a serial link's traffic in a dockable text view and saves that text to a file. The dock's
 * toggle action drives it: when its state changes, listen() gives the trace to the link or takes
 * it away, and the lines the trace completes go to the view. The remembered state is written
 * separately, on a user's click or an accepted close. Saving goes through prompts that answer by
 * callback and, once a file is settled, ends in saveReported().
 */
#include "window/traffic_dock.h"

#include "app/remembered_switch.h"
#include "charger/line_trace.h"
#include "charger/serial_link.h"
#include "memfile/file_access.h"
#include "memfile/file_prompts.h"
#include "memfile/shown_text.h"
#include "window/traffic_view.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>
#include <QStyle>

namespace velmora {

namespace {
const QString kShownKey = QStringLiteral("window/traffic");
} // namespace

TrafficDock::TrafficDock(SerialLink &link, FilePrompts &prompts, QWidget *parent)
    : QDockWidget(TrafficDock::tr("Traffic"), parent), m_link(link), m_prompts(prompts),
      m_trace(std::make_unique<LineTrace>()) {
    setObjectName(QStringLiteral("dckTraffic"));
    m_view = new TrafficView(this);
    m_view->setObjectName(QStringLiteral("txtTraffic"));
    m_view->setAccessibleName(TrafficDock::tr("Traffic"));
    setWidget(m_view);
    connect(m_trace.get(), &LineTrace::lineReady, m_view, &TrafficView::appendLine);
    connect(m_view, &TrafficView::saveRequested, this, &TrafficDock::save);

    QAction *toggle = toggleViewAction();
    toggle->setObjectName(QStringLiteral("mnu_traffic"));
    toggle->setText(TrafficDock::tr("&Traffic"));
    connect(toggle, &QAction::toggled, this, &TrafficDock::listen);
    // Only the user's own choice is remembered: the entry, or the view's close box. The view
    // also hides as the window closes, and must show again at the next start.
    connect(toggle, &QAction::triggered, this, &TrafficDock::remember);
}

TrafficDock::~TrafficDock() {
    // Whatever hides the view as it goes is no size to fit.
    disconnect(toggleViewAction(), &QAction::toggled, nullptr, nullptr);
    // The link outlives the dock, so it must let go of the trace before m_trace is destroyed.
    m_link.setObserver(nullptr);
}

void TrafficDock::closeEvent(QCloseEvent *event) {
    QDockWidget::closeEvent(event);
    // The close box changes the toggle action without triggering it, so the choice is stored here;
    // a refused close stores nothing.
    if (event->isAccepted())
        remember(false);
}

void TrafficDock::remember(bool shown) {
    QSettings().setValue(kShownKey, shown);
}

void TrafficDock::showAsRemembered() {
    const bool shown = loadRememberedSwitch(kShownKey, false);
    setVisible(shown);
    // Before the window shows, the entry does not follow the view by itself.
    toggleViewAction()->setChecked(shown);
    // setChecked() signals only a change, so listen() is also called directly; setting the same
    // observer twice does no harm.
    listen(shown);
}

int TrafficDock::widthBeside() const {
    // isHidden() is false for a dock due to appear with a window not yet shown, so its width
    // counts already. A hint of 300 and a separator of 6 give 306.
    if (isHidden() || isFloating())
        return 0;
    return sizeHint().width() + style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent);
}

// An open line is flushed before the observer changes, so bytes from before a pause in listening
// are not joined to later ones.
void TrafficDock::listen(bool shown) {
    // Hidden, the link tells no one: the trace costs nothing then.
    m_trace->flush();
    m_link.setObserver(shown ? m_trace.get() : nullptr);
}

void TrafficDock::commandStarted(const QString &heading) {
    // A command that starts while the view is hidden gets no heading, even if the view is shown
    // before it ends.
    if (isHidden())
        return;
    m_trace->startCommand(heading);
}

void TrafficDock::commandEnded() {
    m_trace->flush();
}

void TrafficDock::save() {
    m_trace->flush();
    // An answer may come after the dock is gone; the pointer is then null, and both callbacks
    // check it before they use the dock.
    const QPointer<TrafficDock> self(this);
    m_prompts.askSaveFileName(QDir::home().filePath(TrafficDock::tr("traffic.txt")),
                              [self](const QString &path) {
                                  if (!self || path.isEmpty())
                                      return;
                                  // Only a file that already exists needs the second question.
                                  if (!QFileInfo::exists(path))
                                      return self->saveTo(path);
                                  self->m_prompts.confirmReplace(path, [self, path](bool replace) {
                                      if (self && replace)
                                          self->saveTo(path);
                                  });
                              });
}

void TrafficDock::saveTo(const QString &path) {
    const QString shown = shownFileName(path);
    if (const auto why = whyNotReplaceable(path)) {
        emit saveReported(TrafficDock::tr("The traffic was not saved to %1: %2").arg(shown, *why),
                          true);
        return;
    }
    // The text is taken now and not when save() was called, so lines that reached the view during
    // the prompts are saved too.
    if (const auto error = replaceFileWhole(path, m_view->allText().toUtf8())) {
        emit saveReported(TrafficDock::tr("The traffic was not saved to %1: %2").arg(shown, *error),
                          true);
        return;
    }
    emit saveReported(TrafficDock::tr("The traffic was saved to %1").arg(shown), false);
}

} // namespace velmora

namespace velmora {

// The doubled mark is set aside before single ones are removed: "&Save && close" keeps a
// placeholder for "&&", loses the first "&" and ends as "Save & close".
QString plainCaption(const QAction &entry) {
    QString caption = entry.text();
    // "&&" stands for a "&" of the caption itself.
    caption.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

} // namespace velmora
