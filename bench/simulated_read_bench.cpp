// Read ALL through the built-in simulator's line, the path `velmora --simulate` takes, against
// the least its pacing and line time allow. It needs no pseudo-terminal, so the same figures come
// from Linux and from the Windows build under Wine, where they show what Wine's timers add.
//
//   simulated_read_bench [--rounds N] [--baud 9600]

#include "charger/charger_commands.h"
#include "charger/line_format.h"
#include "charger/serial_link.h"
#include "sim/simulated_line.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velmora;

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int rounds = 5;
    int baud = kDefaultBaudRate;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rounds"))
            rounds = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--baud")) {
            const int asked = args[++i].toInt();
            baud = isSupportedBaudRate(asked) ? asked : kDefaultBaudRate;
        }
    }

    sim::SimulatedLine line;
    SerialLink link;
    const QString name = QStringLiteral("simulator");
    link.setStandIn(name, &line);
    link.setSettings({name, baud});
    const qint64 pauseNs = qint64(link.timing().charPause.count()) * 1'000'000;
    const qint64 characterNs = characterTime(baud).count();

    // The floor: every character sent takes its pause; each reply's line time counts where it
    // outlasts the pause after the select's CR.
    qint64 floorNs = 0;
    for (int memory = 0; memory < 10; ++memory) {
        const qint64 replyBytes = qint64(line.charger().replyBlock(memory, {}).size());
        floorNs += 3 * pauseNs + std::max<qint64>(0, replyBytes * characterNs - pauseNs);
    }

    std::vector<double> walls;
    for (int round = 0; round < rounds; ++round) {
        const auto command = ChargerCommand::readAll(link);
        QEventLoop loop;
        bool ok = false;
        QObject::connect(command.get(), &ChargerCommand::finished, &loop, [&] {
            ok = true;
            loop.quit();
        });
        QObject::connect(command.get(), &ChargerCommand::failed, &loop, &QEventLoop::quit);
        QElapsedTimer wall;
        wall.start();
        command->start();
        loop.exec();
        if (!ok) {
            std::fprintf(stderr, "simulated_read_bench: the read failed\n");
            return 1;
        }
        walls.push_back(double(wall.nsecsElapsed()) / 1e9);
    }
    std::sort(walls.begin(), walls.end());
    const double median = walls[walls.size() / 2];
    const double floor = double(floorNs) / 1e9;
    std::printf("Read ALL over the simulated line at %d baud, %d rounds\n", baud, rounds);
    std::printf("  median %.3f s  fastest %.3f s  floor %.3f s  ratio %.2f\n", median,
                walls.front(), floor, median / floor);
    return 0;
}
