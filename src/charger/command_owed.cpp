// What the charger owes a write: its replies to the texts sent, waited for before the read-back
// and watched for a charger that stops answering in the middle.

#include "charger/charger_commands.h"
#include "charger/command_private.h"
#include "charger/line_format.h"

#include <algorithm>

namespace velmora {

namespace {

// A reply that has not started this long after it could have is not coming: enough for the
// scheduling of a busy machine, short enough that a frozen charger is sent little more.
constexpr milliseconds kSilenceMargin{200};
// "OK" and its line end: a value command's reply.
constexpr qint64 kShortReplyBytes = 4;
// A block's length until the backup read has measured one: ten keyed lines of a dozen bytes.
constexpr qsizetype kAssumedBlockBytes = 120;
// The keyed lines of a memory's own values: a block is whole with them when the backup read has
// not said how many this charger sends.
constexpr int kMemoryKeyedLines = 7;

// Whether a block's first (ME) line starts at `at`.
bool blockStartsAt(const QByteArray &bytes, qsizetype at) {
    return (at == 0 || bytes.at(at - 1) == '\n') && bytes.sliced(at).startsWith("ME:");
}

} // namespace

milliseconds ChargerCommand::Private::owedElapsed() const {
    return milliseconds{owed.clock.isValid() ? owed.clock.elapsed() : 0};
}

void ChargerCommand::Private::noteTextSent() {
    if (!owed.clock.isValid())
        owed.clock.start();
    const bool select = phase == Phase::SendingMemories && sending.sent == 0;
    owed.replies << OwedReply{
        select ? plannedMemories.at(sending.memory).index : -1, owedElapsed(), {}};
    hear(link.takeDrained());
}

void ChargerCommand::Private::hear(const QByteArray &bytes) {
    if (bytes.isEmpty())
        return;
    owed.heard += bytes;
    // A block's start may come split over two drains: the search goes back over a line start.
    for (qsizetype at = std::max<qsizetype>(0, owed.scanned - 2); at + 3 <= owed.heard.size();
         ++at) {
        if (!blockStartsAt(owed.heard, at))
            continue;
        // The next block owed has started.
        for (OwedReply &reply : owed.replies) {
            if (reply.memory >= 0 && !reply.heardAt) {
                reply.heardAt = owedElapsed();
                ++owed.blocksHeard;
                break;
            }
        }
    }
    owed.scanned = owed.heard.size();
}

milliseconds ChargerCommand::Private::owedDue(qsizetype last) const {
    // The charger answers in order: each reply starts once the text is in and the reply before
    // it is out. A block's start that has come is taken as when it was heard, so the estimate
    // follows the charger rather than drifting from it.
    const auto lineTime = [this](qint64 bytes) {
        return std::chrono::ceil<milliseconds>(bytes * characterTime(link.settings().baudRate));
    };
    const milliseconds answer = replyTime.value_or(link.timing().firstByteTimeout);
    const milliseconds block = lineTime(blockBytes > 0 ? blockBytes : kAssumedBlockBytes);
    milliseconds over{0};
    for (qsizetype i = 0; i <= last && i < owed.replies.size(); ++i) {
        const OwedReply &reply = owed.replies.at(i);
        const milliseconds start = std::max(reply.sentAt, over);
        if (reply.memory < 0)
            over = start + lineTime(kShortReplyBytes);
        else if (reply.heardAt)
            over = std::max(start, *reply.heardAt) + block;
        else
            over = start + answer + block;
    }
    return over;
}

std::optional<int> ChargerCommand::Private::unansweredSelect() const {
    const milliseconds now = owedElapsed();
    for (qsizetype i = 0; i < owed.replies.size(); ++i) {
        const OwedReply &reply = owed.replies.at(i);
        if (reply.memory >= 0 && !reply.heardAt)
            return now > owedDue(i) + kSilenceMargin ? std::optional<int>(reply.memory)
                                                     : std::nullopt;
    }
    return std::nullopt;
}

bool ChargerCommand::Private::stopIfUnanswered() {
    // Once everything is out, what is owed is the read-back's to wait for.
    if (sending.memory >= plannedMemories.size() && !plannedCalibration)
        return false;
    hear(link.takeDrained());
    const std::optional<int> unanswered = unansweredSelect();
    if (!unanswered)
        return false;
    int lastAnswered = -1;
    for (const OwedReply &reply : owed.replies)
        if (reply.memory >= 0 && reply.heardAt)
            lastAnswered = reply.memory;
    // What was sent is said as for a stopped write, without its first line.
    const QString sent = stoppedSummary().section(QLatin1Char('\n'), 1);
    const QString what =
        lastAnswered >= 0
            ? ChargerCommand::tr("WRITE STOPPED: the charger stopped answering after memory %1: "
                                 "the select of memory %2 got no reply in its time, so no "
                                 "further memory was sent.")
                  .arg(lastAnswered)
                  .arg(*unanswered)
            : ChargerCommand::tr("WRITE STOPPED: the charger did not answer the select of memory "
                                 "%1 in its time, so no further memory was sent.")
                  .arg(*unanswered);
    fail(Failure{Failure::Kind::StoppedAnswering, Place::memory(*unanswered),
                 what + QLatin1Char('\n') + sent});
    return true;
}

bool ChargerCommand::Private::owedHaveCome() const {
    if (owed.blocksHeard < std::count_if(
                               owed.replies.begin(), owed.replies.end(),
                               [](const OwedReply &r) { return r.memory >= 0; }))
        return false;
    // After the last block's start: its keyed lines, then a line for each short reply after it.
    qsizetype lastStart = -1;
    for (qsizetype at = owed.heard.size() - 3; at >= 0 && lastStart < 0; --at)
        if (blockStartsAt(owed.heard, at))
            lastStart = at;
    int shortAfter = 0;
    for (auto it = owed.replies.crbegin(); it != owed.replies.crend() && it->memory < 0; ++it)
        ++shortAfter;
    if (lastStart < 0)
        return shortAfter == 0 || owed.heard.count("\r\n") >= shortAfter;
    const QList<QByteArray> lines = owed.heard.sliced(lastStart).split('\n');
    const int keyedWanted = blockKeyedLines > 0 ? blockKeyedLines : kMemoryKeyedLines;
    int keyed = 0;
    int after = 0;
    // The last piece follows the last line end: it is not a whole line.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (keyed < keyedWanted)
            keyed += lines.at(i).contains(':') ? 1 : 0;
        else
            ++after;
    }
    return keyed >= keyedWanted && after >= shortAfter;
}

void ChargerCommand::Private::settleOwed() {
    reading.step = ReadStep::Settling;
    hear(link.takeWaiting());
    const milliseconds left =
        owed.replies.isEmpty() ? milliseconds{0}
                               : owedDue(owed.replies.size() - 1) + kSilenceMargin - owedElapsed();
    if (owedHaveCome() || left.count() <= 0) {
        logReceived(std::exchange(owed.heard, {}));
        owed = Owed{};
        return startMemory();
    }
    // Whatever comes next, the answers are judged again once it has.
    CollectRule quiet;
    quiet.firstByteTimeout = std::max(left, link.effectiveShortQuiet());
    collect(quiet);
}

} // namespace velmora
