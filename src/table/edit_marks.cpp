#include "table/edit_marks.h"

#include <QCoreApplication>
#include <QPalette>
#include <QStringList>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::EditMarks)
};

// Strong enough to stand out on white and on near-black, weak enough to keep the text legible.
constexpr double kTint = 0.35;
const QColor kChangedAccent(255, 176, 0); // amber
const QColor kProblemAccent(230, 40, 40); // red

QColor tinted(const QColor &base, const QColor &accent) {
    auto mix = [](int b, int a) { return int(b * (1.0 - kTint) + a * kTint + 0.5); };
    return QColor(mix(base.red(), accent.red()), mix(base.green(), accent.green()),
                  mix(base.blue(), accent.blue()));
}

} // namespace

EditMark editMark(const QString &text, const QString &reference, const QString &problem) {
    if (!problem.isEmpty())
        return EditMark::Problem;
    return text == reference ? EditMark::None : EditMark::Changed;
}

QColor markBackground(EditMark mark, const QPalette &palette) {
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    switch (mark) {
    case EditMark::None:
        return base;
    case EditMark::Changed:
        return tinted(base, kChangedAccent);
    case EditMark::Problem:
        return tinted(base, kProblemAccent);
    }
    return base;
}

QString markTip(const QString &text, const QString &reference, const QString &problem) {
    QStringList lines;
    if (!problem.isEmpty())
        lines << problem;
    // A problem's colour hides a change from the eye, so the tip still tells the old value.
    if (text != reference)
        lines << (reference.isEmpty() ? Texts::tr("Was empty")
                                      : Texts::tr("Was: %1").arg(reference));
    return lines.join(QLatin1Char('\n'));
}

} // namespace velmora
