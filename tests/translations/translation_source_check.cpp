/*
 * Turns both .ts files into flat lists of entries, then walks the updated list and reports at most
 * one line for each entry. The checked list serves only as a set of known context and source
 * pairs, so type and translations are judged as they stand in the updated file. A parse error in
 * either file ends the check with that single line.
 */
#include "translation_source_check.h"

#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>

namespace velmora {

namespace {

struct Entry {
    QString context;
    QString source;
    QString type; // of the translation: empty when finished, else unfinished, vanished, obsolete
    QStringList translations; // one, or one for each plural form
};

struct Parsed {
    QList<Entry> entries;
    QString error;
};

QString readText(QXmlStreamReader &xml) {
    return xml.readElementText(QXmlStreamReader::IncludeChildElements);
}

Parsed parse(const QByteArray &ts) {
    Parsed parsed;
    QXmlStreamReader xml(ts);
    QString context;
    Entry entry;
    bool sawTs = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("TS")) {
            sawTs = true;
        } else if (name == QLatin1String("name")) {
            context = readText(xml);
        } else if (name == QLatin1String("message")) {
            // A fresh entry sheds the type and translations of the message before it. It joins the
            // list at its translation element, so the source has to come first.
            entry = Entry{context, {}, {}, {}};
        } else if (name == QLatin1String("source")) {
            entry.source = readText(xml);
        } else if (name == QLatin1String("translation")) {
            entry.type = xml.attributes().value(QLatin1String("type")).toString();
            QString single;
            bool plural = false;
            while (xml.readNext() != QXmlStreamReader::EndElement || xml.name() != name) {
                // After an XML error readNext returns Invalid and no end element follows, so on a
                // truncated file this loop would not end without the break.
                if (xml.hasError())
                    break;
                if (xml.isStartElement() && xml.name() == QLatin1String("numerusform")) {
                    plural = true;
                    entry.translations << readText(xml);
                } else if (xml.isCharacters()) {
                    single += xml.text();
                }
            }
            // With plural forms, the text gathered between them is only layout. An empty
            // translation element still adds one empty string, which later makes the entry
            // unfinished.
            if (!plural)
                entry.translations << single;
            parsed.entries << entry;
        }
    }
    if (xml.hasError())
        parsed.error = xml.errorString();
    else if (!sawTs)
        parsed.error = QStringLiteral("no <TS> element");
    return parsed;
}

// The placeholders a text takes, each once: %1 ... %99 and %n, with or without L.
QStringList placeholders(const QString &text) {
    // The capture leaves out the L, so %L1 equals %1. "%2: %1" and "%1 at %2" both give 1, 2 once
    // sorted; a QSet has no fixed order to compare by.
    static const QRegularExpression marker(QStringLiteral("%L?(\\d{1,2}|n)"));
    QSet<QString> found;
    for (const QRegularExpressionMatch &match : marker.globalMatch(text))
        found.insert(match.captured(1));
    QStringList list(found.begin(), found.end());
    std::sort(list.begin(), list.end());
    return list;
}

QString shown(const Entry &entry) {
    return QStringLiteral("%1: \"%2\"").arg(entry.context, entry.source);
}

} // namespace

QStringList translationSourceProblems(const QByteArray &checked, const QByteArray &updated) {
    const Parsed before = parse(checked);
    if (!before.error.isEmpty())
        return {QStringLiteral("the translation source cannot be read: %1").arg(before.error)};
    const Parsed after = parse(updated);
    if (!after.error.isEmpty())
        return {
            QStringLiteral("the updated translation source cannot be read: %1").arg(after.error)};

    // The newline keeps the two parts apart: "ab" with "c" and "a" with "bc" would otherwise share
    // a key.
    QSet<QString> known;
    for (const Entry &entry : before.entries)
        known.insert(entry.context + QLatin1Char('\n') + entry.source);

    QStringList problems;
    for (const Entry &entry : after.entries) {
        // Comes first because a text newly added by lupdate is unfinished as well and would be
        // reported as that.
        if (!known.contains(entry.context + QLatin1Char('\n') + entry.source)) {
            problems << QStringLiteral("missing: %1").arg(shown(entry));
            continue;
        }
        if (entry.type == QLatin1String("vanished") || entry.type == QLatin1String("obsolete")) {
            problems << QStringLiteral("vanished: %1").arg(shown(entry));
            continue;
        }
        const bool empty = std::any_of(entry.translations.begin(), entry.translations.end(),
                                       [](const QString &text) { return text.isEmpty(); });
        if (!entry.type.isEmpty() || empty) {
            problems << QStringLiteral("unfinished: %1").arg(shown(entry));
            continue;
        }
        const QStringList wanted = placeholders(entry.source);
        for (const QString &translation : entry.translations) {
            if (placeholders(translation) != wanted) {
                // One arg call fills both markers in a single pass. Chained calls would put the
                // translation into the %1 of a source such as "Loaded %1."
                problems << QStringLiteral("placeholders differ: %1 -> \"%2\"")
                                .arg(shown(entry), translation);
                break;
            }
        }
    }
    return problems;
}

} // namespace velmora
