#include "charger/charger_commands.h"
#include "charger/line_trace.h"
#include "charger/serial_link.h"
#include "sim/charger_simulator.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace velmora;
using Direction = LineObserver::Direction;

namespace {

// One line of the trace taken apart: its time, and the rest ("TX S3<CR>").
struct TraceLine {
    qint64 ms = -1;
    QString what;
};

TraceLine parsed(const QString &line) {
    static const QRegularExpression form(QStringLiteral("^ *(\\d+) ms ((?:TX|RX) .*)$"));
    const QRegularExpressionMatch match = form.match(line);
    if (!match.hasMatch())
        return {-1, line}; // a heading
    return {match.captured(1).toLongLong(), match.captured(2)};
}

// The bytes a line of received text stands for, its names and numbers turned back into bytes.
QByteArray bytesOf(const QString &visible) {
    QByteArray bytes;
    for (qsizetype i = 0; i < visible.size();) {
        if (visible.mid(i, 4) == QLatin1String("<CR>")) {
            bytes += '\r';
            i += 4;
        } else if (visible.mid(i, 4) == QLatin1String("<LF>")) {
            bytes += '\n';
            i += 4;
        } else if (visible.mid(i, 3) == QLatin1String("<0x")) {
            bytes += char(visible.mid(i + 3, 2).toInt(nullptr, 16));
            i += 6;
        } else {
            bytes += visible.at(i).toLatin1();
            ++i;
        }
    }
    return bytes;
}

// Every line the trace gives, as it gives it.
class Lines {
public:
    explicit Lines(LineTrace &trace) {
        QObject::connect(&trace, &LineTrace::lineReady,
                         [this](const QString &line) { m_lines << line; });
    }
    QStringList raw() const { return m_lines; }
    // Direction and text, without the times.
    QStringList texts() const {
        QStringList texts;
        for (const QString &line : m_lines)
            texts << parsed(line).what;
        return texts;
    }

private:
    QStringList m_lines;
};

} // namespace

// Control characters, bytes beyond ASCII and the "<" that starts a name are all told apart.
TEST(LineTraceBytes, EveryByteIsVisibleAndNoneLooksLikeAnother) {
    const struct {
        QByteArray bytes;
        const char *shown;
    } cases[] = {
        {"S3\r", "S3<CR>"},
        {"ME:0\r\n", "ME:0<CR><LF>"},
        {"\x07", "<0x07>"},
        {QByteArray(1, '\0'), "<0x00>"},
        {"\t", "<0x09>"},
        {"\x1b", "<0x1B>"},
        {"\x7f", "<0x7F>"},
        {"\xb5"
         "5",
         "<0xB5>5"},
        {"\xff", "<0xFF>"},
        {"<CR>", "<0x3C>CR>"},
        {" :~>", " :~>"},
        {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LineTrace::visibleBytes(c.bytes), QLatin1String(c.shown))
            << c.bytes.toHex().data();
        // Whatever is shown stands for exactly the bytes that travelled.
        EXPECT_EQ(bytesOf(LineTrace::visibleBytes(c.bytes)), c.bytes) << c.shown;
    }
}

