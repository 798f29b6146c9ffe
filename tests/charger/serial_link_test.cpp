#include "charger/serial_link.h"

#include "charger/reply_block_rule.h"
#include "raw_pty.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSerialPort>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace velmora {
namespace {

// Generous limits for a signal to arrive at all; the tests never assert how fast anything is.
constexpr int kSignalWaitMs = 5000;

// The charger's side of a pseudo-terminal. The link opens the other side as its serial port;
// the test reads what the link sends and writes the charger's answers.
class PtyCharger {
public:
    PtyCharger() {
        if (!openRawPty(&m_master, &m_slave, &m_path))
            return;
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readMaster(); });
    }
    ~PtyCharger() {
        pullCable();
        if (m_slave >= 0)
            ::close(m_slave);
    }

    bool isValid() const { return m_master >= 0 && m_slave >= 0; }
    QString path() const { return m_path; }
    int slaveFd() const { return m_slave; }

    void send(const QByteArray &bytes) {
        ASSERT_EQ(::write(m_master, bytes.constData(), bytes.size()), bytes.size());
    }
    // Everything the link sent, and the pieces in which it arrived.
    QByteArray received() const { return m_received; }
    QList<QByteArray> chunks() const { return m_chunks; }
    // Called with every piece the link sends, to answer it.
    std::function<void(const QByteArray &)> onReceived;

    // The charger's end goes away, as when the cable is pulled.
    void pullCable() {
        if (m_master < 0)
            return;
        m_notifier.reset();
        ::close(m_master);
        m_master = -1;
    }

private:
    void readMaster() {
        char buffer[256];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            return;
        const QByteArray chunk(buffer, n);
        m_received += chunk;
        m_chunks.append(chunk);
        if (onReceived)
            onReceived(chunk);
    }

    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_received;
    QList<QByteArray> m_chunks;
};

// Waits until the spy has seen `count` signals in all, within the deadline.
bool waitForSignals(QSignalSpy &spy, int count = 1) {
    return QTest::qWaitFor([&] { return spy.count() >= count; }, kSignalWaitMs);
}

// Runs the event loop for a while, so that anything wrongly pending gets its chance to happen.
void settle(std::chrono::milliseconds time = 150ms) {
    QTest::qWait(int(time.count()));
}

class SerialLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_charger.isValid());
        m_link.setSettings({m_charger.path(), 19200});
    }

    // Sends and waits for the end; false if the link failed instead.
    bool send(const QByteArray &text, bool drain) {
        QSignalSpy sent(&m_link, &SerialLink::commandSent);
        QSignalSpy failed(&m_link, &SerialLink::failed);
        EXPECT_TRUE(m_link.sendCommand(text, drain));
        EXPECT_TRUE(waitForEither(sent, failed)) << "the send never ended";
        return sent.count() == 1 && failed.isEmpty();
    }

    QByteArray collect(CollectRule rule = {}) {
        QSignalSpy collected(&m_link, &SerialLink::replyCollected);
        QSignalSpy failed(&m_link, &SerialLink::failed);
        EXPECT_TRUE(m_link.collectReply(rule));
        if (!waitForEither(collected, failed) || collected.isEmpty()) {
            ADD_FAILURE() << "no reply block was signalled";
            return {};
        }
        return collected.first().first().toByteArray();
    }

    // Waits until either spy has seen a signal, within the deadline.
    static bool waitForEither(QSignalSpy &one, QSignalSpy &other) {
        return QTest::qWaitFor([&] { return !one.isEmpty() || !other.isEmpty(); }, kSignalWaitMs);
    }

    PtyCharger m_charger;
    SerialLink m_link;
};

