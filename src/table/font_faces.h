#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

enum class FontPlatform { Windows, Other };

// The platform this build runs on, as far as the choice of faces goes.
FontPlatform currentFontPlatform();

// The installed family to ask for in place of the face the layout was made for. On Windows
// "MS Sans Serif" is an old bitmap face: it lacks letters at some sizes and its metrics clip
// text at high scales, so, as Windows itself does for new programs, its TrueType successor
// takes its place, or a face of similar width. Elsewhere the nearest metric-compatible face
// stands in. Families match without regard to case; with none of the stand-ins installed the
// face is returned unchanged and the font's style hint decides.
QString chosenFontFamily(const QString &face, const QStringList &installed, FontPlatform platform);

} // namespace velmora
