/*
 * Lists the serial ports, or searches them for the charger, and turns each outcome into an exit
 * status. The listing is done in one pass. The search runs in the event loop: runFind() connects
 * its handlers, starts the probe and enters exec(), and whichever handler ends the search hands
 * its status to QCoreApplication::exit(), which exec() then returns.
 */
#include "cli/port_commands.h"

#include "app/exit_status.h"
#include "app/failure_text.h"
#include "app/port_choice.h"
#include "app/standard_streams.h"
#include "app/termination_requests.h"
#include "charger/port_probe.h"
#include "cli/batch_output.h"
#include "cli/port_report.h"

#include <QCoreApplication>

namespace velmora {

namespace {

// Gives tr() the context under which the translations of these messages are looked up.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::BatchMode)
};

QStringList detectedCandidates() {
    QStringList names;
    for (const DetectedPort &port : detectSerialPorts())
        names << port.preferredName();
    return names;
}

// What the search found, said once it is over; the exit status that goes with it.
int reportSearch(const PortSearch &result, bool quiet) {
    for (const PortSearch::Skipped &skipped : result.skipped)
        say(Texts::tr("skipped %1: %2")
                .arg(skipped.port,
                     failureText(skipped.failure, Frontend::CommandLine, {skipped.port, {}})));
    // With no silent port either, no candidate got as far as being asked, so the message differs
    // while the status stays the same.
    if (!result.found) {
        say(result.silent.isEmpty()
                ? Texts::tr("no port could be tried, so the charger was not found")
                : Texts::tr("the charger did not answer on %1").arg(result.silent.join(", ")));
        return exitStatusOf(Failure::Kind::NoAnswer);
    }
    const PortSettings &found = *result.found;
    // The result goes out as a bare "port speed" pair, apart from the hint below. If it cannot be
    // printed, the search counts as failed although the charger answered.
    if (!print({QStringLiteral("%1 %2").arg(found.portName).arg(found.baudRate)}))
        return kExitFile;
    if (!quiet)
        say(Texts::tr("the charger answered on %1 at %2 baud; give it as --port %1 --baud %2")
                .arg(found.portName)
                .arg(found.baudRate));
    return kExitDone;
}

} // namespace

int runPorts(const CommandLine &line) {
    const QList<DetectedPort> ports = detectSerialPorts();
    // Comes before the empty check, so that a script gets an empty array and not a sentence.
    if (line.json)
        return print({QString::fromUtf8(portsJson(ports))}) ? kExitDone : kExitFile;
    if (ports.isEmpty()) {
        say(Texts::tr("No serial ports were found."));
        return kExitDone;
    }
    return print(portLines(ports)) ? kExitDone : kExitFile;
}

int runFind(const CommandLine &line, TerminationRequests &requests) {
    // Only when none are given: the enumeration reads every port's details.
    const QStringList candidates =
        line.portCandidates ? *line.portCandidates : detectedCandidates();
    // Covers an empty list from either source; neither the probe nor the event loop is started.
    if (candidates.isEmpty()) {
        say(Texts::tr("No serial ports were found."));
        return exitStatusOf(Failure::Kind::NoAnswer);
    }
    PortProbe probe(candidates);
    const bool showProgress = !line.quiet && isTerminal(stderr);
    QObject::connect(&probe, &PortProbe::trying, &probe,
                     [showProgress](const QString &port, qint32 baud) {
                         if (showProgress)
                             say(Texts::tr("trying %1 at %2 baud").arg(port).arg(baud));
                     });
    // Capturing line by reference holds because exec() below does not return until the search has
    // ended.
    QObject::connect(&probe, &PortProbe::finished, &probe, [&line](const PortSearch &result) {
        QCoreApplication::exit(reportSearch(result, line.quiet));
    });
    // Only selects go out, and each is short: a request to end stops the search at once.
    QObject::connect(&requests, &TerminationRequests::requested, &probe, [&probe, &requests] {
        probe.cancel();
        QCoreApplication::exit(requests.exitStatus());
    });
    // Started only after the handlers are connected, so that none of its signals is missed.
    probe.start();
    return QCoreApplication::exec();
}

} // namespace velmora