// How bytes become lines, as the link hands them over: a sent text whole at its CR, received
// lines at their LF, or at a CR that no LF follows.
TEST(LineTraceLines, SentTextsEndAtTheirCrAndReceivedLinesAtTheirLineEnd) {
    struct Piece {
        Direction direction;
        QByteArray bytes;
    };
    const Direction tx = Direction::Sent, rx = Direction::Received;
    const struct {
        const char *what;
        std::vector<Piece> pieces;
        QStringList lines;
    } cases[] = {
        {"a text sent a character at a time is one line",
         {{tx, "S"}, {tx, "3"}, {tx, "\r"}},
         {"TX S3<CR>"}},
        {"a reply in pieces is a line per line end",
         {{rx, "ME:"}, {rx, "0\r"}, {rx, "\nTY:1\r\n"}},
         {"RX ME:0<CR><LF>", "RX TY:1<CR><LF>"}},
        {"a CR without LF ends its line", {{rx, "A\rB\r\n"}}, {"RX A<CR>", "RX B<CR><LF>"}},
        {"a lone LF ends its line", {{rx, "\nC\r\n"}}, {"RX <LF>", "RX C<CR><LF>"}},
        {"what came before the program sends again stands as it came",
         {{rx, "CU:1"}, {tx, "S"}, {tx, "1\r"}},
         {"RX CU:1", "TX S1<CR>"}},
        {"a line received while a text goes out does not split the text",
         {{tx, "C"}, {tx, "1"}, {rx, "X\r\n"}, {tx, "\r"}},
         {"RX X<CR><LF>", "TX C1<CR>"}},
        {"two texts are two lines", {{tx, "S0\rS1\r"}}, {"TX S0<CR>", "TX S1<CR>"}},
        {"open lines are given in the order they travelled",
         {{rx, "late"}, {tx, "C"}, {rx, "echo"}},
         {"RX late", "TX C", "RX echo"}},
    };
    for (const auto &c : cases) {
        LineTrace trace;
        Lines lines(trace);
        for (const Piece &piece : c.pieces)
            trace.bytesOnLine(piece.direction, piece.bytes);
        trace.flush();
        EXPECT_EQ(lines.texts(), c.lines) << c.what;
    }
}

// A line that never ends is cut into pieces of a bounded length, and no byte is lost.
TEST(LineTraceLines, ALineThatNeverEndsIsGivenInBoundedPieces) {
    LineTrace trace;
    Lines lines(trace);
    const QByteArray endless(3 * LineTrace::kLongestLine + 7, 'A');
    trace.bytesOnLine(Direction::Received, endless);
    EXPECT_EQ(lines.texts().size(), 3); // the last 7 bytes are still open
    trace.bytesOnLine(Direction::Received, "\r\n");
    ASSERT_EQ(lines.texts().size(), 4);
    QByteArray all;
    for (const QString &text : lines.texts()) {
        ASSERT_TRUE(text.startsWith(QLatin1String("RX ")));
        EXPECT_LE(bytesOf(text.mid(3)).size(), LineTrace::kLongestLine);
        all += bytesOf(text.mid(3));
    }
    EXPECT_EQ(all, endless + "\r\n");
}

// A command's heading comes first and restarts the clock: its lines are timed from its start.
TEST(LineTraceLines, EachCommandIsTimedFromItsOwnStart) {
    LineTrace trace;
    Lines lines(trace);
    trace.startCommand(QStringLiteral("--- first ---"));
    QTest::qWait(60);
    trace.bytesOnLine(Direction::Sent, "S0\r");
    trace.bytesOnLine(Direction::Received, "open");
    trace.startCommand(QStringLiteral("--- second ---"));
    trace.bytesOnLine(Direction::Sent, "S1\r");
    const QStringList raw = lines.raw();
    ASSERT_EQ(raw.size(), 5);
    EXPECT_EQ(raw.at(0), QLatin1String("--- first ---"));
    EXPECT_GE(parsed(raw.at(1)).ms, 60);
    EXPECT_EQ(parsed(raw.at(2)).what, QLatin1String("RX open")); // given before the next heading
    EXPECT_EQ(raw.at(3), QLatin1String("--- second ---"));
    EXPECT_LT(parsed(raw.at(4)).ms, parsed(raw.at(1)).ms);
    EXPECT_EQ(raw.at(1), QStringLiteral("%1 ms TX S0<CR>").arg(parsed(raw.at(1)).ms, 6));
}

