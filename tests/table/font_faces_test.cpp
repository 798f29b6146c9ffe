/*
 * Pins the family chosenFontFamily() picks for a wanted face. Installed families and platform are
 * arguments, so the cases do not depend on the machine's own fonts. For the bitmap face the cases
 * show an order: Microsoft Sans Serif first, then Tahoma before Segoe UI on Windows, or Liberation
 * Sans elsewhere, and the wanted face itself when none of these is there.
 */
#include "table/font_faces.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

struct FaceCase {
    const char *name;
    QString face;
    QStringList installed;
    FontPlatform platform;
    QString chosen;
};

const QString kBitmapFace = QStringLiteral("MS Sans Serif");

} // namespace

TEST(FontFaces, TheBitmapFaceGivesWayToAnInstalledTrueTypeFace) {
    const FaceCase cases[] = {
        // Installed on every Windows, but a bitmap face: its successor wins.
        {"Windows, both faces",
         kBitmapFace,
         {"Arial", "MS Sans Serif", "Microsoft Sans Serif", "Tahoma"},
         FontPlatform::Windows,
         "Microsoft Sans Serif"},
        {"Windows, no successor",
         kBitmapFace,
         {"MS Sans Serif", "Segoe UI", "Tahoma"},
         FontPlatform::Windows,
         "Tahoma"},
        {"Windows, Segoe UI only",
         kBitmapFace,
         {"MS Sans Serif", "Segoe UI"},
         FontPlatform::Windows,
         "Segoe UI"},
        // Nothing better than the bitmap face: it is still what the layout asks for.
        {"Windows, bitmap face only",
         kBitmapFace,
         {"MS Sans Serif", "Courier New"},
         FontPlatform::Windows,
         "MS Sans Serif"},
        {"Linux, metric-compatible face",
         kBitmapFace,
         {"DejaVu Sans", "Liberation Sans", "Arimo"},
         FontPlatform::Other,
         "Liberation Sans"},
        {"Linux, successor installed",
         kBitmapFace,
         {"Liberation Sans", "Microsoft Sans Serif"},
         FontPlatform::Other,
         "Microsoft Sans Serif"},
        // A Windows-only stand-in is not taken elsewhere.
        {"Linux, Tahoma only",
         kBitmapFace,
         {"Tahoma", "DejaVu Sans"},
         FontPlatform::Other,
         "MS Sans Serif"},
        {"Linux, nothing suitable",
         kBitmapFace,
         {"DejaVu Sans"},
         FontPlatform::Other,
         "MS Sans Serif"},
        // The installed spelling is what the font database knows.
        {"case of the name",
         "ms sans serif",
         {"microsoft sans serif"},
         FontPlatform::Windows,
         "microsoft sans serif"},
        {"another face is left alone",
         "Courier New",
         {"Courier New", "Microsoft Sans Serif"},
         FontPlatform::Windows,
         "Courier New"},
    };
    for (const FaceCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as std::string, so that a mismatch prints readable names without a printer for
        // QString.
        EXPECT_EQ(chosenFontFamily(c.face, c.installed, c.platform).toStdString(),
                  c.chosen.toStdString());
    }
}