TEST_F(SerialLinkTest, SendsOneByteAtATimeWithAPauseAfterEach) {
    LinkTiming timing;
    timing.charPause = 40ms;
    m_link.setTiming(timing);
    QSignalSpy sent(&m_link, &SerialLink::commandSent);

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(m_link.sendCommand("S3\r", false));
    EXPECT_EQ(sent.count(), 0) << "the end must be signalled from the event loop";
    EXPECT_TRUE(m_link.isBusy());
    EXPECT_TRUE(m_link.isOpen());

    ASSERT_TRUE(waitForSignals(sent));
    EXPECT_GE(clock.elapsed(), 3 * timing.charPause.count());
    EXPECT_EQ(m_charger.received(), QByteArray("S3\r"));
    // With 40 ms between them, every byte reaches the charger on its own.
    EXPECT_EQ(m_charger.chunks(), (QList<QByteArray>{"S", "3", "\r"}));
    EXPECT_FALSE(m_link.isBusy());
    EXPECT_TRUE(m_link.isOpen());
}

TEST_F(SerialLinkTest, EmptyTextOpensThePortSendsNothingAndStillSignals) {
    QSignalSpy sent(&m_link, &SerialLink::commandSent);
    ASSERT_FALSE(m_link.isOpen());
    ASSERT_TRUE(m_link.sendCommand({}, true));
    EXPECT_TRUE(m_link.isOpen());
    EXPECT_EQ(sent.count(), 0);
    ASSERT_TRUE(waitForSignals(sent));
    settle();
    EXPECT_EQ(sent.count(), 1);
    EXPECT_TRUE(m_charger.received().isEmpty());
}

TEST_F(SerialLinkTest, PortStaysOpenSoWaitingBytesSurviveTheNextCommand) {
    ASSERT_TRUE(send("S0\r", false));
    m_charger.send("LATE");
    settle(); // the bytes reach the port's buffer while nobody reads
    ASSERT_TRUE(send("S1\r", false));
    EXPECT_TRUE(m_link.isOpen());
    // A reopened port would have lost what its buffer held.
    EXPECT_EQ(collect(), QByteArray("LATE"));
    EXPECT_EQ(m_charger.received(), QByteArray("S0\rS1\r"));
}

// The charger answers every character it gets, as a chatty charger would during a write.
class EchoingChargerTest : public SerialLinkTest {
protected:
    void SetUp() override {
        SerialLinkTest::SetUp();
        LinkTiming timing;
        timing.charPause = 50ms;
        m_link.setTiming(timing);
        m_charger.onReceived = [this](const QByteArray &chunk) {
            for (char c : chunk)
                m_charger.send(QByteArray("[") + c + ']');
        };
    }
};

TEST_F(EchoingChargerTest, DrainThrowsAwayWhatArrivesDuringTheCommand) {
    m_charger.send("stale");
    settle();
    ASSERT_TRUE(send("C500\r", true));
    EXPECT_EQ(m_charger.received(), QByteArray("C500\r"));
    m_charger.send("FRESH");
    EXPECT_EQ(collect(), QByteArray("FRESH"));
}

TEST_F(EchoingChargerTest, WithoutDrainEverythingWaitsForTheReader) {
    m_charger.send("stale");
    settle();
    ASSERT_TRUE(send("C500\r", false));
    EXPECT_EQ(collect(), QByteArray("stale[C][5][0][0][\r]"));
}

TEST_F(SerialLinkTest, SilentChargerGivesAnEmptyBlockAfterTheFirstByteTimeout) {
    LinkTiming timing;
    timing.firstByteTimeout = 150ms;
    m_link.setTiming(timing);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(collect().isEmpty());
    EXPECT_GE(clock.elapsed(), timing.firstByteTimeout.count());
    EXPECT_FALSE(m_link.isBusy());
}

