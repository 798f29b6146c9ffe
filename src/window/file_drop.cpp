/*
 * Turns drags that carry URLs into a single dropped signal, whichever watched widget they land on.
 * The event filter accepts the drag and, on the drop itself, has droppedFile decide between a
 * local path and a refusal text.
 */
#include "window/file_drop.h"

#include "memfile/shown_text.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace velmora {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::FileDrop)
};
} // namespace

DroppedFile droppedFile(const QMimeData &data) {
    const QList<QUrl> urls = data.urls();
    if (urls.size() > 1)
        return {{},
                Texts::tr("%n files were dropped; drop one memory file at a time.", nullptr,
                          int(urls.size()))};
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return {{},
                Texts::tr("Only a memory file on this computer can be loaded, not \"%1\".")
                    .arg(escapeControlCharacters(urls.isEmpty() ? data.text()
                                                                : urls.first().toDisplayString()))};
    return {urls.first().toLocalFile(), {}};
}

// Qt delivers a drag to the innermost widget that accepts drops, so those parts need the filter
// too. Only children that exist and accept drops at this moment are found; build the window's
// controls first.
FileDropFilter::FileDropFilter(QWidget &window) : QObject(&window) {
    window.setAcceptDrops(true);
    window.installEventFilter(this);
    for (QWidget *part : window.findChildren<QWidget *>()) {
        if (part->acceptDrops())
            part->installEventFilter(this);
    }
}

bool FileDropFilter::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    // Drag enter and drag move events derive from QDropEvent, so one cast serves all three types.
    auto *drop = static_cast<QDropEvent *>(event);
    if (!drop->mimeData() || !drop->mimeData()->hasUrls())
        return QObject::eventFilter(watched, event);
    // Several files or a web link are accepted here as well: without that no drop would follow,
    // and the user would never see the refusal.
    drop->acceptProposedAction();
    if (type == QEvent::Drop)
        emit dropped(droppedFile(*drop->mimeData()));
    return true;
}

} // namespace velmora
