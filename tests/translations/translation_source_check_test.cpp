/*
 * Builds small .ts documents from strings and runs them through translationSourceProblems as a
 * checked and an updated file. A table of cases covers complete translations, which must give no
 * line, and faulty entries, which must give exactly one line of the right kind. A second test puts
 * unreadable input in either position and expects some problem each time.
 */
#include "translation_source_check.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// A .ts with the given <message> elements in one context.
QByteArray ts(const QString &messages) {
    // The messages are the last thing filled in, so a %1 inside them reaches the parser as it is.
    // The table test looks for this context name in the problem lines.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                          "<TS version=\"2.1\" language=\"de\" sourcelanguage=\"en\">\n"
                          "<context>\n<name>velmora::MainWindow</name>\n%1</context>\n</TS>\n")
        .arg(messages)
        .toUtf8();
}

// The texts go in as raw XML, so the caller escapes them: &amp;Save is parsed as &Save. The
// attributes bring their own leading space, as they follow the tag name directly.
QString message(const QString &source, const QString &translation, const QString &attributes = {}) {
    // All three go into one arg call, so that the %1 of a text like "Loaded %1." is not taken for
    // a marker of this template.
    return QStringLiteral("<message><source>%1</source><translation%2>%3</translation></message>\n")
        .arg(source, attributes, translation);
}

QString pluralMessage(const QString &source, const QStringList &forms) {
    QString inner;
    // The %n in a form is no marker for arg and stays in the text.
    for (const QString &form : forms)
        inner += QStringLiteral("<numerusform>%1</numerusform>").arg(form);
    return QStringLiteral("<message numerus=\"yes\"><source>%1</source>"
                          "<translation>%2</translation></message>\n")
        .arg(source, inner);
}

// Two finished entries that add no problem of their own, so a case built on them counts only the
// entry it adds.
const QString kRead = message(QStringLiteral("&amp;Read"), QStringLiteral("&amp;Lesen"));
const QString kLoaded = message(QStringLiteral("Loaded %1."), QStringLiteral("%1 geladen."));

// One problem line, or none, for the checked file and what lupdate made of it.
struct Case {
    const char *name;
    QString checked;
    QString updated;
    const char *problem; // the start of the one problem expected; null for none
};

TEST(TranslationSourceCheck, NamesWhatKeepsATranslationFromBeingComplete) {
    const QString unfinished =
        message(QStringLiteral("&amp;Save"), QString(), QStringLiteral(" type=\"unfinished\""));
    // The same element as the unfinished one. It counts as missing only where a case puts it in
    // the updated file alone, since that check runs before the one on the type.
    const QString new_ =
        message(QStringLiteral("&amp;Save"), QString(), QStringLiteral(" type=\"unfinished\""));
    const QString vanished = message(QStringLiteral("&amp;Old"), QStringLiteral("&amp;Alt"),
                                     QStringLiteral(" type=\"vanished\""));
    // Apart from the missing case, both sides hold the same text, so the entry is known and its
    // own state decides. For placeholders, "%1 (%1)" reduces to 1 and matches its source, while
    // "%1 an %3" gives 1, 3 against 1, 2 and does not.
    const Case cases[] = {
        {"complete", kRead + kLoaded, kRead + kLoaded, nullptr},
        {"placeholders in another order",
         message(QStringLiteral("%1 at %2"), QStringLiteral("%2: %1")),
         message(QStringLiteral("%1 at %2"), QStringLiteral("%2: %1")), nullptr},
        {"a placeholder used twice", message(QStringLiteral("%1"), QStringLiteral("%1 (%1)")),
         message(QStringLiteral("%1"), QStringLiteral("%1 (%1)")), nullptr},
        {"plural forms with their count",
         pluralMessage(QStringLiteral("%n values"),
                       {QStringLiteral("%n Wert"), QStringLiteral("%n Werte")}),
         pluralMessage(QStringLiteral("%n values"),
                       {QStringLiteral("%n Wert"), QStringLiteral("%n Werte")}),
         nullptr},
        {"unfinished", kRead + unfinished, kRead + unfinished, "unfinished: "},
        {"empty though finished", message(QStringLiteral("&amp;Save"), QString()),
         message(QStringLiteral("&amp;Save"), QString()), "unfinished: "},
        {"an empty plural form",
         pluralMessage(QStringLiteral("%n values"), {QStringLiteral("%n Wert"), QString()}),
         pluralMessage(QStringLiteral("%n values"), {QStringLiteral("%n Wert"), QString()}),
         "unfinished: "},
        {"missing from the file", kRead, kRead + new_, "missing: "},
        {"vanished from the code", kRead + vanished, kRead + vanished, "vanished: "},
        {"obsolete", message(QStringLiteral("x"), QStringLiteral("y"), " type=\"obsolete\""),
         message(QStringLiteral("x"), QStringLiteral("y"), " type=\"obsolete\""), "vanished: "},
        {"a placeholder lost", message(QStringLiteral("Loaded %1."), QStringLiteral("Geladen.")),
         message(QStringLiteral("Loaded %1."), QStringLiteral("Geladen.")),
         "placeholders differ: "},
        {"a placeholder added", message(QStringLiteral("Loaded."), QStringLiteral("%1 geladen.")),
         message(QStringLiteral("Loaded."), QStringLiteral("%1 geladen.")),
         "placeholders differ: "},
        {"another placeholder", message(QStringLiteral("%1 at %2"), QStringLiteral("%1 an %3")),
         message(QStringLiteral("%1 at %2"), QStringLiteral("%1 an %3")), "placeholders differ: "},
        {"a plural form without its count",
         pluralMessage(QStringLiteral("%n values"),
                       {QStringLiteral("ein Wert"), QStringLiteral("%n Werte")}),
         pluralMessage(QStringLiteral("%n values"),
                       {QStringLiteral("ein Wert"), QStringLiteral("%n Werte")}),
         "placeholders differ: "},
    };
    for (const Case &c : cases) {
        const QStringList problems = translationSourceProblems(ts(c.checked), ts(c.updated));
        if (!c.problem) {
            EXPECT_TRUE(problems.isEmpty()) << c.name << ": " << qPrintable(problems.join('\n'));
            continue;
        }
        // The assertion must stop the test here, because first() below needs a line to exist. The
        // cases after a failing one are then not run.
        ASSERT_EQ(problems.size(), 1) << c.name << ": " << qPrintable(problems.join('\n'));
        // Only the start is compared, as the rest of the line carries the context and the texts of
        // the case.
        EXPECT_TRUE(problems.first().startsWith(QLatin1String(c.problem)))
            << c.name << ": " << qPrintable(problems.first());
        // The entry is named, so that it can be found in the file.
        EXPECT_TRUE(problems.first().contains(QLatin1String("velmora::MainWindow")))
            << c.name << ": " << qPrintable(problems.first());
    }
}

TEST(TranslationSourceCheck, RefusesWhatIsNoTranslationSource) {
    // The first breaks off inside its elements, the second is well formed but has no TS element,
    // and the third is empty.
    for (const QByteArray &bad :
         {QByteArray("<TS><context>"), QByteArray("<html></html>"), QByteArray()}) {
        // Each input is tried in both positions because each file has its own error check. As the
        // updated file, the html input yields no entries, and without that check it would pass as
        // complete.
        EXPECT_FALSE(translationSourceProblems(bad, ts(kRead)).isEmpty()) << bad.constData();
        EXPECT_FALSE(translationSourceProblems(ts(kRead), bad).isEmpty()) << bad.constData();
    }
}

} // namespace
