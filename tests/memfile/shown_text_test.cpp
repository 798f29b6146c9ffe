/*
 * Pins down how text from outside is shown to the user. shownFileName turns characters that could
 * steer a terminal or reorder the text into visible escapes, and terminalMessage does the same for
 * a message while keeping its line breaks. Both tests run through a table of inputs and expected
 * outputs.
 */
#include "memfile/shown_text.h"

#include "memfile_fixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(ShownFileName, EscapesWhatCouldRewriteTheTerminalOrTheMessage) {
    struct Case {
        const char *what;
        QString name;
        QString shown;
    };
    const Case cases[] = {
        {"plain name", QStringLiteral("/home/ann/charger 2.txt"),
         QStringLiteral("/home/ann/charger 2.txt")},
        {"Latin-1 and beyond stay readable", QStringLiteral("/tmp/Ladegerät €.txt"),
         QStringLiteral("/tmp/Ladegerät €.txt")},
        {"backslash is left alone", QStringLiteral("/tmp/a\\b"), QStringLiteral("/tmp/a\\b")},
        {"colour escape", QStringLiteral("/tmp/\x1b[31mred"), QStringLiteral("/tmp/\\x1B[31mred")},
        {"line breaks and tab", QStringLiteral("a\nb\rc\td"), QStringLiteral("a\\nb\\rc\\td")},
        {"bell, NUL and DEL",
         QString::fromLatin1("a\x07"
                             "b\0c\x7f",
                             6),
         QStringLiteral("a\\x07b\\x00c\\x7F")},
        {"C1 control sequence introducer", QStringLiteral("a\u009B2Jb"),
         QStringLiteral("a\\x9B2Jb")},
        {"right-to-left override", QStringLiteral("evil\u202Etxt.exe"),
         QStringLiteral("evil\\u202Etxt.exe")},
        {"line separator", QStringLiteral("a\u2028b"), QStringLiteral("a\\u2028b")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Windows users read their paths with backslashes.
        EXPECT_EQ(shownFileName(c.name), QDir::toNativeSeparators(c.shown));
    }
}

TEST(TerminalMessage, BreaksLinesWhereTheMessageDoesAndEscapesTheRest) {
    struct Case {
        const char *what;
        QString text;
        QString shown;
    };
    // The prefix is nine characters long, so later lines are indented by nine spaces, an empty one
    // included. A closing line break is added; \r is escaped like a tab, and \n alone starts a new
    // line.
    const Case cases[] = {
        {"one line", QStringLiteral("written."), QStringLiteral("velmora: written.\n")},
        {"two lines", QStringLiteral("written.\nNothing else."),
         QStringLiteral("velmora: written.\n         Nothing else.\n")},
        {"escapes within a line", QStringLiteral("port \x1b[2J\tx\r"),
         QStringLiteral("velmora: port \\x1B[2J\\tx\\r\n")},
        {"an empty line stays", QStringLiteral("a\n\nb"),
         QStringLiteral("velmora: a\n         \n         b\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(terminalMessage(QStringLiteral("velmora: "), c.text), c.shown);
    }
}

} // namespace
} // namespace velmora
