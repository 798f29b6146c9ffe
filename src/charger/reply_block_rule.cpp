/*
 * Turns the parser's verdict on a partly received block into how long the link waits in silence
 * before ending collection.
 */
#include "charger/reply_block_rule.h"

#include "charger/reply_parser.h"

namespace velmora {

CollectRule replyBlockRule(std::chrono::milliseconds firstByteTimeout, int wholeAt) {
    CollectRule rule;
    // Copies wholeAt, since the link calls this after replyBlockRule() has returned.
    rule.end = [wholeAt](const QByteArray &block) {
        switch (assessReplyBlock(block, wholeAt)) {
        case BlockProgress::Whole:
            return CollectRule::End::Now;
        case BlockProgress::Complete:
            return CollectRule::End::AfterShortQuiet;
        case BlockProgress::HasRowKeys:
            break;
        case BlockProgress::LacksRowKeys:
            return CollectRule::End::AfterFirstByteTime;
        }
        return CollectRule::End::AfterQuietGap;
    };
    rule.lineEndsToCome = [wholeAt](const QByteArray &block) {
        return lineEndsToCome(block, wholeAt);
    };
    // At zero or less, collectReply() uses the link's own first-byte timeout.
    rule.firstByteTimeout = firstByteTimeout;
    return rule;
}

} // namespace velmora