TEST_F(SerialLinkTest, ReplyWithAShortGapIsOneBlockAndLaterBytesWaitForTheNextReader) {
    QSignalSpy collected(&m_link, &SerialLink::replyCollected);
    QObject::connect(&m_link, &SerialLink::replyCollected,
                     [this] { m_charger.send("LI:420\r\n"); });
    ASSERT_TRUE(m_link.collectReply());
    m_charger.send("ME:3\r\nTY:2\r\n");
    QTimer::singleShot(25ms, [this] { m_charger.send("CU:500\r\n"); });
    ASSERT_TRUE(waitForSignals(collected));
    EXPECT_EQ(collected.first().first().toByteArray(), QByteArray("ME:3\r\nTY:2\r\nCU:500\r\n"));

    settle(); // an idle link must leave the late line where it is
    QObject::disconnect(&m_link, &SerialLink::replyCollected, nullptr, nullptr);
    EXPECT_EQ(collect(), QByteArray("LI:420\r\n"));
}

TEST_F(SerialLinkTest, ReplyWithAGapLongerThanTheQuietGapIsSplit) {
    LinkTiming timing;
    timing.quietGap = 40ms;
    m_link.setTiming(timing);
    QSignalSpy collected(&m_link, &SerialLink::replyCollected);
    ASSERT_TRUE(m_link.collectReply());
    m_charger.send("ME:3\r\n");
    QTimer::singleShot(250ms, [this] { m_charger.send("TY:2\r\n"); });
    ASSERT_TRUE(waitForSignals(collected));
    EXPECT_EQ(collected.first().first().toByteArray(), QByteArray("ME:3\r\n"));
    settle(400ms);
    EXPECT_EQ(collect(), QByteArray("TY:2\r\n"));
}

