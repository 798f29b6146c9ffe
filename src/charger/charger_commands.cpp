#include "charger/charger_commands.h"

#include "charger/charger_protocol.h"
#include "charger/reply_parser.h"
#include "charger/serial_link.h"
#include "charger/write_check.h"
#include "model/calibration_fields.h"
#include "model/memory_table.h"
#include "model/number_form.h"
#include "model/plain_memory_table.h"

#include <QMetaObject>

#include <functional>
#include <memory>
#include <vector>

namespace velmora {

namespace {

// One step of a command. A step either finishes at once (`run`) or starts a link operation whose
// signal moves the command on (`send`, `collect`).
struct Step {
    enum class Kind { Run, Send, Collect, AwaitApproval };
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

// The calibration field as the window's signals number it: 0 mA/AD, 1 mV/AD.
int fieldNumber(CalibrationField field) {
    return field == CalibrationField::MilliAmps ? 0 : 1;
}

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
    bool ended = false;
    // stop() was called: the link's operation under way ends, then the command.
    bool stopRequested = false;
    // Waiting for proceed() or cancel() after changesPlanned().
    bool awaitingApproval = false;
    QList<QMetaObject::Connection> connections;

    // What a write has done so far, for the summary of a stopped one.
    struct Progress {
        QList<int> written;   // every text went out
        QList<int> confirmed; // read back as sent
        int partlyWritten = -1;
        bool calibrationWritten = false;
        bool calibrationPartly = false;
        bool calibrationConfirmed = false;
        int memoriesRead = 0;
    } progress;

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

    bool isMemoryRow(int index) const {
        return index >= 0 && index < MemoryTable::kMemoryRows && index + 1 < table.Rows();
    }

    // Before the port is touched: every text the write would send is checked, and the texts that
    // go out are the checked copy, so an edit made while the write runs cannot slip past it.
    void addCheck(std::function<WriteCheck()> check);
    void addWriteMemory(int index);
    void addWriteCalibration(int confirmWith);
    WriteCheck checked;
    // Before a write: reads every memory and the calibration into the backup and keeps it.
    void addBackup();
    void confirmMemory(const CheckedMemory &sent, const MemoryRead &read);
    void confirmCalibration(const CheckedCalibration &sent, const MemoryRead &read);
    // Ends a write whose values were not all confirmed.
    void failWrite(const QString &what, const QStringList &details);

    WriteOptions options;
    PlainMemoryTable backupTable;
    PlainCalibrationFields backupCalibration;
    QString backupPath;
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
    const Label readEnd = newLabel();

    // Before the first value goes out: the changes are handed over and the command waits.
    void addApproval();
    PlannedChanges plannedChanges() const;
    void awaitApproval() {
        Step step;
        step.kind = Step::Kind::AwaitApproval;
        steps.push_back(std::move(step));
    }

    void advance();
    void finish();
    void fail(const QString &message);
    // Whether the messages may speak of the window's table and Settings.
    bool inWindow() const { return link.frontend() == Frontend::Window; }
    // The sentence that names the backup of this write and how to put it back.
    QString whereTheBackupIs() const;
    void stop();
    void endStopped();
    QString stoppedSummary() const;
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
    place(readEnd);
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
            QString message = QStringLiteral("NO ANSWER: the charger on %1 did not answer.\n"
                                             "Check that the charger is switched on, that the "
                                             "cable is plugged in at both ends and that the speed "
                                             "(%2 baud) is the charger's.")
                                  .arg(port.portName)
                                  .arg(port.baudRate);
            if (inWindow())
                message += QStringLiteral(" The table, the calibration values and the serial "
                                          "log are as they were.");
            return fail(message);
        }
        // The charger has stopped answering; the memories after this one are not asked.
        for (int m = n; m < MemoryTable::kMemoryRows; ++m) {
            table.AddItem(QString());
            problems << QStringLiteral("memory %1: no reply").arg(m);
            emit q.memoryProblem(m, QStringLiteral("no reply"));
        }
        next = *readEnd;
        return;
    }
    QByteArray copy = read.block; // the parser consumes its text; the log has the block whole
    ParseMemoryReply(copy, table, calibration);
    progress.memoriesRead = n + 1;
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
    const QString next = inWindow()
                             ? QStringLiteral("The table shows what came; those rows are marked. "
                                              "Read again, or check the cable and the speed.")
                             : QStringLiteral("Read again, or check the cable and the speed.");
    fail(QStringLiteral("READ INCOMPLETE: %1 of the %2 memories could not be read.\n%3\n%4")
             .arg(problems.size())
             .arg(MemoryTable::kMemoryRows)
             .arg(problems.join(QLatin1Char('\n')), next));
}

