/*
 * Builds the charger's command bytes and translates type names to codes and back; both directions
 * use positions in one table, so reordering it would change what is sent as well as what is shown.
 */
#include "charger/charger_protocol.h"

#include <array>

namespace velmora::protocol {

namespace {

// The type names in the order of their codes "0", "1", "2".
constexpr std::array<QLatin1String, 3> kTypeNames = {QLatin1String("NiCd"), QLatin1String("NiMh"),
                                                     QLatin1String("LiIon")};

char16_t asciiLower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
}

// Compared letter by letter in ASCII: Unicode case mapping would take "N\u0131MH" (a dotless i)
// for "NIMH".
bool sameIgnoringAsciiCase(const QString &text, QLatin1String word) {
    // Lengths are compared first, so the loop can index both texts with the same i; "NiMh " with a
    // trailing blank already fails here.
    if (text.size() != word.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (asciiLower(text[i].unicode()) != asciiLower(char16_t(word[i].unicode())))
            return false;
    return true;
}

} // namespace

QByteArray selectCommand(int memoryIndex) {
    return QByteArrayLiteral("S") + QByteArray::number(memoryIndex) + kCommandEnd;
}

// For example, 'C' with "1500" gives the six bytes "C1500\r".
QByteArray valueCommand(char letter, const QString &text) {
    QByteArray command(1, letter);
    command += text.toLatin1();
    command += kCommandEnd;
    return command;
}

std::optional<QString> checkedTypeCode(const QString &typeText) {
    for (std::size_t code = 0; code < kTypeNames.size(); ++code)
        if (sameIgnoringAsciiCase(typeText, kTypeNames[code]))
            return QString::number(code);
    return std::nullopt;
}

QString typeName(const QString &code) {
    // The code must match exactly: "1" gives "NiMh", while "01" equals no index's text and falls
    // through to the return below.
    for (std::size_t i = 0; i < kTypeNames.size(); ++i)
        if (code == QString::number(i))
            return kTypeNames[i];
    return code;
}

} // namespace velmora::protocol