TEST_F(SerialLinkTest, TheRuleDecidesHowLongTheLineMustBeQuiet) {
    // The first part arrives at once, a second 25 ms later, a third 150 ms later. A block that
    // cannot grow ends at once, one that holds every key after the short quiet, one that may go
    // on after the gap, and one that lacks a memory's lines waits the first-byte time.
    LinkTiming timing;
    timing.firstByteTimeout = 300ms;
    m_link.setTiming(timing);
    const QByteArray row = "ME:3\r\nTY:2\r\nCU:5\r\nTE:4\r\nDR:5\r\nTL:9\r\n";
    const QByteArray everyKey = row + "LI:4\r\nMA:2\r\nMV:4\r\n";
    struct Case {
        const char *what;
        CollectRule rule;
        QByteArray first;
        int partsTaken;
    };
    const CollectRule plain, block = replyBlockRule(0ms), learned = replyBlockRule(0ms, 6);
    const Case cases[] = {
        {"whole by the learned count", learned, row, 1},
        {"every key", block, everyKey, 1},
        {"the row keys", block, row, 2},
        {"lacking lines", block, "ME:3\r\n", 3},
        {"a plain rule", plain, "ME:3\r\n", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QSignalSpy collected(&m_link, &SerialLink::replyCollected);
        ASSERT_TRUE(m_link.collectReply(c.rule));
        m_charger.send(c.first);
        QTimer::singleShot(25ms, [this] { m_charger.send("X\r\n"); });
        QTimer::singleShot(150ms, [this] { m_charger.send("Y\r\n"); });
        ASSERT_TRUE(waitForSignals(collected));
        const QByteArray parts[] = {c.first, "X\r\n", "Y\r\n"};
        QByteArray expected;
        for (int i = 0; i < c.partsTaken; ++i)
            expected += parts[i];
        EXPECT_EQ(collected.first().first().toByteArray(), expected);
        settle(300ms);
        (void)m_link.collectReply(); // take the rest away for the next case
        QSignalSpy rest(&m_link, &SerialLink::replyCollected);
        ASSERT_TRUE(waitForSignals(rest));
    }
}

// A block of nine keyed lines, as the charger sends them.
const QByteArrayList kNineLines{"ME:3\r\n",    "TY:2\r\n",   "CU:500\r\n",
                                "TE:45\r\n",   "DR:10\r\n",  "TL:3600\r\n",
                                "LI:4200\r\n", "MA:2.5\r\n", "MV:4.88\r\n"};

CollectRule nineLineBlocks() {
    return replyBlockRule(0ms, int(kNineLines.size()));
}

// Bytes waiting in the line's input queue, not yet taken by the link's port.
int waitingInTheSystem(int fd) {
    int waiting = -1;
    return ::ioctl(fd, FIONREAD, &waiting) == 0 ? waiting : -1;
}

TEST_F(SerialLinkTest, WhileABlockIsFarFromItsEndItsBytesWaitInTheSystemAndNoneIsLost) {
    // At 1200 baud the eight lines still to come take far longer than the gathering time, so
    // the link may leave what arrives in the system for all of it.
    m_link.setSettings({m_charger.path(), 1200});
    LinkTiming timing;
    timing.gatherTime = 300ms;
    timing.quietGap = 1000ms;
    m_link.setTiming(timing);
    QSignalSpy collected(&m_link, &SerialLink::replyCollected);
    ASSERT_TRUE(m_link.collectReply(nineLineBlocks()));
    m_charger.send(kNineLines[0]);
    QTimer::singleShot(60ms, [this] { m_charger.send(kNineLines[1]); });
    int waiting = -1;
    QTimer::singleShot(150ms, [&] { waiting = waitingInTheSystem(m_charger.slaveFd()); });
    QTimer::singleShot(200ms, [this] {
        for (qsizetype i = 2; i < kNineLines.size(); ++i)
            m_charger.send(kNineLines[i]);
    });
    ASSERT_TRUE(waitForSignals(collected));
    // The port took one byte of TY's line into its buffer; the rest waited.
    EXPECT_EQ(waiting, kNineLines[1].size() - 1);
    EXPECT_EQ(collected.first().first().toByteArray(), kNineLines.join());
}

TEST_F(SerialLinkTest, WhileBytesGatherTheBlocksEndIsStillSeenAtOnce) {
    // Lines a few milliseconds apart, as the charger sends them, and the start of another
    // block well within the gathering time after them: had the link held the bytes over the
    // block's end, it would take that start as part of the block.
    LinkTiming timing;
    timing.gatherTime = 400ms;
    timing.quietGap = 1000ms;
    m_link.setTiming(timing);
    QSignalSpy collected(&m_link, &SerialLink::replyCollected);
    ASSERT_TRUE(m_link.collectReply(nineLineBlocks()));
    QTimer pace;
    qsizetype next = 0;
    QObject::connect(&pace, &QTimer::timeout, [&] {
        if (next < kNineLines.size())
            m_charger.send(kNineLines[next++]);
        else if (next++ == kNineLines.size() + 20)
            m_charger.send("ME:4\r\n");
    });
    pace.start(5ms);
    ASSERT_TRUE(waitForSignals(collected));
    EXPECT_EQ(collected.first().first().toByteArray(), kNineLines.join());
}

TEST_F(SerialLinkTest, ALineThatDoesNotStopSendingFailsWithinItsBounds) {
    struct Case {
        const char *what;
        qsizetype maxReplyBytes;
        QByteArray expectedText;
    };
    // Too many bytes at once, and a trickle that never falls quiet for the gap.
    for (const Case &c : {Case{"too long", 256, "grew beyond 256 bytes"},
                          Case{"never quiet", 2048, "still busy"}}) {
        SCOPED_TRACE(c.what);
        LinkTiming timing;
        timing.maxReplyBytes = c.maxReplyBytes;
        timing.collectionMargin = 200ms;
        m_link.setTiming(timing);
        QSignalSpy failed(&m_link, &SerialLink::failed);
        QTimer noise;
        QObject::connect(&noise, &QTimer::timeout, [this] { m_charger.send("~~~~\r\n"); });
        noise.start(10ms);
        ASSERT_TRUE(m_link.collectReply());
        ASSERT_TRUE(waitForSignals(failed));
        noise.stop();
        const Failure failure = qvariant_cast<Failure>(failed.first().first());
        const QString message = failure.detail;
        EXPECT_EQ(failure.kind, Failure::Kind::Overrun);
        EXPECT_TRUE(message.contains("does not stop sending")) << message.toStdString();
        EXPECT_TRUE(message.contains(c.expectedText)) << message.toStdString();
        EXPECT_TRUE(message.contains(m_charger.path())) << message.toStdString();
        EXPECT_FALSE(m_link.isOpen());
        EXPECT_FALSE(m_link.isBusy());
    }
}

TEST_F(SerialLinkTest, OpensWithTheChosenSpeedAnd8N1AndReopensWhenSettingsChange) {
    for (const qint32 baud : {19200, 9600}) {
        SCOPED_TRACE(baud);
        m_link.setSettings({m_charger.path(), baud});
        EXPECT_FALSE(m_link.isOpen()) << "new settings must close the open port";
        Failure error;
        ASSERT_TRUE(m_link.ensureOpen(&error)) << error.detail.toStdString();
        termios tio{};
        ASSERT_EQ(::tcgetattr(m_charger.slaveFd(), &tio), 0);
        EXPECT_EQ(::cfgetospeed(&tio), baud == 19200 ? speed_t(B19200) : speed_t(B9600));
        EXPECT_EQ(::cfgetispeed(&tio), baud == 19200 ? speed_t(B19200) : speed_t(B9600));
        EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
        EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), tcflag_t(0));
    }
    m_link.setSettings(m_link.settings());
    EXPECT_TRUE(m_link.isOpen()) << "unchanged settings leave the port alone";
}

