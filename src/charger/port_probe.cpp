#include "charger/port_probe.h"

#include "charger/charger_protocol.h"
#include "charger/reply_block_rule.h"
#include "charger/reply_parser.h"
#include "charger/serial_link.h"

#include <QTimer>

namespace velmora {

namespace {

// The memory the probe asks for: every charger has it, and selecting it changes nothing.
constexpr int kProbedMemory = 0;

// Refusals that another speed cannot mend: the port itself is not to be had.
bool refusesThePort(Failure::Kind kind) {
    return kind != Failure::Kind::PortRefusesSettings;
}

} // namespace

PortProbe::PortProbe(QStringList candidates, QObject *parent)
    : QObject(parent), m_candidates(std::move(candidates)), m_link(std::make_unique<SerialLink>()) {
    connect(m_link.get(), &SerialLink::commandSent, this, [this] {
        if (!m_link->collectReply(replyBlockRule(m_replyWait)))
            advance();
    });
    connect(m_link.get(), &SerialLink::replyCollected, this, &PortProbe::onReply);
    connect(m_link.get(), &SerialLink::failed, this, &PortProbe::onFailed);
}

PortProbe::~PortProbe() = default;

void PortProbe::setStandIn(const QString &portName, ChargerPort *port) {
    m_link->setStandIn(portName, port);
}

void PortProbe::start() {
    if (m_running)
        return;
    m_running = true;
    m_result = {};
    m_port = 0;
    m_speed = 0;
    // From the event loop, so that a caller connects to finished() before an empty list ends.
    QTimer::singleShot(0, this, &PortProbe::tryNext);
}

void PortProbe::cancel() {
    m_running = false;
    m_link->close();
}

void PortProbe::tryNext() {
    if (!m_running)
        return;
    if (m_port >= m_candidates.size()) {
        finish();
        return;
    }
    const QString port = m_candidates.at(m_port);
    const qint32 baud = kSupportedBaudRates.at(size_t(m_speed));
    m_link->setSettings({port, baud});
    Failure failure;
    if (!m_link->ensureOpen(&failure)) {
        if (refusesThePort(failure.kind))
            skipPort(failure);
        else
            advance();
        return;
    }
    // Whatever the line held from before is no answer to this select.
    m_link->takeWaiting();
    emit trying(port, baud);
    if (!m_link->sendCommand(protocol::selectCommand(kProbedMemory), false))
        advance();
}

void PortProbe::onReply(const QByteArray &block) {
    if (!m_running)
        return;
    if (checkReplyBlock(block, kProbedMemory).isGood()) {
        m_result.found = m_link->settings();
        finish();
        return;
    }
    advance();
}

void PortProbe::onFailed(const Failure &failure) {
    if (!m_running)
        return;
    // A line lost while asking is a port that went away; a line that does not stop sending may
    // still speak at the other speed.
    if (failure.kind == Failure::Kind::LineLost)
        skipPort(failure);
    else
        advance();
}

void PortProbe::advance() {
    if (++m_speed >= qsizetype(kSupportedBaudRates.size())) {
        m_result.silent << m_candidates.at(m_port);
        m_speed = 0;
        ++m_port;
    }
    QTimer::singleShot(0, this, &PortProbe::tryNext);
}

void PortProbe::skipPort(const Failure &failure) {
    m_result.skipped.append({m_candidates.at(m_port), failure});
    m_speed = 0;
    ++m_port;
    QTimer::singleShot(0, this, &PortProbe::tryNext);
}

void PortProbe::finish() {
    m_running = false;
    m_link->close();
    emit finished(m_result);
}

} // namespace velmora
