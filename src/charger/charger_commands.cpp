#include "charger/charger_commands.h"

#include "charger/charger_image.h"
#include "charger/charger_protocol.h"
#include "charger/reply_parser.h"
#include "charger/serial_link.h"
#include "charger/write_check.h"
#include "model/calibration_fields.h"
#include "model/memory_table.h"
#include "model/plain_memory_table.h"

#include <QMetaObject>

#include <algorithm>
#include <functional>
#include <memory>

namespace velmora {

namespace {

using std::chrono::milliseconds;

// A memory's reply block; with `wholeAt`, the keyed lines of the charger's blocks, a block that
// has them all ends at once.
CollectRule blockRule(milliseconds firstByteTimeout, int wholeAt) {
    CollectRule rule;
    rule.kind = CollectRule::Kind::ReplyBlock;
    rule.wholeAt = wholeAt;
    rule.firstByteTimeout = firstByteTimeout;
    return rule;
}

// The wait for a first byte, once the charger's reply time is known: twice that time and a
// margin, within bounds, so a slow charger is served and a silent one still given up on soon.
constexpr milliseconds kReplyTimeMargin{100};
constexpr milliseconds kLongestFirstByteWait{1000};

// What one memory's read gave: the block that counts (the retry's, if there was one), its check,
// and whether the charger sent anything at all for it.
struct MemoryRead {
    QByteArray block;
    BlockCheck check;
    bool heardAnything = false;
};

// "memory 3", "memories 0, 4"
QString memoryList(const QList<int> &memories) {
    QStringList numbers;
    for (const int n : memories)
        numbers << QString::number(n);
    const QString list = numbers.join(QStringLiteral(", "));
    return memories.size() == 1 ? ChargerCommand::tr("memory %1").arg(list)
                                : ChargerCommand::tr("memories %1").arg(list);
}

// Only a second command started beside a running one meets a busy link; the window and batch
// mode run one at a time, so this is a fault of the program, said plainly rather than hung on.
QString linkBusy() {
    return ChargerCommand::tr(
        "The serial port is still busy with another command; nothing more was sent. Try again.");
}

// Memories 0 to 9.
QList<int> everyMemory() {
    QList<int> memories;
    for (int n = 0; n < MemoryTable::kMemoryRows; ++n)
        memories << n;
    return memories;
}

} // namespace

class ChargerCommand::Private {
public:
    enum class Kind { Read, Write };

    Private(ChargerCommand &q, SerialLink &link, MemoryTable &table, CalibrationFields &calibration)
        : q(q), link(link), table(table), calibration(calibration) {}

    // A write command with its options; the caller gives it the body that says what it writes.
    static std::unique_ptr<ChargerCommand> newWrite(SerialLink &link, MemoryTable &table,
                                                    CalibrationFields &calibration,
                                                    WriteOptions options) {
        std::unique_ptr<ChargerCommand> command(new ChargerCommand(link, table, calibration));
        command->d->kind = Kind::Write;
        command->d->options = std::move(options);
        return command;
    }

    ChargerCommand &q;
    SerialLink &link;
    MemoryTable &table;
    CalibrationFields &calibration;
    Kind kind = Kind::Read; // set once, when the command is made
    // What the command does, from start() on.
    std::function<void()> body;

    bool running = false;
    bool ended = false;
    bool stopRequested = false;
    bool awaitingApproval = false;
    QList<QMetaObject::Connection> connections;

    // The link: one operation at a time, each with what follows it.
    void send(const QByteArray &text, bool drain, std::function<void()> then);
    void collect(const CollectRule &rule, std::function<void(const QByteArray &)> then);
    void onSent();
    void onCollected(const QByteArray &block);
    std::function<void()> afterSent;
    std::function<void(const QByteArray &)> afterCollected;