TEST_F(SerialLinkTest, SettingsChangedDuringATransferStopIt) {
    LinkTiming timing;
    timing.charPause = 30ms;
    m_link.setTiming(timing);
    QSignalSpy sent(&m_link, &SerialLink::commandSent);
    QSignalSpy failed(&m_link, &SerialLink::failed);
    ASSERT_TRUE(m_link.sendCommand("C1234\r", true));
    m_link.setSettings({m_charger.path(), 9600});
    EXPECT_FALSE(m_link.isOpen());
    ASSERT_TRUE(waitForSignals(failed));
    settle();
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(sent.count(), 0);
    EXPECT_TRUE(send("S0\r", false));
}

TEST(SerialLinkFaults, MissingDeviceFailsWithAClearMessage) {
    const QString absent = QStringLiteral("/dev/velmora-no-such-port");
    SerialLink link;
    link.setSettings({absent, 19200});
    Failure error;
    EXPECT_FALSE(link.ensureOpen(&error));
    EXPECT_FALSE(link.isOpen());
    EXPECT_TRUE(error.detail.contains(absent)) << error.detail.toStdString();
    EXPECT_TRUE(error.detail.contains(QStringLiteral("does not exist")))
        << error.detail.toStdString();

    // Through a command the same fault arrives as a signal, never from inside the call.
    QSignalSpy failed(&link, &SerialLink::failed);
    QSignalSpy sent(&link, &SerialLink::commandSent);
    ASSERT_TRUE(link.sendCommand("S0\r", false));
    EXPECT_EQ(failed.count(), 0);
    EXPECT_TRUE(link.isBusy());
    ASSERT_TRUE(waitForSignals(failed));
    EXPECT_EQ(error.kind, Failure::Kind::PortMissing);
    EXPECT_EQ(qvariant_cast<Failure>(failed.first().first()).detail.toStdString(),
              error.detail.toStdString());
    EXPECT_TRUE(qvariant_cast<Failure>(failed.first().first()) == error);
    EXPECT_FALSE(link.isBusy());
    EXPECT_EQ(sent.count(), 0);
}