void ChargerCommand::Private::addBackup() {
    if (!options.backup)
        return;
    run([this] {
        backupTable.SetRows(1);
        backupCalibration = {};
    });
    status(QStringLiteral("READING..."));
    for (int n = 0; n < MemoryTable::kMemoryRows; ++n) {
        run([this, n] { emit q.memoryStarted(n); });
        addReadMemory(n, [this](int index, const MemoryRead &read) {
            if (!read.check.isGood()) {
                return fail(QStringLiteral("NOTHING WRITTEN: the charger's settings could not be "
                                           "read for the backup (memory %1: %2).\nNothing was "
                                           "sent to change them. Check the charger and the "
                                           "cable, or %3.")
                                .arg(index)
                                .arg(read.check.reason(),
                                     inWindow() ? QStringLiteral("turn the backup off in Settings")
                                                : QStringLiteral("give --no-backup")));
            }
            QByteArray copy = read.block;
            ParseMemoryReply(copy, backupTable, backupCalibration);
        });
    }
    run([this] {
        const KeptBackup kept = options.keepBackup
                                    ? options.keepBackup(backupTable, backupCalibration)
                                    : KeptBackup{{}, QStringLiteral("no place to keep it")};
        if (!kept.error.isEmpty()) {
            return fail(QStringLiteral("NOTHING WRITTEN: the backup of the charger's settings "
                                       "could not be kept: %1\nNothing was sent to change them.")
                            .arg(kept.error));
        }
        backupPath = kept.path;
        emit q.backupSaved(kept.path);
    });
}

void ChargerCommand::Private::addCheck(std::function<WriteCheck()> check) {
    run([this, check = std::move(check)] {
        checked = check();
        if (checked.passed())
            return;
        // Cells and fields as the signals name them; the table as a whole is memory -2.
        auto where = [](const WriteProblem &problem) -> std::pair<int, int> {
            switch (problem.kind) {
            case WriteProblem::Kind::Cell:
                return {problem.memoryIndex, problem.column};
            case WriteProblem::Kind::Calibration:
                return {-1, fieldNumber(problem.field)};
            case WriteProblem::Kind::Table:
                break;
            }
            return {-2, 0};
        };
        for (const WriteProblem &problem : checked.problems)
            if (const auto [index, column] = where(problem); index != -2)
                emit q.valueProblem(index, column, problem.reason);
        const auto [index, column] = where(checked.problems.front());
        emit q.refused(index, column);
        const qsizetype count = checked.problems.size();
        fail(QStringLiteral("NOTHING SENT: %1 %2 cannot be written.\n%3")
                 .arg(count)
                 .arg(count == 1 ? QStringLiteral("value") : QStringLiteral("values"))
                 .arg(checked.message()));
    });
}

void ChargerCommand::Private::addWriteMemory(int index) {
    status(QStringLiteral("WRITING MEM %1...").arg(index));
    run([this, index] { emit q.memoryStarted(index); });
    // What goes out, and what the read-back compares with, is the checked copy of the row.
    auto sent = std::make_shared<CheckedMemory>();
    run([this, index, sent] {
        for (const CheckedMemory &memory : checked.memories)
            if (memory.index == index)
                *sent = memory;
    });
    // S n, then Y, C, T, D and I.
    for (int text = 0; text < 6; ++text) {
        send(
            [this, sent, text] {
                progress.partlyWritten = sent->index;
                return sent->commandTexts().at(text);
            },
            true);
    }
    run([this, sent] {
        progress.partlyWritten = -1;
        progress.written << sent->index;
    });
    if (options.verify) {
        addReadMemory(index,
                      [this, sent](int, const MemoryRead &read) { confirmMemory(*sent, read); });
    }
    status(QStringLiteral("WROTE OK."));
}

void ChargerCommand::Private::addWriteCalibration(int confirmWith) {
    status(QStringLiteral("WRITING CALIBRATION DATA..."));
    auto sent = std::make_shared<CheckedCalibration>();
    run([this, sent] { *sent = checked.calibration.value_or(CheckedCalibration{}); });
    // A, then V.
    for (int text = 0; text < 2; ++text) {
        send(
            [this, sent, text] {
                progress.calibrationPartly = true;
                return sent->commandTexts().at(text);
            },
            true);
    }
    run([this] {
        progress.calibrationPartly = false;
        progress.calibrationWritten = true;
    });
    if (options.verify) {
        // The calibration travels in every memory's block; selecting one changes nothing.
        addReadMemory(confirmWith, [this, sent](int, const MemoryRead &read) {
            confirmCalibration(*sent, read);
        });
    }
    status(QStringLiteral("WROTE OK."));
}

