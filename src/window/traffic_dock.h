#pragma once

#include <QDockWidget>

#include <memory>

class QAction;

namespace velmora {

class FilePrompts;
class LineTrace;
class SerialLink;
class TrafficView;

// The "Traffic" view beside the window's controls: every byte on the line, with times, while it
// is shown. Hidden it does not listen to the link at all. Whether it shows is remembered.
class TrafficDock : public QDockWidget {
    Q_OBJECT
public:
    // `link` and `prompts` must outlive the dock.
    TrafficDock(SerialLink &link, FilePrompts &prompts, QWidget *parent);
    ~TrafficDock() override;

    // Shows the view or not, as it was when the program last ended; off at first.
    void showAsRemembered();
    // How much wider the window is for the view: nothing while it is hidden or floats.
    int widthBeside() const;

    // A charger command starts: its bytes are timed from now, under `heading`.
    void commandStarted(const QString &heading);
    // It has ended: a line it left open is shown as it stands.
    void commandEnded();
    TrafficView &view() { return *m_view; }
    // Asks for a file and saves every line to it; says on the status line how it went.
    void save();

signals:
    // A sentence for the status line: the save went well, or why not.
    void saveReported(const QString &text, bool failed);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void remember(bool shown);
    void listen(bool shown);
    void saveTo(const QString &path);

    SerialLink &m_link;
    FilePrompts &m_prompts;
    std::unique_ptr<LineTrace> m_trace;
    TrafficView *m_view = nullptr;
};

// "Read ALL data from charger" for "&Read ALL data from charger".
QString plainCaption(const QAction &entry);

} // namespace velmora