    // The phases every command is made of, in the order they go on the wire.
    // Takes away what waits on the line, to the log, and waits until it has been quiet; with
    // `atLeast` zero and nothing waiting it goes on at once.
    void resynchronise(milliseconds atLeast, std::function<void()> then);
    // On a resynchronised line: selects memory n and collects its block, checked; a bad block
    // is asked for once more.
    void readMemory(int n, std::function<void(const MemoryRead &)> then);
    void selectAndCollect(int n, milliseconds firstByteWait, std::shared_ptr<MemoryRead> read,
                          std::function<void()> then);
    // Reads the memories `which` from place `next` on, in turn, handing each to `each`; when
    // `each` answers false, the rest are not asked.
    using EachMemory = std::function<bool(int, const MemoryRead &)>;
    void readMemories(QList<int> which, qsizetype next, EachMemory each,
                      std::function<void()> then);
    milliseconds firstByteWait() const;
    void logReceived(const QByteArray &bytes);
    std::optional<milliseconds> replyTime; // learned from the first good reply
    int blockKeyedLines = 0;               // likewise: how many keyed lines a block has

    // Read ALL.
    void readAll();
    bool onMemoryRead(int n, const MemoryRead &read);
    void endRead();
    bool calibrationOptional = false;
    bool cleared = false;
    bool calibrationRead = false;
    QStringList problems;
    int memoriesRead = 0;

    // A write: check, back up, plan, ask, send what differs, verify.
    void write(std::function<WriteCheck()> check);
    bool refuseUnlessPassed();
    void backUp(std::function<void()> then);
    void planAndAsk();
    void sendPlanned();
    void sendMemory(qsizetype next, std::function<void()> then);
    void sendCalibration(std::function<void()> then);
    void sendTexts(QList<QByteArray> texts, std::function<void()> then);
    void verify();
    void compareWithCharger(const ChargerImage &expected, const ChargerImage &reported);
    void failWrite(const QStringList &details);

    WriteOptions options;
    WriteCheck checked;
    // Why the calibration is left alone when the check gave none to write.
    QString calibrationLeftAlone;
    ChargerImage backupImage;
    bool backupRead = false;
    QString backupPath;
    QList<CheckedMemory> plannedMemories;
    std::optional<CheckedCalibration> plannedCalibration;

    // What a write has done so far, for the summary of a stopped one.
    QList<int> written;
    int partlyWritten = -1;
    bool calibrationWritten = false;
    bool calibrationPartly = false;