void ChargerCommand::Private::confirmMemory(const CheckedMemory &sent, const MemoryRead &read) {
    const struct {
        const char *key;
        int column;
        QString text;
    } values[] = {{"TY", 1, sent.typeCode},
                  {"CU", 2, sent.current},
                  {"TE", 3, sent.temperature},
                  {"DR", 4, sent.drop},
                  {"TL", 5, sent.time}};
    const int n = sent.index;
    if (!read.check.isGood()) {
        for (const auto &value : values)
            emit q.valueProblem(n, value.column, QStringLiteral("not confirmed"));
        return failWrite(
            QStringLiteral("memory %1").arg(n),
            {QStringLiteral("the charger's reply when asked again: %1").arg(read.check.reason())});
    }
    const QMap<QString, QString> reported = replyValues(read.block);
    QStringList differences;
    for (const auto &value : values) {
        const QString got = reported.value(QLatin1String(value.key));
        // Compared as numbers: the charger reports each value in its own form.
        if (numberForm(value.text) == got)
            continue;
        const QString shownSent = value.column == 1 ? protocol::typeName(value.text) : value.text;
        const QString shownGot = value.column == 1 ? protocol::typeName(got) : got;
        const QString reason =
            QStringLiteral("sent %1, the charger reports %2").arg(shownSent, shownGot);
        differences << QStringLiteral("%1: %2").arg(memoryColumnName(value.column), reason);
        emit q.valueProblem(n, value.column, reason);
    }
    if (!differences.isEmpty())
        return failWrite(QStringLiteral("memory %1").arg(n), differences);
    progress.confirmed << n;
}

void ChargerCommand::Private::confirmCalibration(const CheckedCalibration &sent,
                                                 const MemoryRead &read) {
    const QMap<QString, QString> reported =
        read.check.isGood() ? replyValues(read.block) : QMap<QString, QString>{};
    const bool carried =
        reported.contains(QStringLiteral("MA")) && reported.contains(QStringLiteral("MV"));
    if (!carried) {
        for (const CalibrationField field :
             {CalibrationField::MilliAmps, CalibrationField::MilliVolts})
            emit q.valueProblem(-1, fieldNumber(field), QStringLiteral("not confirmed"));
        return failWrite(
            QStringLiteral("the calibration"),
            {read.check.isGood()
                 ? QStringLiteral("the charger's replies carry no MA or MV line, so "
                                  "the calibration could not be confirmed")
                 : QStringLiteral("the charger's reply when asked: %1").arg(read.check.reason())});
    }
    QStringList differences;
    const struct {
        CalibrationField field;
        const char *key;
        QString text;
    } values[] = {{CalibrationField::MilliAmps, "MA", sent.mA},
                  {CalibrationField::MilliVolts, "MV", sent.mV}};
    for (const auto &value : values) {
        const QString got = reported.value(QLatin1String(value.key));
        if (numberForm(value.text) == got)
            continue;
        const QString reason =
            QStringLiteral("sent %1, the charger reports %2").arg(value.text, got);
        differences << QStringLiteral("%1: %2").arg(calibrationFieldName(value.field), reason);
        emit q.valueProblem(-1, fieldNumber(value.field), reason);
    }
    if (!differences.isEmpty())
        return failWrite(QStringLiteral("the calibration"), differences);
    progress.calibrationConfirmed = true;
}

void ChargerCommand::Private::failWrite(const QString &what, const QStringList &details) {
    QString message = (inWindow() ? QStringLiteral("WRITE NOT CONFIRMED: %1.\n%2\nThe table is "
                                                   "unchanged; nothing after %1 was written.")
                                  : QStringLiteral("WRITE NOT CONFIRMED: %1.\n%2\nNothing after "
                                                   "%1 was written."))
                          .arg(what, details.join(QLatin1Char('\n')));
    if (!backupPath.isEmpty())
        message += QLatin1Char('\n') + whereTheBackupIs();
    fail(message);
}

