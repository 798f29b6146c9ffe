#pragma once

// The inside of a ChargerCommand, shared by the files that make up its phases: the command
// object and its ends (charger_commands.cpp), reading memories (command_reading.cpp), writing
// (command_writing.cpp) and the read-back (command_verifying.cpp).

#include "charger/charger_commands.h"
#include "charger/charger_image.h"
#include "charger/reply_parser.h"
#include "charger/serial_link.h"
#include "charger/write_check.h"

#include <QElapsedTimer>
#include <QList>
#include <QMetaObject>
#include <QStringList>

#include <chrono>
#include <optional>

namespace velmora {

using std::chrono::milliseconds;

// What one memory's read gave: the block that counts (the retry's, if there was one), its check,
// and whether the charger sent anything at all for it.
struct MemoryRead {
    QByteArray block;
    BlockCheck check;
    bool heardAnything = false;
};

class ChargerCommand::Private {
public:
    // What the command does; set once, when it is made.
    enum class Work { ReadAll, WriteMemory, WriteCalibration, WriteAll };

    // Where the command stands. The link's signals move it on: commandSent() and
    // replyCollected() each lead to advance(), which takes the next step of the phase.
    enum class Phase {
        Idle,
        // Memories one after another, each read as ReadStep says: Read ALL, a write's backup
        // and its read-back.
        Reading,
        // The planned changes are out with changesPlanned(); proceed() or cancel() follows.
        AwaitingApproval,
        // "S n", then the memory's values, one memory after another.
        SendingMemories,
        // "A", then "V".
        SendingCalibration,
    };

    // One memory's read, in wire order: what waits on the line is taken away, the memory is
    // selected and its block collected; a block that is not good is asked for once more, on a
    // line that has been quiet, with a longer wait. A read-back begins with the charger's
    // answers to what was sent being let pass (Settling).
    enum class ReadStep {
        Settling,
        Resynchronising,
        Selecting,
        Collecting,
        // Nothing came in the first wait, before the charger's answer time is known: its reply
        // is waited for a while longer before the memory is asked again.
        CollectingLate,
        ResynchronisingToRetry,
        SelectingAgain,
        CollectingAgain,
    };
    // What the memories being read are for.
    // AnswersOnly reads no memory: an unverified write waits for the charger's answers to what it
    // sent, so that none is left on the line for the next command to take as its own.
    enum class Purpose { ReadAll, Backup, ReadBack, AnswersOnly };

    Private(ChargerCommand &q, SerialLink &link) : q(q), link(link) {}

    ChargerCommand &q;
    SerialLink &link;
    Work work = Work::ReadAll;
    // A write: what it is to send, copied when it is made, and for WriteMemory which memory.
    ChargerSettings settings;
    int memoryIndex = 0;
    WriteOptions options;

    Phase phase = Phase::Idle;
    bool running = false;
    bool ended = false;
    bool stopRequested = false;
    QList<QMetaObject::Connection> connections;

    // ------------------------------------------------ the link (charger_commands.cpp)
    void begin();
    void send(const QByteArray &text, bool drain);
    void collect(const CollectRule &rule);
    void onSent();
    void onCollected(const QByteArray &block);
    // The next step of the phase, once the link's operation has ended; `received` is what a
    // collection gave (empty after a send).
    void advance(const QByteArray &received);
    void logReceived(const QByteArray &bytes);

    // ------------------------------------------------ reading memories (command_reading.cpp)
    // Reads the memories `which` in turn for `purpose`; with `settle` above zero the line is
    // first left to the charger that long.
    void readMemories(QList<int> which, Purpose purpose, milliseconds settle);
    void advanceRead(const QByteArray &received);
    void startMemory();
    void resynchronise(milliseconds atLeast, ReadStep next);
    void select(ReadStep next);
    void collectBlock(ReadStep next, milliseconds firstByteWait);
    void takeBlock(const QByteArray &block);
    void memoryDone();
    void memoriesDone();
    milliseconds firstByteWait() const;
    std::optional<milliseconds> replyTime; // learned from the first good reply
    qsizetype blockBytes = 0;              // likewise: how long a block is
    milliseconds waitedBefore{0};          // what the collection under way comes after
    int blockKeyedLines = 0;               // likewise: how many keyed lines a block has
    struct Reading {
        QList<int> which;
        qsizetype next = 0;
        Purpose purpose = Purpose::ReadAll;
        ReadStep step = ReadStep::Resynchronising;
        MemoryRead read; // of memory which[next]
    } reading;

