// window_soak: a day of use in the window. Runs Read ALL and Write ALL (with its backup and
// read-back) against the built-in simulator, cycle after cycle, and prints the process's
// resident memory every 50 cycles, with the serial log's lines and the backups kept, so that
// growth shows and can be told apart from the first cycles' warm-up.
//
//   window_soak [--cycles N] [--char-pause-ms MS]
//
// The pause per character sets only the pace; what a cycle keeps in memory does not depend on
// it. It runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include "app/simulated_charger.h"
#include "app/write_settings.h"
#include "charger/serial_link.h"
#include "memfile/backup_store.h"
#include "window/main_window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <unistd.h>

using namespace velmora;

namespace {

// Resident memory in MB, from the kernel's count of resident pages.
double residentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return -1;
    return double(fields[1].toLongLong()) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The cycles as the window lives them: every command starts from the application's own event
// loop once the one before has ended, so what the window frees later (deleteLater) is freed.
class Soak : public QObject {
public:
    Soak(MainWindow &window, int cycles) : m_window(window), m_cycles(cycles) {
        m_log = window.findChild<QPlainTextEdit *>(QStringLiteral("txtLog"));
        connect(&window, &MainWindow::chargerCommandEnded, this,
                [this] { QTimer::singleShot(0, this, [this] { next(); }); });
    }

    void start() {
        m_clock.start();
        std::printf("%6s %9s %9s %10s %8s\n", "cycle", "RSS MB", "vs 0 MB", "log lines", "backups");
        report();
        QTimer::singleShot(0, this, [this] { next(); });
    }
    int status() const { return m_status; }

private:
    void next() {
        if (m_readNext) {
            if (m_cycle > 0 && (m_cycle % 50 == 0 || m_cycle == m_cycles))
                report();
            if (m_cycle == m_cycles) {
                std::printf("window_soak: %.0f s in all\n", double(m_clock.elapsed()) / 1000.0);
                QCoreApplication::quit();
                return;
            }
            ++m_cycle;
            m_window.onReadAllTriggered();
        } else {
            m_window.onWriteAllTriggered();
        }
        m_readNext = !m_readNext;
        if (!m_window.isChargerCommandRunning()) {
            std::fprintf(stderr, "window_soak: cycle %d did not start (a question?)\n", m_cycle);
            m_status = 1;
            QCoreApplication::quit();
        }
    }

    void report() {
        const double rss = residentMegabytes();
        if (m_cycle == 0)
            m_start = rss;
        std::printf("%6d %9.1f %+9.1f %10d %8lld\n", m_cycle, rss, rss - m_start,
                    m_log->document()->blockCount(),
                    qlonglong(m_window.backups().backups().size()));
        std::fflush(stdout);
    }

    MainWindow &m_window;
    const int m_cycles;
    QPlainTextEdit *m_log = nullptr;
    QElapsedTimer m_clock;
    int m_cycle = 0;
    bool m_readNext = true;
    double m_start = 0;
    int m_status = 0;
};

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and backups of its own, never the user's.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    QApplication app(argc, argv);

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption cyclesOption(QStringLiteral("cycles"),
                                          QStringLiteral("read-and-write cycles (default 300)"),
                                          QStringLiteral("N"), QStringLiteral("300"));
    const QCommandLineOption pauseOption(QStringLiteral("char-pause-ms"),
                                         QStringLiteral("the link's pause per character (default "
                                                        "10, the program's own)"),
                                         QStringLiteral("MS"), QStringLiteral("10"));
    parser.addOptions({cyclesOption, pauseOption});
    parser.process(app);
    const int cycles = parser.value(cyclesOption).toInt();
    const int pauseMs = parser.value(pauseOption).toInt();

    // The preview before a write would wait for an answer that no one gives here.
    WriteSettings settings = loadRememberedWriteSettings();
    settings.askFirst = false;
    rememberWriteSettings(settings);
    const std::unique_ptr<SimulatedCharger> simulator = std::make_unique<SimulatedCharger>();
    MainWindow window(PortSettings{SimulatedCharger::portName(), kDefaultBaudRate});
    simulator->attachTo(window.link());
    window.setSimulatorPort(SimulatedCharger::portName());
    window.setBackupFolder(home.filePath(QStringLiteral("backups")));
    LinkTiming timing = window.link().timing();
    timing.charPause = std::chrono::milliseconds(pauseMs);
    window.link().setTiming(timing);
    window.show();

    std::printf("window_soak: %d read-and-write cycles, %d ms per character\n", cycles, pauseMs);
    Soak soak(window, cycles);
    soak.start();
    app.exec();
    return soak.status();
}
