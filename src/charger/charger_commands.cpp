#include "charger/charger_commands.h"

#include "charger/charger_protocol.h"
#include "charger/reply_parser.h"
#include "charger/serial_link.h"
#include "model/calibration_fields.h"
#include "model/memory_table.h"

#include <QMetaObject>

#include <functional>
#include <memory>
#include <vector>

namespace velmora {

namespace {

// One step of a command. A step either finishes at once (`run`) or starts a link operation whose
// signal moves the command on (`send`, `collect`).
struct Step {
    enum class Kind { Run, Send, Collect };
    Kind kind = Kind::Run;
    std::function<void()> run;             // Run
    std::function<QByteArray()> buildText; // Send: built when the step starts, not before
    bool drain = false;                    // Send
};

// Only a second command started beside a running one meets a busy link; the window and batch
// mode run one at a time, so this is a fault of the program, said plainly rather than hung on.
const QString kLinkBusy = QStringLiteral(
    "The serial port is still busy with another command; nothing more was sent. Try again.");

} // namespace

class ChargerCommand::Private {
public:
    Private(ChargerCommand &q, SerialLink &link, MemoryTable &table, CalibrationFields &calibration)
        : q(q), link(link), table(table), calibration(calibration) {}

    ChargerCommand &q;
    SerialLink &link;
    MemoryTable &table;
    CalibrationFields &calibration;
    std::vector<Step> steps;
    std::size_t next = 0;
    bool running = false;
    QList<QMetaObject::Connection> connections;

    void run(std::function<void()> fn) {
        steps.push_back({Step::Kind::Run, std::move(fn), {}, false});
    }
    void send(std::function<QByteArray()> build, bool drain) {
        steps.push_back({Step::Kind::Send, {}, std::move(build), drain});
    }
    void collect() { steps.push_back({Step::Kind::Collect, {}, {}, false}); }
    void status(const QString &text) {
        run([this, text] { emit q.statusChanged(text); });
    }

    QString cell(int index, int column) const { return table.TextMatrix(index + 1, column); }
    bool isMemoryRow(int index) const {
        return index >= 0 && index < MemoryTable::kMemoryRows && index + 1 < table.Rows();
    }

    void addWriteMemory(int index);
    void addWriteCalibration();
    void addReadAll();