QString ChargerCommand::Private::whereTheBackupIs() const {
    return (inWindow() ? QStringLiteral("The charger's settings from before the write are kept in "
                                        "%1: Load it, then Write ALL, to put them back.")
                       : QStringLiteral("The charger's settings from before the write are kept in "
                                        "%1: velmora write with that file puts them back."))
        .arg(backupPath);
}

void ChargerCommand::Private::addApproval() {
    if (!options.confirmChanges)
        return;
    awaitApproval();
}

PlannedChanges ChargerCommand::Private::plannedChanges() const {
    // Without a backup read the charger's values are unknown: everything sent is listed.
    const bool known = options.backup;
    PlannedChanges changes;
    for (const CheckedMemory &memory : checked.memories) {
        const QString after[] = {protocol::typeName(memory.typeCode), memory.current,
                                 memory.temperature, memory.drop, memory.time};
        for (int column = 1; column <= 5; ++column) {
            const QString &value = after[column - 1];
            const QString before =
                known ? backupTable.TextMatrix(memory.index + 1, column) : QString();
            const QString sentForm = column == 1 ? value : numberForm(value);
            if (known && before == sentForm)
                continue;
            changes.append({memory.index, column, before, value});
        }
    }
    if (checked.calibration) {
        const QString after[] = {checked.calibration->mA, checked.calibration->mV};
        const QString before[] = {backupCalibration.mACalibration(),
                                  backupCalibration.mVCalibration()};
        for (int field = 0; field < 2; ++field) {
            if (known && before[field] == numberForm(after[field]))
                continue;
            changes.append({-1, field, known ? before[field] : QString(), after[field]});
        }
    }
    return changes;
}