    // Marks the command ended and lets go of the link; false when it had ended already, so each
    // command gives exactly one of its last signals.
    bool end();
    void finish(const QString &status);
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

// ---------------------------------------------------------------- the link

void ChargerCommand::Private::send(const QByteArray &text, bool drain, std::function<void()> then) {
    afterSent = std::move(then);
    if (!link.SendCommand(text, drain))
        fail(linkBusy());
}

void ChargerCommand::Private::collect(const CollectRule &rule,
                                      std::function<void(const QByteArray &)> then) {
    afterCollected = std::move(then);
    if (!link.collectReply(rule))
        fail(linkBusy());
}

void ChargerCommand::Private::onSent() {
    // A stopped command ends once its text has gone out whole.
    if (stopRequested)
        return endStopped();
    if (auto then = std::exchange(afterSent, {}))
        then();
}

void ChargerCommand::Private::onCollected(const QByteArray &block) {
    // A collection cut short by stop() counts for nothing.
    if (stopRequested)
        return endStopped();
    if (auto then = std::exchange(afterCollected, {}))
        then(block);
}

// ---------------------------------------------------------------- shared phases

void ChargerCommand::Private::resynchronise(milliseconds atLeast, std::function<void()> then) {
    const QByteArray waiting = link.takeWaiting();
    logReceived(waiting);
    if (waiting.isEmpty() && atLeast.count() == 0)
        return then();
    CollectRule quiet;
    quiet.firstByteTimeout = std::max(atLeast, link.effectiveQuietGap());
    collect(quiet, [this, then = std::move(then)](const QByteArray &stale) {
        logReceived(stale);
        then();
    });
}

void ChargerCommand::Private::readMemory(int n, std::function<void(const MemoryRead &)> then) {
    auto read = std::make_shared<MemoryRead>();
    resynchronise(milliseconds{0}, [this, n, read, then = std::move(then)] {
        selectAndCollect(n, firstByteWait(), read, [this, n, read, then] {
            if (read->check.isGood())
                return then(*read);
            // Once more, on a line that has been quiet: a late block or an echo is taken away.
            resynchronise(link.effectiveQuietGap(), [this, n, read, then] {
                // Twice the wait, so a charger that answers just after it is read right, and no
                // more than the longest wait, so a silent one is given up on in about two seconds.
                const milliseconds wait =
                    std::min(2 * firstByteWait(), std::max(kLongestFirstByteWait, firstByteWait()));
                selectAndCollect(n, wait, read, [read, then] { then(*read); });
            });
        });
    });
}

void ChargerCommand::Private::selectAndCollect(int n, milliseconds firstByteWait,
                                               std::shared_ptr<MemoryRead> read,
                                               std::function<void()> then) {
    send(protocol::selectCommand(n), false, [=, this] {
        collect(blockRule(firstByteWait, blockKeyedLines), [=, this](const QByteArray &block) {
            read->block = block;
            read->check = checkReplyBlock(block, n);
            read->heardAnything = read->heardAnything || !block.isEmpty();
            logReceived(block);
            if (read->check.isGood() && !replyTime) {
                replyTime = link.lastFirstByteDelay();
                blockKeyedLines = read->check.keyedLines;
            }
            then();
        });
    });
}

void ChargerCommand::Private::readMemories(QList<int> which, qsizetype next, EachMemory each,
                                           std::function<void()> then) {
    if (next >= which.size())
        return then();
    const int n = which.at(next);
    emit q.memoryStarted(n);
    readMemory(n, [=, this](const MemoryRead &read) {
        const bool goOn = each(n, read);
        if (ended)
            return;
        if (!goOn)
            return then();
        readMemories(which, next + 1, each, then);
    });
}

milliseconds ChargerCommand::Private::firstByteWait() const {
    const milliseconds standard = link.timing().firstByteTimeout;
    if (!replyTime)
        return standard;
    return std::clamp(2 * *replyTime + kReplyTimeMargin, standard, kLongestFirstByteWait);
}

void ChargerCommand::Private::logReceived(const QByteArray &bytes) {
    if (bytes.isEmpty())
        return;
    if (kind == Kind::Read && !cleared) {
        cleared = true;
        table.SetRows(1);
        emit q.readStarted();
    }
    emit q.replyReceived(bytes);
}

// ---------------------------------------------------------------- Read ALL

void ChargerCommand::Private::readAll() {
    // A port that cannot be opened fails before anything is sent or cleared.
    QString error;
    if (!link.ensureOpen(&error))
        return fail(error);
    emit q.statusChanged(ChargerCommand::tr("READING..."));
    readMemories(
        everyMemory(), 0, [this](int n, const MemoryRead &read) { return onMemoryRead(n, read); },
        [this] { endRead(); });
}

bool ChargerCommand::Private::onMemoryRead(int n, const MemoryRead &read) {
    if (n > 0)
        emit q.statusChanged(ChargerCommand::tr("READING..."));
    if (!read.heardAnything) {
        if (n == 0) {
            // Nothing has changed yet: the table, the fields and the log are as they were.
            const PortSettings port = link.settings();
            QString message =
                ChargerCommand::tr("NO ANSWER: the charger on %1 did not answer.\n"
                                   "Check that the charger is switched on, that the "
                                   "cable is plugged in at both ends and that the speed "
                                   "(%2 baud) is the charger's.")
                    .arg(port.portName)
                    .arg(port.baudRate);
            if (inWindow())
                message += ChargerCommand::tr(" The table, the calibration values and the serial "
                                              "log are as they were.");
            fail(message);
            return false;
        }
        // The charger has stopped answering; the memories after this one are not asked.
        for (int m = n; m < MemoryTable::kMemoryRows; ++m) {
            table.AddItem(QString());
            problems << ChargerCommand::tr("memory %1: no reply").arg(m);
            emit q.memoryProblem(m, ChargerCommand::tr("no reply"));
        }
        return false;
    }
    memoriesRead = n + 1;
    if (read.check.isGood()) {
        // The row and the calibration come from the block's own ME line on.
        QByteArray own = read.block.sliced(read.check.rowStart);
        ParseMemoryReply(own, table, calibration);
        calibrationRead = calibrationRead || read.check.carriesCalibration();
        return true;
    }
    // The row shows what came, marked; a bad block's calibration is not taken.
    QByteArray copy = read.block;
    PlainCalibrationFields ignored;
    ParseMemoryReply(copy, table, ignored);
    problems << ChargerCommand::tr("memory %1: %2").arg(n).arg(read.check.reason());
    emit q.memoryProblem(n, read.check.reason());
    return true;
}

void ChargerCommand::Private::endRead() {
    if (ended)
        return;
    if (!problems.isEmpty()) {
        const QString next =
            inWindow()
                ? ChargerCommand::tr("The table shows what came; those rows are marked. Read "
                                     "again, or check the cable and the speed.")
                : ChargerCommand::tr("Read again, or check the cable and the speed.");
        return fail(
            ChargerCommand::tr("READ INCOMPLETE: %1 of the %2 memories could not be read.\n%3\n%4")
                .arg(problems.size())
                .arg(MemoryTable::kMemoryRows)
                .arg(problems.join(QLatin1Char('\n')), next));
    }
    if (!calibrationRead && !calibrationOptional) {
        return fail(
            ChargerCommand::tr(
                "NO CALIBRATION: the charger's replies carry no MA and MV lines.\n") +
            (inWindow()
                 ? ChargerCommand::tr("The table holds the ten memories; the calibration "
                                      "fields are as they were, so a file saved now does not "
                                      "hold the charger's calibration.")
                 : ChargerCommand::tr("Nothing was saved; give --no-calibration to save the "
                                      "memories with empty calibration values.")));
    }
    finish(calibrationRead
               ? ChargerCommand::tr("READ OK.")
               : ChargerCommand::tr("READ OK. The charger sent no calibration values."));
}

// ---------------------------------------------------------------- writes

void ChargerCommand::Private::write(std::function<WriteCheck()> check) {
    // Before the port is touched: every text the write would send is checked, and the texts that
    // go out are the checked copy, so an edit made while the write runs cannot slip past it.
    checked = check();
    if (!refuseUnlessPassed())
        return;
    if (!options.safety.backup)
        return planAndAsk();
    backUp([this] { planAndAsk(); });
}

bool ChargerCommand::Private::refuseUnlessPassed() {
    if (checked.passed())
        return true;
    // Cells and fields as the signals name them; the table as a whole is memory -2.
    auto where = [](const WriteProblem &problem) -> std::pair<int, int> {
        switch (problem.kind) {
        case WriteProblem::Kind::Cell:
            return {problem.memoryIndex, problem.column};
        case WriteProblem::Kind::Calibration:
            return {-1, calibrationFieldNumber(problem.field)};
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
    fail(checked.summary() + QLatin1Char('\n') + checked.message());
    return false;
}

void ChargerCommand::Private::backUp(std::function<void()> then) {
    emit q.statusChanged(ChargerCommand::tr("READING..."));
    readMemories(
        everyMemory(), 0,
        [this](int n, const MemoryRead &read) {
            if (!read.check.isGood()) {
                fail(ChargerCommand::tr("NOTHING WRITTEN: the charger's settings could not be "
                                        "read for the backup (memory %1: %2).\nNothing was "
                                        "sent to change them. Check the charger and the "
                                        "cable, or %3.")
                         .arg(n)
                         .arg(read.check.reason(),
                              inWindow() ? ChargerCommand::tr("turn the backup off in Settings")
                                         : ChargerCommand::tr("give --no-backup")));
                return false;
            }
            backupImage.take(n, read.check);
            return true;
        },
        [this, then = std::move(then)] {
            // The backup file holds what the charger holds, as a read would show it.
            PlainMemoryTable backupTable;
            PlainCalibrationFields backupCalibration;
            for (const ChargerImage::Memory &memory : backupImage.memories) {
                QStringList cells{QString::number(backupTable.Rows() - 1)};
                for (const QString &value : memory.values)
                    cells << (cells.size() == 1 ? protocol::typeName(value) : value);
                backupTable.AddItem(cells.join(QLatin1Char('\t')));
            }
            backupCalibration.setMACalibration(backupImage.mACalibration.value_or(QString()));
            backupCalibration.setMVCalibration(backupImage.mVCalibration.value_or(QString()));
            const KeptBackup kept = options.keepBackup
                                        ? options.keepBackup(backupTable, backupCalibration)
                                        : KeptBackup{{}, ChargerCommand::tr("no place to keep it")};
            if (!kept.error.isEmpty()) {
                return fail(ChargerCommand::tr("NOTHING WRITTEN: the backup of the charger's "
                                               "settings could not be kept: %1\nNothing was sent "
                                               "to change them.")
                                .arg(kept.error));
            }
            backupRead = true;
            backupPath = kept.path;
            emit q.backupSaved(kept.path);
            then();
        });
}

void ChargerCommand::Private::planAndAsk() {
    // Only what differs goes out, unless every memory is to be sent or nothing is known.
    const bool known = backupRead && !options.safety.sendAll;
    for (const CheckedMemory &memory : checked.memories)
        if (!known || !holdsMemory(backupImage, memory))
            plannedMemories << memory;
    if (checked.calibration && (!known || !holdsCalibration(backupImage, *checked.calibration)))
        plannedCalibration = checked.calibration;
    if (!options.confirmChanges)
        return sendPlanned();
    awaitingApproval = true;
    emit q.changesPlanned(plannedChanges(checked, backupRead ? &backupImage : nullptr));
}

void ChargerCommand::Private::sendPlanned() {
    if (plannedMemories.isEmpty() && !plannedCalibration) {
        QString status = ChargerCommand::tr("NOTHING TO WRITE: the charger already holds these "
                                            "settings; nothing was sent.");
        if (!calibrationLeftAlone.isEmpty())
            status += QLatin1Char(' ') + calibrationLeftAlone;
        return finish(status);
    }
    sendMemory(0, [this] { sendCalibration([this] { verify(); }); });
}

void ChargerCommand::Private::sendMemory(qsizetype next, std::function<void()> then) {
    if (next >= plannedMemories.size())
        return then();
    const CheckedMemory &memory = plannedMemories.at(next);
    emit q.statusChanged(ChargerCommand::tr("WRITING MEM %1...").arg(memory.index));
    emit q.memoryStarted(memory.index);
    QList<QByteArray> texts = memory.commandTexts(); // S n, then Y, C, T, D and I
    const QByteArray select = texts.takeFirst();
    send(select, true, [this, next, texts, then = std::move(then)] {
        partlyWritten = plannedMemories.at(next).index;
        sendTexts(texts, [this, next, then] {
            partlyWritten = -1;
            written << plannedMemories.at(next).index;
            sendMemory(next + 1, then);
        });
    });
}

void ChargerCommand::Private::sendCalibration(std::function<void()> then) {
    if (!plannedCalibration)
        return then();
    emit q.statusChanged(ChargerCommand::tr("WRITING CALIBRATION DATA..."));
    calibrationPartly = true;
    sendTexts(plannedCalibration->commandTexts(), [this, then = std::move(then)] {
        calibrationPartly = false;
        calibrationWritten = true;
        then();
    });
}

void ChargerCommand::Private::sendTexts(QList<QByteArray> texts, std::function<void()> then) {
    if (texts.isEmpty())
        return then();
    const QByteArray text = texts.takeFirst();
    send(text, true,
         [this, texts = std::move(texts), then = std::move(then)] { sendTexts(texts, then); });
}

void ChargerCommand::Private::verify() {
    if (!options.safety.verify)
        return finish(ChargerCommand::tr("WROTE OK."));
    emit q.statusChanged(ChargerCommand::tr("READING..."));
    // The charger's answers to what was just sent may still be on their way: they are taken away
    // before the first select, so none is read as a memory's block.
    const milliseconds answers =
        replyTime ? *replyTime + link.effectiveQuietGap() : link.timing().firstByteTimeout;
    // With the backup, the whole charger is read and compared with the backup with the written
    // values put in. Without it only what was written is known: those memories are read back, or
    // one memory for the calibration, which every block carries.
    QList<int> toRead = everyMemory();
    WriteCheck expected = checked;
    if (!backupRead) {
        toRead.clear();
        for (const CheckedMemory &memory : plannedMemories)
            toRead << memory.index;
        if (toRead.isEmpty())
            toRead << 0;
        expected.memories = plannedMemories;
        expected.calibration = plannedCalibration;
    }
    auto reported = std::make_shared<ChargerImage>();
    const ChargerImage before = backupRead ? backupImage : ChargerImage{};
    resynchronise(answers, [=, this] {
        readMemories(
            toRead, 0,
            [reported](int n, const MemoryRead &read) {
                reported->take(n, read.check);
                // A charger that has fallen silent is not asked further; what it was not asked
                // for stays unknown.
                return read.heardAnything;
            },
            [=, this] { compareWithCharger(imageAfterWrite(before, expected), *reported); });
    });
}

void ChargerCommand::Private::compareWithCharger(const ChargerImage &expected,
                                                 const ChargerImage &reported) {
    const QList<ImageDifference> differences = compareImages(expected, reported);
    if (differences.isEmpty()) {
        QString status = ChargerCommand::tr("WROTE OK.");
        if (!backupRead)
            status += ChargerCommand::tr(" The memories not written were not checked.");
        if (!calibrationLeftAlone.isEmpty())
            status += QLatin1Char(' ') + calibrationLeftAlone;
        return finish(status);
    }
    QStringList details;
    for (const ImageDifference &difference : differences) {
        details << difference.describe();
        emit q.valueProblem(difference.memory, difference.column,
                            ChargerCommand::tr("should be %1, the charger reports %2")
                                .arg(difference.expected, difference.reported));
    }
    if (!backupRead)
        details << ChargerCommand::tr(
            "The memories not written were not checked: the backup, which "
            "reads them, is turned off.");
    failWrite(details);
}

void ChargerCommand::Private::failWrite(const QStringList &details) {
    QString message = ChargerCommand::tr("WRITE NOT CONFIRMED: the charger does not hold what it "
                                         "should.\n%1")
                          .arg(details.join(QLatin1Char('\n')));
    if (inWindow())
        message += ChargerCommand::tr("\nThe table is unchanged.");
    if (!backupPath.isEmpty())
        message += QLatin1Char('\n') + whereTheBackupIs();
    fail(message);
}

QString ChargerCommand::Private::whereTheBackupIs() const {
    return (inWindow()
                ? ChargerCommand::tr("The charger's settings from before the write are kept in "
                                     "%1: Load it, then Write ALL, to put them back.")
                : ChargerCommand::tr("The charger's settings from before the write are kept in "
                                     "%1: velmora write with that file puts them back."))
        .arg(backupPath);
}

// ---------------------------------------------------------------- ends

void ChargerCommand::Private::disconnectLink() {
    for (const QMetaObject::Connection &c : connections)
        QObject::disconnect(c);
    connections.clear();
}

bool ChargerCommand::Private::end() {
    if (ended)
        return false;
    running = false;
    ended = true;
    awaitingApproval = false;
    disconnectLink();
    return true;
}

void ChargerCommand::Private::finish(const QString &status) {
    if (!end())
        return;
    if (!status.isEmpty())
        emit q.statusChanged(status);
    emit q.finished();
}

void ChargerCommand::Private::fail(const QString &message) {
    if (!end())
        return;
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
    link.endCollection();
}

void ChargerCommand::Private::endStopped() {
    if (!end())
        return;
    emit q.stopped(stoppedSummary());
}

QString ChargerCommand::Private::stoppedSummary() const {
    if (kind == Kind::Read) {
        return ChargerCommand::tr("STOPPED: the read was stopped after %1 of the %2 memories; only "
                                  "select commands were sent, so the charger is unchanged.")
            .arg(memoriesRead)
            .arg(MemoryTable::kMemoryRows);
    }
    if (written.isEmpty() && partlyWritten < 0 && !calibrationWritten && !calibrationPartly) {
        return ChargerCommand::tr(
            "STOPPED: nothing was sent to change the charger; its settings are as they were.");
    }
    QList<int> notWritten;
    for (const CheckedMemory &memory : plannedMemories)
        if (!written.contains(memory.index) && memory.index != partlyWritten)
            notWritten << memory.index;
    // The check comes only after everything is sent, so nothing written is confirmed yet.
    QStringList lines{
        ChargerCommand::tr("STOPPED: the write was stopped before the charger was read "
                           "back, so nothing written is confirmed.")};
    QStringList unconfirmed;
    if (!written.isEmpty())
        unconfirmed << memoryList(written);
    if (calibrationWritten)
        unconfirmed << ChargerCommand::tr("the calibration");
    if (!unconfirmed.isEmpty())
        lines << ChargerCommand::tr("Written but not confirmed: %1.")
                     .arg(unconfirmed.join(QStringLiteral(", ")));
    if (partlyWritten >= 0)
        lines << ChargerCommand::tr("Partly written: memory %1, which may now hold old and new "
                                    "values mixed.")
                     .arg(partlyWritten);
    if (calibrationPartly)
        lines << ChargerCommand::tr("Partly written: the calibration (mA/AD only).");
    QStringList untouched;
    if (!notWritten.isEmpty())
        untouched << memoryList(notWritten);
    if (plannedCalibration && !calibrationWritten && !calibrationPartly)
        untouched << ChargerCommand::tr("the calibration");
    if (!untouched.isEmpty())
        lines << ChargerCommand::tr("Not written: %1.").arg(untouched.join(QStringLiteral(", ")));
    lines << (backupPath.isEmpty()
                  ? ChargerCommand::tr("No backup was kept of the settings from before the write.")
                  : whereTheBackupIs());
    return lines.join(QLatin1Char('\n'));
}

// ---------------------------------------------------------------- the command

ChargerCommand::ChargerCommand(SerialLink &link, MemoryTable &table, CalibrationFields &calibration)
    : d(std::make_unique<Private>(*this, link, table, calibration)) {}

ChargerCommand::~ChargerCommand() {
    d->disconnectLink();
}

void ChargerCommand::start() {
    if (d->running || d->ended)
        return;
    d->running = true;
    d->connections.append(
        connect(&d->link, &SerialLink::commandSent, this, [this] { d->onSent(); }));
    d->connections.append(connect(&d->link, &SerialLink::replyCollected, this,
                                  [this](const QByteArray &block) { d->onCollected(block); }));
    d->connections.append(connect(&d->link, &SerialLink::failed, this,
                                  [this](const QString &message) { d->fail(message); }));
    // Begin from the event loop, so the caller has connected everything and returned first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (d->stopRequested)
                return d->endStopped();
            d->body();
        },
        Qt::QueuedConnection);
}

void ChargerCommand::stop() {
    d->stop();
}

void ChargerCommand::acceptMissingCalibration() {
    d->calibrationOptional = true;
}

void ChargerCommand::proceed() {
    if (!d->awaitingApproval || d->ended)
        return;
    d->awaitingApproval = false;
    d->sendPlanned();
}

void ChargerCommand::cancel() {
    if (!d->awaitingApproval || !d->end())
        return;
    emit cancelled();
}

std::unique_ptr<ChargerCommand> ChargerCommand::readAll(SerialLink &link, MemoryTable &table,
                                                        CalibrationFields &calibration) {
    std::unique_ptr<ChargerCommand> command(new ChargerCommand(link, table, calibration));
    Private &d = *command->d;
    d.body = [&d] { d.readAll(); };
    return command;
}

std::unique_ptr<ChargerCommand> ChargerCommand::writeMemory(int index, SerialLink &link,
                                                            MemoryTable &table,
                                                            CalibrationFields &calibration,
                                                            WriteOptions options) {
    auto command = Private::newWrite(link, table, calibration, std::move(options));
    Private &d = *command->d;
    d.body = [&d, index] {
        // A row that is not a memory row sends nothing and says nothing, as before any check.
        if (!holdsMemoryRow(d.table, index))
            return d.finish(QString());
        d.write([&d, index] { return checkMemoryWrite(index, d.table); });
    };
    return command;
}

std::unique_ptr<ChargerCommand> ChargerCommand::writeCalibration(SerialLink &link,
                                                                 MemoryTable &table,
                                                                 CalibrationFields &calibration,
                                                                 WriteOptions options) {
    auto command = Private::newWrite(link, table, calibration, std::move(options));
    Private &d = *command->d;
    d.body = [&d] { d.write([&d] { return checkCalibrationWrite(d.calibration); }); };
    return command;
}

std::unique_ptr<ChargerCommand> ChargerCommand::writeAll(SerialLink &link, MemoryTable &table,
                                                         CalibrationFields &calibration,
                                                         WriteOptions options) {
    auto command = Private::newWrite(link, table, calibration, std::move(options));
    Private &d = *command->d;
    d.body = [&d] {
        d.write([&d] {
            // A file without calibration values writes its memories and leaves the charger's
            // calibration as it is.
            const bool noCalibration =
                d.calibration.mACalibration().isEmpty() && d.calibration.mVCalibration().isEmpty();
            if (!noCalibration)
                return checkWriteAll(d.table, d.calibration);
            d.calibrationLeftAlone =
                d.inWindow()
                    ? ChargerCommand::tr("The calibration was left as it is: its fields are empty.")
                    : ChargerCommand::tr("The calibration was left as it is: the file has none.");
            return checkWriteAllMemories(d.table);
        });
    };
    return command;
}

} // namespace velmora
