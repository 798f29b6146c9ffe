// How long the restore question takes to gather its offers from a full backup store: each of the
// kept backups is loaded and measured against the table, on the window's thread, before the list
// shows. Prints the median and the slowest of several rounds.
//
//   backup_offers_bench [--rounds N]

#include "memfile/backup_store.h"
#include "model/charger_settings.h"
#include "window/backup_offers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velmora;

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int rounds = 20;
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String("--rounds"))
            rounds = std::max(1, args[++i].toInt());

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const BackupStore store(dir.path());
    ChargerSettings settings;
    for (int m = 0; m < 10; ++m)
        settings.memories.append({QString::number(m), QStringLiteral("NiMh"),
                                  QString::number(800 + m), QStringLiteral("45"),
                                  QStringLiteral("5"), QStringLiteral("900"), QString()});
    settings.calibration = {QStringLiteral("2.5"), QStringLiteral("4.88")};
    const QDateTime start = QDateTime::currentDateTime().addDays(-1);
    for (int b = 0; b < BackupStore::kKept; ++b) {
        settings.memories[b % 10].current = QString::number(1000 + b);
        if (!store.save(settings, start.addSecs(b)).saved())
            return 1;
    }

    const ChargerSettings reference = settings;
    std::vector<double> ms;
    std::size_t offered = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        offered = backupOffers(store, reference).size();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("restore offers for %zu backups: median %.2f ms, slowest %.2f ms (%d rounds)\n",
                offered, ms[ms.size() / 2], ms.back(), rounds);
    return offered == std::size_t(BackupStore::kKept) ? 0 : 1;
}