TEST_F(SerialLinkTest, PortHeldByAnotherProgramIsReportedAsInUse) {
    QSerialPort other(m_charger.path());
    ASSERT_TRUE(other.open(QIODevice::ReadWrite)) << other.errorString().toStdString();
    Failure error;
    EXPECT_FALSE(m_link.ensureOpen(&error));
    EXPECT_FALSE(m_link.isOpen());
    EXPECT_TRUE(error.detail.contains(m_charger.path())) << error.detail.toStdString();
    EXPECT_TRUE(error.detail.contains(QStringLiteral("in use"))) << error.detail.toStdString();
    EXPECT_EQ(error.kind, Failure::Kind::PortInUse);

    other.close();
    EXPECT_TRUE(m_link.ensureOpen(&error)) << error.detail.toStdString();
}

// One port, one user: a second path to the same device (a symbolic link, a chain of them) meets
// the same lock, in either order.
TEST_F(SerialLinkTest, APortHeldThroughAnotherPathIsInUse) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString link = dir.filePath(QStringLiteral("charger"));
    const QString chain = dir.filePath(QStringLiteral("charger-again"));
    ASSERT_TRUE(QFile::link(m_charger.path(), link));
    ASSERT_TRUE(QFile::link(link, chain));

    const std::pair<QString, QString> orders[] = {
        {m_charger.path(), link}, {link, m_charger.path()}, {chain, link}};
    for (const auto &[first, second] : orders) {
        SCOPED_TRACE(first.toStdString() + " then " + second.toStdString());
        SerialLink holder;
        holder.setSettings({first, 19200});
        Failure error;
        ASSERT_TRUE(holder.ensureOpen(&error)) << error.detail.toStdString();
        SerialLink other;
        other.setSettings({second, 19200});
        EXPECT_FALSE(other.ensureOpen(&error));
        EXPECT_TRUE(error.detail.contains(QStringLiteral("in use"))) << error.detail.toStdString();
        // The message names the port as the user gave it.
        EXPECT_TRUE(error.detail.contains(second)) << error.detail.toStdString();
        holder.close();
        EXPECT_TRUE(other.ensureOpen(&error)) << error.detail.toStdString();
    }
}

// The cable goes while the link sends, or while it waits for a reply.
class PulledCableTest : public SerialLinkTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PulledCableTest, FailsOnceClosesThePortAndTheNextCommandReopens) {
    const bool whileSending = GetParam();
    LinkTiming timing;
    timing.charPause = 30ms;
    timing.firstByteTimeout = 2000ms;
    m_link.setTiming(timing);
    QSignalSpy failed(&m_link, &SerialLink::failed);
    QSignalSpy sent(&m_link, &SerialLink::commandSent);
    QSignalSpy collected(&m_link, &SerialLink::replyCollected);

    if (whileSending) {
        m_charger.onReceived = [this](const QByteArray &) {
            QTimer::singleShot(0, [this] { m_charger.pullCable(); });
        };
        ASSERT_TRUE(m_link.sendCommand("C1234567890\r", true));
    } else {
        ASSERT_TRUE(m_link.collectReply());
        QTimer::singleShot(50ms, [this] { m_charger.pullCable(); });
    }
    ASSERT_TRUE(waitForSignals(failed));
    settle();
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(sent.count() + collected.count(), 0);
    EXPECT_FALSE(m_link.isOpen());
    EXPECT_FALSE(m_link.isBusy());
    const Failure failure = qvariant_cast<Failure>(failed.first().first());
    EXPECT_EQ(failure.kind, Failure::Kind::LineLost);
    const QString message = failure.detail;
    EXPECT_TRUE(message.contains(m_charger.path())) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("was lost"))) << message.toStdString();
    if (whileSending) {
        EXPECT_LT(m_charger.received().size(), 12);
    }

    // The charger is plugged in again, on a new device.
    PtyCharger replugged;
    ASSERT_TRUE(replugged.isValid());
    m_link.setSettings({replugged.path(), 19200});
    Failure error;
    ASSERT_TRUE(m_link.ensureOpen(&error)) << error.detail.toStdString();
    ASSERT_TRUE(send("S0\r", false));
    settle(50ms);
    EXPECT_EQ(replugged.received(), QByteArray("S0\r"));
}

