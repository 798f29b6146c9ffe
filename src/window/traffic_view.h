#pragma once

#include <QPlainTextEdit>

class QAction;

namespace velmora {

// The line's traffic as the trace gives it, oldest at the top. It keeps the newest kKeptLines
// lines and drops older ones from the top, under a note that it did, as the serial log does.
// Read-only: its text is copied from its context menu, which also offers saveRequested().
class TrafficView : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kKeptLines = 2000;

    explicit TrafficView(QWidget *parent = nullptr);

    void appendLine(const QString &line);
    // Every line shown, each ended by a line break, for a file or the clipboard.
    QString allText() const;
    // Copies the selection, or every line when nothing is selected.
    void copyToClipboard();

    static QString droppedNote();
    // Wide enough for a line of a reply without scrolling.
    QSize sizeHint() const override;

signals:
    void saveRequested();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void dropOldestLines();

    bool m_dropped = false;
};

} // namespace velmora
