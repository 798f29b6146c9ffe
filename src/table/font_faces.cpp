#include "table/font_faces.h"

namespace velmora {

FontPlatform currentFontPlatform() {
#ifdef Q_OS_WIN
    return FontPlatform::Windows;
#else
    return FontPlatform::Other;
#endif
}

namespace {

QStringList standInsFor(const QString &face, FontPlatform platform) {
    if (face.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) != 0)
        return {};
    if (platform == FontPlatform::Windows)
        return {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"),
                QStringLiteral("Segoe UI")};
    // Faces of similar width first, so the headings fit the grid as they were meant to.
    return {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
            QStringLiteral("Arimo"), QStringLiteral("Arial"), QStringLiteral("Helvetica")};
}

} // namespace

QString chosenFontFamily(const QString &face, const QStringList &installed, FontPlatform platform) {
    const QStringList standIns = standInsFor(face, platform);
    // On Windows the bitmap face is installed and would win; elsewhere it is never installed.
    for (const QString &standIn : standIns) {
        for (const QString &family : installed) {
            if (family.compare(standIn, Qt::CaseInsensitive) == 0)
                return family;
        }
    }
    return face;
}

} // namespace velmora
