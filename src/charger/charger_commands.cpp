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
    std::function<void()> run;                       // Run
    std::function<QByteArray()> buildText;           // Send: built when the step starts, not before
    bool drain = false;                              // Send
    std::function<CollectRule()> rule;               // Collect: made when the step starts
    std::function<void(const QByteArray &)> onReply; // Collect
};

// How a memory's reply block is collected: it may end as soon as it holds everything, it waits
// the full gap while it might go on, and it waits patiently while it lacks a memory's lines.
CollectRule blockRule(std::chrono::milliseconds firstByteTimeout) {
    CollectRule rule;
    rule.firstByteTimeout = firstByteTimeout;
    rule.quietAfter = [](QByteArrayView block) {
        switch (assessReplyBlock(block)) {
        case BlockProgress::Complete:
            return CollectRule::Quiet::Short;
        case BlockProgress::HasRowKeys:
            return CollectRule::Quiet::Gap;
        case BlockProgress::LacksRowKeys:
            break;
        }
        return CollectRule::Quiet::Patient;
    };
    return rule;
}

// What one memory's read gave: the block that counts (the retry's, if there was one) and whether
// the charger sent anything at all for it.
struct MemoryRead {
    QByteArray block;
    BlockCheck check;
    bool heardAnything = false;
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
        Step step;
        step.run = std::move(fn);
        steps.push_back(std::move(step));
    }
    void send(std::function<QByteArray()> build, bool drain) {
        Step step;
        step.kind = Step::Kind::Send;
        step.buildText = std::move(build);
        step.drain = drain;
        steps.push_back(std::move(step));
    }
    void collect(std::function<CollectRule()> rule,
                 std::function<void(const QByteArray &)> onReply) {
        Step step;
        step.kind = Step::Kind::Collect;
        step.rule = std::move(rule);
        step.onReply = std::move(onReply);
        steps.push_back(std::move(step));
    }
    // A place in the step list that an earlier step may jump to.
    using Label = std::shared_ptr<std::size_t>;
    static Label newLabel() { return std::make_shared<std::size_t>(0); }
    void place(const Label &label) { *label = steps.size(); }
    void skipTo(const Label &label, std::function<bool()> when) {
        run([this, label, when = std::move(when)] {
            if (when())
                next = *label;
        });
    }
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
    // Selects memory n and collects its block, checked; a block that is missing, late, for
    // another memory or incomplete is asked for once more, after what waits on the line has been
    // taken away. `done` gets the block that counts.
    void addReadMemory(int n, std::function<void(int n, const MemoryRead &)> done);
    void logReceived(const QByteArray &bytes);
    void onMemoryRead(int n, const MemoryRead &read);
    void endRead();

    // The read: the table and the log are cleared at the first byte the charger sends, so a
    // charger that does not answer leaves them as they were.
    bool isRead = false;
    bool cleared = false;
    QStringList problems;

    void advance();
    void finish();
    void fail(const QString &message);
    void disconnectLink();
};

void ChargerCommand::Private::addReadAll() {
    isRead = true;
    // A port that cannot be opened fails before anything is sent or cleared.
    run([this] {
        QString error;
        if (!link.ensureOpen(&error))
            fail(error);
    });
    for (int n = 0; n < MemoryTable::kMemoryRows; ++n) {
        status(QStringLiteral("READING..."));
        run([this, n] { emit q.memoryStarted(n); });
        addReadMemory(n, [this](int index, const MemoryRead &read) { onMemoryRead(index, read); });
    }
    run([this] { endRead(); });
}

void ChargerCommand::Private::addReadMemory(int n,
                                            std::function<void(int, const MemoryRead &)> done) {
    auto read = std::make_shared<MemoryRead>();
    const Label end = newLabel();
    auto take = [this, read, n](const QByteArray &block) {
        read->block = block;
        read->check = checkReplyBlock(block, n);
        read->heardAnything = read->heardAnything || !block.isEmpty();
        logReceived(block);
    };
    run([read] { *read = {}; });
    send([n] { return protocol::selectCommand(n); }, false);
    collect([this] { return blockRule(link.timing().firstByteTimeout); }, take);
    skipTo(end, [read] { return read->check.isGood(); });
    // Once more: first what waits on the line (a late block, an echo), which belongs to no row.
    collect(
        [this] {
            CollectRule drain;
            drain.firstByteTimeout = link.effectiveQuietGap();
            return drain;
        },
        [this, read](const QByteArray &stale) {
            read->heardAnything = read->heardAnything || !stale.isEmpty();
            logReceived(stale);
        });
    send([n] { return protocol::selectCommand(n); }, false);
    // Twice the time for the first byte, so a charger that answers just after it is read right.
    collect([this] { return blockRule(2 * link.timing().firstByteTimeout); }, take);
    place(end);
    run([read, n, done = std::move(done)] { done(n, *read); });
}

void ChargerCommand::Private::logReceived(const QByteArray &bytes) {
    if (bytes.isEmpty())
        return;
    if (isRead && !cleared) {
        cleared = true;
        table.SetRows(1);
        emit q.readStarted();
    }
    emit q.replyReceived(bytes);
}

void ChargerCommand::Private::onMemoryRead(int n, const MemoryRead &read) {
    if (!read.heardAnything) {
        if (n == 0) {
            // Nothing has changed yet: the table, the fields and the log are as they were.
            const PortSettings port = link.settings();
            return fail(QStringLiteral("NO ANSWER: the charger on %1 did not answer.\n"
                                       "Check that the charger is switched on, that the cable is "
                                       "plugged in at both ends and that the speed (%2 baud) is "
                                       "the charger's. The table, the calibration values and "
                                       "the serial log are as they were.")
                            .arg(port.portName)
                            .arg(port.baudRate));
        }
        // The charger has stopped answering; the memories after this one are not asked.
        for (int m = n; m < MemoryTable::kMemoryRows; ++m) {
            table.AddItem(QString());
            problems << QStringLiteral("memory %1: no reply").arg(m);
            emit q.memoryProblem(m, QStringLiteral("no reply"));
        }
        next = steps.size() - 1; // straight to the end of the read
        return;
    }
    QByteArray copy = read.block; // the parser consumes its text; the log has the block whole
    ParseMemoryReply(copy, table, calibration);
    if (!read.check.isGood()) {
        problems << QStringLiteral("memory %1: %2").arg(n).arg(read.check.reason());
        emit q.memoryProblem(n, read.check.reason());
    }
}

void ChargerCommand::Private::endRead() {
    if (problems.isEmpty()) {
        emit q.statusChanged(QStringLiteral("READ OK."));
        return;
    }
    fail(QStringLiteral("READ INCOMPLETE: %1 of the %2 memories could not be read.\n%3\n"
                        "The table shows what came; those rows are marked. Read again, or check "
                        "the cable and the speed.")
             .arg(problems.size())
             .arg(MemoryTable::kMemoryRows)
             .arg(problems.join(QLatin1Char('\n'))));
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
            if (!link.collectReply(step.rule()))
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
            const Step &step = d->steps[d->next - 1];
            if (step.onReply)
                step.onReply(block);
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