namespace {

// The link on a real pseudo-terminal to the charger simulator, traced.
class TracedExchange : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_sim.start(&error)) << error;
        m_link.setSettings({QString::fromStdString(m_sim.devicePath()), kDefaultBaudRate});
        m_link.setObserver(&m_trace);
    }
    void TearDown() override { m_link.setObserver(nullptr); }

    void runToEnd(std::unique_ptr<ChargerCommand> command) {
        QSignalSpy finished(command.get(), &ChargerCommand::finished);
        QSignalSpy failed(command.get(), &ChargerCommand::failed);
        m_trace.startCommand(QStringLiteral("--- traced ---"));
        command->start();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !finished.isEmpty() || !failed.isEmpty(); }, 30000));
        ASSERT_TRUE(failed.isEmpty());
        m_trace.flush();
    }

    // Every line's time is at or after the one before it.
    void expectTimesInOrder() const {
        qint64 last = 0;
        for (const QString &line : m_lines.raw()) {
            const TraceLine taken = parsed(line);
            if (taken.ms < 0)
                continue;
            EXPECT_GE(taken.ms, last) << line.toStdString();
            last = taken.ms;
        }
    }

    // Everything received, as the lines show it.
    QByteArray receivedBytes() const {
        QByteArray bytes;
        for (const QString &text : m_lines.texts())
            if (text.startsWith(QLatin1String("RX ")))
                bytes += bytesOf(text.mid(3));
        return bytes;
    }

    sim::ChargerSimulator m_sim;
    SerialLink m_link;
    LineTrace m_trace;
    Lines m_lines{m_trace};
};

QString received(const char *key, const std::string &value) {
    return QStringLiteral("RX %1:%2<CR><LF>")
        .arg(QLatin1String(key), QString::fromStdString(value));
}

} // namespace

// A Read ALL on the line: each select, then the lines of its reply in the order they came.
TEST_F(TracedExchange, AReadShowsEachSelectAndThenItsReplyLineByLine) {
    runToEnd(ChargerCommand::readAll(m_link));
    QStringList expected{QStringLiteral("--- traced ---")};
    for (int m = 0; m < kMemoryCount; ++m) {
        const sim::StoredMemory held = m_sim.memory(m);
        expected << QStringLiteral("TX S%1<CR>").arg(m) << received("ME", std::to_string(m))
                 << received("TY", held.type) << received("CU", held.current)
                 << received("TE", held.temperature) << received("DR", held.drop)
                 << received("TL", held.time) << received("LI", held.liIon)
                 << received("MA", m_sim.mACalibration()) << received("MV", m_sim.mVCalibration());
    }
    EXPECT_EQ(m_lines.texts(), expected);
    expectTimesInOrder();
    EXPECT_EQ(std::size_t(receivedBytes().size()), m_sim.bytesSent());
}

// A write drains what the charger sends while its texts go out: the trace still shows every text
// as the charger took it, and every byte the charger sent.
TEST_F(TracedExchange, AWriteShowsEveryTextTheChargerTookAndEveryByteItSent) {
    ChargerSettings settings;
    for (int m = 0; m < kMemoryCount; ++m)
        settings.memories.append({QString::number(m), "NiMh", "700", "44", "6", "5400", ""});
    settings.calibration = {QStringLiteral("2.7"), QStringLiteral("4.9")};
    WriteOptions options;
    options.safety = {.verify = true, .backup = false};
    runToEnd(ChargerCommand::writeMemory(4, m_link, settings, options));
    QStringList sent;
    for (const QString &text : m_lines.texts())
        if (text.startsWith(QLatin1String("TX ")))
            sent << text;
    QStringList expected;
    for (const std::string &command : m_sim.receivedCommands())
        expected << QStringLiteral("TX %1<CR>").arg(QString::fromStdString(command));
    EXPECT_EQ(sent, expected);
    EXPECT_GT(sent.size(), 3); // the memory's texts, then the select that reads it back
    expectTimesInOrder();
    EXPECT_EQ(std::size_t(receivedBytes().size()), m_sim.bytesSent());
}
