#pragma once

#include <QObject>
#include <QString>

class QMimeData;
class QWidget;

namespace velmora {

// What a drop of `data` asks for: one file on this computer to load, or why nothing is loaded.
// Several files are refused rather than one picked, so the user never wonders which was taken.
struct DroppedFile {
    QString path;    // set when one local file was dropped
    QString refusal; // set otherwise: the message for the user
};
DroppedFile droppedFile(const QMimeData &data);

// Takes drags that carry files or links over a window and its fields, so that a file dropped
// anywhere on the window, a text field too, is offered to the window instead of its name being
// typed into the field. Drags of plain text pass on unchanged.
class FileDropFilter : public QObject {
    Q_OBJECT
public:
    // Watches `window` and every part of it that takes drops itself.
    explicit FileDropFilter(QWidget &window);

signals:
    void dropped(const DroppedFile &file);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace velmora
