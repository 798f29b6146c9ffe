#include "memfile/shown_text.h"

#include <QDir>

namespace velmora {

namespace {

// Characters that are not control characters to Unicode but still move text in a message box:
// line and paragraph separators, and the marks, embeddings, overrides and isolates that reverse
// the order in which the rest of a name is drawn.
bool movesText(char16_t c) {
    return c == 0x2028 || c == 0x2029 || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

QString escaped(const char *prefix, char16_t code, int digits) {
    return QLatin1String(prefix) +
           QString::number(uint(code), 16).toUpper().rightJustified(digits, u'0');
}

} // namespace

QString escapeControlCharacters(const QString &text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code == u'\t')
            shown += QLatin1String("\\t");
        else if (code == u'\n')
            shown += QLatin1String("\\n");
        else if (code == u'\r')
            shown += QLatin1String("\\r");
        else if (c.category() == QChar::Other_Control) // C0, DEL and C1, ESC among them
            shown += escaped("\\x", code, 2);
        else if (movesText(code))
            shown += escaped("\\u", code, 4);
        else
            shown += c;
    }
    return shown;
}

QString terminalMessage(const QString &prefix, const QString &text) {
    QString shown;
    const QString indent(prefix.size(), QLatin1Char(' '));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i)
        shown += (i == 0 ? prefix : indent) + escapeControlCharacters(lines[i]) + QLatin1Char('\n');
    return shown;
}

QString shownFileName(const QString &path) {
    return escapeControlCharacters(QDir::toNativeSeparators(path));
}

} // namespace velmora