INSTANTIATE_TEST_SUITE_P(SendingOrCollecting, PulledCableTest, ::testing::Bool());

TEST_F(SerialLinkTest, CablePulledWhileIdleClosesThePortQuietly) {
    QSignalSpy failed(&m_link, &SerialLink::failed);
    Failure error;
    ASSERT_TRUE(m_link.ensureOpen(&error)) << error.detail.toStdString();
    m_charger.pullCable();
    settle();
    EXPECT_FALSE(m_link.isOpen());
    EXPECT_FALSE(m_link.isBusy());
    EXPECT_EQ(failed.count(), 0) << "no operation ran, so none failed";
}

TEST_F(SerialLinkTest, CloseAbandonsTheOperationWithoutASignal) {
    LinkTiming timing;
    timing.charPause = 30ms;
    m_link.setTiming(timing);
    QSignalSpy sent(&m_link, &SerialLink::commandSent);
    QSignalSpy failed(&m_link, &SerialLink::failed);
    ASSERT_TRUE(m_link.sendCommand("C1234567890\r", false));
    QTimer::singleShot(45ms, [this] { m_link.close(); });
    settle(300ms);
    EXPECT_EQ(sent.count() + failed.count(), 0);
    EXPECT_FALSE(m_link.isOpen());
    EXPECT_FALSE(m_link.isBusy());
    EXPECT_LT(m_charger.received().size(), 12);

    const QByteArray before = m_charger.received();
    ASSERT_TRUE(send("S0\r", false));
    settle(50ms);
    EXPECT_EQ(m_charger.received(), before + "S0\r");
}

// The link's own warnings, caught so the test can see a refusal was reported.
QStringList g_warnings;
void catchWarnings(QtMsgType type, const QMessageLogContext &, const QString &text) {
    if (type == QtWarningMsg)
        g_warnings.append(text);
}

TEST_F(SerialLinkTest, OverlappingCallsAreRefusedAndTheRunningOneGoesOn) {
    QSignalSpy sent(&m_link, &SerialLink::commandSent);
    QSignalSpy collected(&m_link, &SerialLink::replyCollected);
    QSignalSpy failed(&m_link, &SerialLink::failed);
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(catchWarnings);
    EXPECT_TRUE(m_link.sendCommand("S1\r", false));
    EXPECT_FALSE(m_link.sendCommand("S2\r", false));
    EXPECT_FALSE(m_link.collectReply());
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_warnings.size(), 2);

    ASSERT_TRUE(waitForSignals(sent));
    settle();
    EXPECT_EQ(sent.count(), 1);
    EXPECT_EQ(collected.count() + failed.count(), 0);
    EXPECT_EQ(m_charger.received(), QByteArray("S1\r"));
}

TEST(SerialLinkTiming, QuietGapIsNeverShorterThanTwentyCharacterTimes) {
    struct Case {
        qint32 baud;
        std::chrono::milliseconds quietGap;
        std::chrono::milliseconds expected;
    };
    const Case cases[] = {
        {19200, 40ms, 40ms}, // 20 characters take 10.4 ms: the configured gap wins
        {9600, 40ms, 40ms},  // 20.8 ms
        {19200, 5ms, 11ms},  // rounded up, never shorter than the characters take
        {9600, 5ms, 21ms},   {1200, 40ms, 167ms}, {300, 40ms, 667ms},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.baud);
        SerialLink link;
        link.setSettings({QStringLiteral("unused"), c.baud});
        LinkTiming timing;
        timing.quietGap = c.quietGap;
        link.setTiming(timing);
        EXPECT_EQ(link.effectiveQuietGap(), c.expected);
    }
}

} // namespace
} // namespace velmora