void ChargerCommand::Private::advance() {
    while (running) {
        if (stopRequested)
            return endStopped();
        if (next >= steps.size())
            return finish();
        const Step &step = steps[next++];
        switch (step.kind) {
        case Step::Kind::Run:
            step.run();
            continue;
        case Step::Kind::AwaitApproval:
            awaitingApproval = true;
            emit q.changesPlanned(plannedChanges());
            return;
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
    ended = true;
    disconnectLink();
    emit q.finished();
}

void ChargerCommand::Private::fail(const QString &message) {
    running = false;
    ended = true;
    disconnectLink();
    emit q.failed(message);
}

void ChargerCommand::Private::stop() {
    if (ended || stopRequested)
        return;
    stopRequested = true;
    if (!running || awaitingApproval)
        return endStopped();
    // A text on its way goes out whole: the command ends when the link says it was sent. A
    // collection has nothing on the line to finish, so it ends now.
    if (link.state() == SerialLink::State::Collecting)
        link.endCollection();
}

void ChargerCommand::Private::endStopped() {
    running = false;
    ended = true;
    awaitingApproval = false;
    disconnectLink();
    emit q.stopped(stoppedSummary());
}

QString ChargerCommand::Private::stoppedSummary() const {
    auto memories = [](const QList<int> &list) {
        QStringList numbers;
        for (const int n : list)
            numbers << QString::number(n);
        return (list.size() == 1 ? QStringLiteral("memory ") : QStringLiteral("memories ")) +
               numbers.join(QStringLiteral(", "));
    };
    if (isRead) {
        return QStringLiteral("STOPPED: the read was stopped after %1 of the %2 memories; only "
                              "select commands were sent, so the charger is unchanged.")
            .arg(progress.memoriesRead)
            .arg(MemoryTable::kMemoryRows);
    }
    const bool anyWritten = !progress.written.isEmpty() || progress.partlyWritten >= 0 ||
                            progress.calibrationWritten || progress.calibrationPartly;
    if (!anyWritten) {
        return QStringLiteral(
            "STOPPED: nothing was sent to change the charger; its settings are as they were.");
    }
    QList<int> confirmed, unconfirmed, notWritten;
    for (const CheckedMemory &memory : checked.memories) {
        const int n = memory.index;
        if (progress.confirmed.contains(n))
            confirmed << n;
        else if (progress.written.contains(n))
            unconfirmed << n;
        else if (n != progress.partlyWritten)
            notWritten << n;
    }
    QStringList lines{QStringLiteral("STOPPED: the write was stopped.")};
    if (!confirmed.isEmpty())
        lines << QStringLiteral("Written and confirmed: %1.").arg(memories(confirmed));
    QStringList notConfirmed;
    if (!unconfirmed.isEmpty())
        notConfirmed << memories(unconfirmed);
    if (progress.calibrationWritten && !progress.calibrationConfirmed)
        notConfirmed << QStringLiteral("the calibration");
    if (!notConfirmed.isEmpty())
        lines << QStringLiteral("Written but not confirmed: %1.")
                     .arg(notConfirmed.join(QStringLiteral(", ")));
    if (progress.calibrationConfirmed)
        lines << QStringLiteral("Written and confirmed: the calibration.");
    if (progress.partlyWritten >= 0)
        lines << QStringLiteral("Partly written: memory %1, which may now hold old and new "
                                "values mixed.")
                     .arg(progress.partlyWritten);
    if (progress.calibrationPartly)
        lines << QStringLiteral("Partly written: the calibration (mA/AD only).");
    QStringList untouched;
    if (!notWritten.isEmpty())
        untouched << memories(notWritten);
    if (checked.calibration && !progress.calibrationWritten && !progress.calibrationPartly)
        untouched << QStringLiteral("the calibration");
    if (!untouched.isEmpty())
        lines << QStringLiteral("Not written: %1.").arg(untouched.join(QStringLiteral(", ")));
    lines << (backupPath.isEmpty()
                  ? QStringLiteral("No backup was kept of the settings from before the write.")
                  : whereTheBackupIs());
    return lines.join(QLatin1Char('\n'));
}

ChargerCommand::ChargerCommand(SerialLink &link, MemoryTable &table, CalibrationFields &calibration)
    : d(std::make_unique<Private>(*this, link, table, calibration)) {}

ChargerCommand::~ChargerCommand() {
    d->disconnectLink();
}

void ChargerCommand::stop() {
    d->stop();
}

void ChargerCommand::proceed() {
    if (!d->awaitingApproval || d->ended)
        return;
    d->awaitingApproval = false;
    d->advance();
}

void ChargerCommand::cancel() {
    if (!d->awaitingApproval || d->ended)
        return;
    d->awaitingApproval = false;
    d->running = false;
    d->ended = true;
    d->disconnectLink();
    emit cancelled();
}

void ChargerCommand::start() {
    if (d->running || d->ended || d->next != 0)
        return;
    d->running = true;
    d->connections.append(
        connect(&d->link, &SerialLink::commandSent, this, [this] { d->advance(); }));
    d->connections.append(
        connect(&d->link, &SerialLink::replyCollected, this, [this](const QByteArray &block) {
            // A stopped command takes nothing from a collection it cut short.
            const Step &step = d->steps[d->next - 1];
            if (step.onReply && !d->stopRequested)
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
                                                            CalibrationFields &calibration,
                                                            WriteOptions options) {
    std::unique_ptr<ChargerCommand> command(new ChargerCommand(link, table, calibration));
    Private &d = *command->d;
    d.options = std::move(options);
    // A row that is not a memory row sends nothing and says nothing, as before any check.
    const Private::Label end = Private::newLabel();
    d.skipTo(end, [&d, index] { return !d.isMemoryRow(index); });
    d.addCheck([&d, index] { return checkMemoryWrite(index, d.table); });
    d.addBackup();
    d.addApproval();
    d.addWriteMemory(index);
    d.place(end);
    return command;
}

std::unique_ptr<ChargerCommand> ChargerCommand::writeCalibration(SerialLink &link,
                                                                 MemoryTable &table,
                                                                 CalibrationFields &calibration,
                                                                 WriteOptions options) {
    std::unique_ptr<ChargerCommand> command(new ChargerCommand(link, table, calibration));
    Private &d = *command->d;
    d.options = std::move(options);
    d.addCheck([&d] { return checkCalibrationWrite(d.calibration); });
    d.addBackup();
    d.addApproval();
    d.addWriteCalibration(0);
    return command;
}

std::unique_ptr<ChargerCommand> ChargerCommand::writeAll(SerialLink &link, MemoryTable &table,
                                                         CalibrationFields &calibration,
                                                         WriteOptions options) {
    std::unique_ptr<ChargerCommand> command(new ChargerCommand(link, table, calibration));
    Private &d = *command->d;
    d.options = std::move(options);
    d.addCheck([&d] { return checkWriteAll(d.table, d.calibration); });
    d.addBackup();
    d.addApproval();
    for (int n = 0; n < MemoryTable::kMemoryRows; ++n)
        d.addWriteMemory(n);
    // The last memory written is selected already; asking it again confirms the calibration.
    d.addWriteCalibration(MemoryTable::kMemoryRows - 1);
    return command;
}

} // namespace velmora