    // Read ALL.
    void readAll();
    bool onMemoryRead(int n, const MemoryRead &read);
    // Hands over what the block gives for memory `n`, with its calibration when `withCalibration`.
    void handOver(int n, const BlockCheck &check, bool withCalibration);
    void endRead();
    bool calibrationOptional = false;
    bool cleared = false;
    bool calibrationCame = false; // a good block carried both values
    QStringList problems;
    int memoriesRead = 0;

    // ------------------------------------------------ a write (command_writing.cpp)
    void write();
    WriteCheck check();
    bool refuseUnlessPassed();
    bool onBackupMemory(int n, const MemoryRead &read);
    // The backup read is done: the calibration it lacks is settled, then the write plans.
    void keepBackup();
    // Keeps the backup file, once, just before the first value goes out; false when the write
    // has failed because it could not be kept.
    bool keepBackupFile();
    void planAndAsk();
    void sendPlanned();
    void startMemorySend();
    void advanceMemorySend();
    void startCalibrationSend();
    void advanceCalibrationSend();
    // Counts the text the link has just sent towards what the write has done so far.
    void countSentText();
    // Hands what goes out now (memory `memory`, -1 for the calibration) to the write's recorder;
    // false when the write has failed because the first record could not be kept.
    bool recordSending(int memory);
    bool sendingRecorded = false;
    // Sends the next of the texts in `sending`; false when all are out.
    bool sendNextText();

    WriteCheck checked;
    // Why the calibration is left alone when the check gave none to write.
    QString calibrationLeftAlone;
    ChargerImage backupImage;
    bool backupRead = false;
    QString backupPath;
    QList<CheckedMemory> plannedMemories;
    std::optional<CheckedCalibration> plannedCalibration;
    struct Sending {
        qsizetype memory = 0; // in plannedMemories
        QList<QByteArray> texts;
        qsizetype sent = 0;
    } sending;

    // What a write has done so far, for the summary of a stopped one.
    QList<int> written;
    int partlyWritten = -1;
    bool calibrationWritten = false;
    bool calibrationPartly = false;

    // ------------------------------------------------ owed replies (command_owed.cpp)
    // What the charger owes for the texts a write sends: every select a block, every other text
    // a short reply, answered in order. A charger that answers late still owes them when the
    // read-back begins; one that has frozen owes them for ever.
    struct OwedReply {
        int memory = -1;                       // a select's memory; -1 for a short reply
        milliseconds sentAt{0};                // when its text had gone out
        std::optional<milliseconds> heardAt{}; // a block: when its start had come
    };
    struct Owed {
        QElapsedTimer clock; // from the write's first text on
        QList<OwedReply> replies;
        QByteArray heard; // what came while the write sent, for the log
        int blocksHeard = 0;
        qsizetype scanned = 0; // how far `heard` was searched for a block's start
    } owed;
    void noteTextSent();
    void hear(const QByteArray &bytes);
    milliseconds owedElapsed() const;
    // When reply `i` can be over at the latest, from what came and how this charger answers.
    milliseconds owedDue(qsizetype i) const;
    // A memory whose select got no reply in its time, if there is one.
    std::optional<int> unansweredSelect() const;
    // Ends a write into a charger that stopped answering; false when none did.
    bool stopIfUnanswered();
    // Whether everything owed has come, the last block whole.
    bool owedHaveCome() const;
    // The read-back's start: the owed replies are waited for (or their time), then go to the log.
    void settleOwed();

    // ------------------------------------------------ the read-back (command_verifying.cpp)
    void verify();
    void compareWithCharger();
    void failWrite(const QStringList &details);
    ChargerImage expectedImage;
    ChargerImage reportedImage;

    // ------------------------------------------------ ends (charger_commands.cpp)
    // Marks the command ended and lets go of the link; false when it had ended already, so each
    // command gives exactly one of its last signals.
    bool end();
    void finish(const QString &status);
    void fail(const Failure &failure);
    void fail(Failure::Kind kind, const QString &detail);
    void stop();
    void endStopped();
    QString stoppedSummary() const;
    // The link failed under the command; a write says what it had sent by then.
    void onLinkFailed(Failure failure);
    // Whether any text that changes a value has gone out, whole or in part.
    bool changedCharger() const;
    // A line each: the memories written, partly written and not written, and a missing backup.
    QStringList writeProgressLines() const;
    void disconnectLink();
};

// Memories 0 to 9.
QList<int> everyMemory();

} // namespace velmora
