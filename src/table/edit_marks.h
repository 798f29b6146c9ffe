#pragma once

#include <QColor>
#include <QString>

class QPalette;

namespace velmora {

// How a value the user can edit stands against its reference, the text that the last read, load,
// save or confirmed write left there. A problem (a reply that did not fit, a value the charger
// cannot take) outranks a change, so it is drawn over it.
enum class EditMark { None, Changed, Problem };

EditMark editMark(const QString &text, const QString &reference, const QString &problem);

// The background of a marked value: the palette's own base colour tinted, so that the palette's
// text colour stays readable on it in a light and in a dark theme alike.
QColor markBackground(EditMark mark, const QPalette &palette);

// What the tip adds for a mark: the problem's reason, and the old value of a change; empty for an
// unmarked value.
QString markTip(const QString &text, const QString &reference, const QString &problem);

} // namespace velmora
