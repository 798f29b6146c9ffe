/*
 * Checks the colours that mark changed and faulty cells, and the rule that picks a mark and its
 * tip. The colour test builds four palettes and measures what markBackground() gives: contrast(),
 * built on luminance(), for legible text, and distance() for colours that can be told apart. The
 * other test feeds text, reference and problem to both editMark() and markTip().
 */
#include "table/edit_marks.h"

#include <QPalette>

#include <gtest/gtest.h>

#include <cmath>

using namespace velmora;

namespace {

// WCAG relative luminance and contrast ratio.
double luminance(const QColor &c) {
    // Undoes the sRGB curve: 0 gives 0, 255 gives 1, and the darkest values take the straight
    // piece.
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
double contrast(const QColor &a, const QColor &b) {
    const double la = luminance(a), lb = luminance(b);
    // Taking the larger first makes the order of the arguments irrelevant: black and white give
    // 1.05 / 0.05 = 21 either way.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
int distance(const QColor &a, const QColor &b) {
    // White against (255, 235, 215) gives 0 + 20 + 40 = 60, just enough for the test below.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

QPalette palette(const QColor &base, const QColor &text) {
    QPalette p;
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Text, text);
    return p;
}

} // namespace

TEST(EditMarks, BackgroundsStandOutAndKeepTheTextLegibleInLightAndDarkThemes) {
    struct Theme {
        const char *name;
        QPalette palette;
    };
    const Theme themes[] = {
        {"light", palette(Qt::white, Qt::black)},
        {"warm light", palette(QColor(250, 248, 240), QColor(30, 30, 30))},
        {"dark", palette(QColor(30, 30, 30), QColor(230, 230, 230))},
        {"black", palette(Qt::black, Qt::white)},
    };
    for (const Theme &theme : themes) {
        SCOPED_TRACE(theme.name);
        const QColor base = theme.palette.color(QPalette::Base);
        const QColor text = theme.palette.color(QPalette::Text);
        EXPECT_EQ(markBackground(EditMark::None, theme.palette), base);
        const QColor changed = markBackground(EditMark::Changed, theme.palette);
        const QColor problem = markBackground(EditMark::Problem, theme.palette);
        for (const QColor &mark : {changed, problem}) {
            // 4.5 is the WCAG AA minimum for text of normal size.
            EXPECT_GE(contrast(mark, text), 4.5) << mark.name().toStdString();
            EXPECT_GE(distance(mark, base), 60) << mark.name().toStdString();
        }
        EXPECT_GE(distance(changed, problem), 60);
    }
}

TEST(EditMarks, AProblemOutranksAChangeAndTheTipTellsBoth) {
    struct Case {
        const char *text;
        const char *reference;
        const char *problem;
        EditMark mark;
        const char *tip;
    };
    // An empty problem means there is none. An empty reference is a value like any other, so two
    // empty strings are no change.
    const Case cases[] = {
        {"500", "500", "", EditMark::None, ""},
        {"", "", "", EditMark::None, ""},
        {"700", "500", "", EditMark::Changed, "Was: 500"},
        {"700", "", "", EditMark::Changed, "Was empty"},
        {"", "500", "", EditMark::Changed, "Was: 500"},
        {"500 ", "500", "", EditMark::Changed, "Was: 500"}, // a trailing blank is a change
        {"500", "500", "no reply", EditMark::Problem, "no reply"},
        {"x", "500", "not a number", EditMark::Problem, "not a number\nWas: 500"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + "|" + c.reference + "|" + c.problem);
        EXPECT_EQ(editMark(c.text, c.reference, c.problem), c.mark);
        EXPECT_EQ(markTip(c.text, c.reference, c.problem), QString::fromUtf8(c.tip));
    }
}