    void advance();
    void finish();
    void fail(const QString &message);
    void disconnectLink();
};

void ChargerCommand::Private::addReadAll() {
    // The table and the log are cleared only once the port is open, so a port that cannot be
    // opened leaves the user's rows as they were.
    run([this] {
        QString error;
        if (!link.ensureOpen(&error))
            return fail(error);
        table.SetRows(1);
        emit q.readStarted();
    });
    for (int n = 0; n < MemoryTable::kMemoryRows; ++n) {
        status(QStringLiteral("READING..."));
        run([this, n] { emit q.memoryStarted(n); });
        send([n] { return protocol::selectCommand(n); }, false);
        collect();
    }
    status(QStringLiteral("READ OK."));
}

void ChargerCommand::Private::addWriteMemory(int index) {
    // Whether there is a row to write is decided when this memory's turn comes; a row that is
    // not a memory row sends nothing and leaves the status line alone.
    auto end = std::make_shared<std::size_t>(0);
    run([this, index, end] {
        if (!isMemoryRow(index))
            next = *end; // past this memory's own steps
    });
    status(QStringLiteral("WRITING MEM %1...").arg(index));
    run([this, index] { emit q.memoryStarted(index); });
    send([index] { return protocol::selectCommand(index); }, true);
    send([this, index] { return protocol::typeCommand(cell(index, 1)); }, true);
    send([this, index] { return protocol::valueCommand('C', cell(index, 2)); }, true);
    send([this, index] { return protocol::valueCommand('T', cell(index, 3)); }, true);
    send([this, index] { return protocol::valueCommand('D', cell(index, 4)); }, true);
    send([this, index] { return protocol::valueCommand('I', cell(index, 5)); }, true);
    status(QStringLiteral("WROTE OK."));
    *end = steps.size();
}

void ChargerCommand::Private::addWriteCalibration() {
    status(QStringLiteral("WRITING CALIBRATION DATA..."));
    send([this] { return protocol::valueCommand('A', calibration.mACalibration()); }, true);
    send([this] { return protocol::valueCommand('V', calibration.mVCalibration()); }, true);
    status(QStringLiteral("WROTE OK."));
}

void ChargerCommand::Private::advance() {
    while (running) {
        if (next >= steps.size())
            return finish();
        const Step &step = steps[next++];
        switch (step.kind) {
        case Step::Kind::Run:
            step.run();
            continue;
        case Step::Kind::Send:
            if (!link.SendCommand(step.buildText(), step.drain))
                return fail(kLinkBusy);
            return;
        case Step::Kind::Collect:
            if (!link.collectReply())
                return fail(kLinkBusy);
            return;
        }
    }
}

void ChargerCommand::Private::disconnectLink() {
    for (const QMetaObject::Connection &c : connections)
        QObject::disconnect(c);
    connections.clear();
}

void ChargerCommand::Private::finish() {
    running = false;
    disconnectLink();
    emit q.finished();
}

void ChargerCommand::Private::fail(const QString &message) {
    running = false;
    disconnectLink();
    emit q.failed(message);
}

ChargerCommand::ChargerCommand(SerialLink &link, MemoryTable &table, CalibrationFields &calibration)
    : d(std::make_unique<Private>(*this, link, table, calibration)) {}

ChargerCommand::~ChargerCommand() {
    d->disconnectLink();
}

void ChargerCommand::start() {
    if (d->running || d->next != 0)
        return;
    d->running = true;
    d->connections.append(
        connect(&d->link, &SerialLink::commandSent, this, [this] { d->advance(); }));
    d->connections.append(
        connect(&d->link, &SerialLink::replyCollected, this, [this](const QByteArray &block) {
            // The parser consumes its text; the log gets the block whole.
            QByteArray copy = block;
            ParseMemoryReply(copy, d->table, d->calibration);
            emit replyReceived(block);
            d->advance();
        }));
    d->connections.append(connect(&d->link, &SerialLink::failed, this,
                                  [this](const QString &message) { d->fail(message); }));
    // Begin from the event loop, so the caller has connected everything and returned first.
    QMetaObject::invokeMethod(
        this, [this] { d->advance(); }, Qt::QueuedConnection);
}

std::unique_ptr<ChargerCommand> ChargerCommand::readAll(SerialLink &link, MemoryTable &table,
                                                        CalibrationFields &calibration) {
    std::unique_ptr<ChargerCommand> command(new ChargerCommand(link, table, calibration));
    command->d->addReadAll();
    return command;
}

std::unique_ptr<ChargerCommand> ChargerCommand::writeMemory(int index, SerialLink &link,
                                                            MemoryTable &table,
                                                            CalibrationFields &calibration) {
    std::unique_ptr<ChargerCommand> command(new ChargerCommand(link, table, calibration));
    command->d->addWriteMemory(index);
    return command;
}

std::unique_ptr<ChargerCommand> ChargerCommand::writeCalibration(SerialLink &link,
                                                                 MemoryTable &table,
                                                                 CalibrationFields &calibration) {
    std::unique_ptr<ChargerCommand> command(new ChargerCommand(link, table, calibration));
    command->d->addWriteCalibration();
    return command;
}

std::unique_ptr<ChargerCommand> ChargerCommand::writeAll(SerialLink &link, MemoryTable &table,
                                                         CalibrationFields &calibration) {
    std::unique_ptr<ChargerCommand> command(new ChargerCommand(link, table, calibration));
    for (int n = 0; n < MemoryTable::kMemoryRows; ++n)
        command->d->addWriteMemory(n);
    command->d->addWriteCalibration();
    return command;
}

} // namespace velmora
