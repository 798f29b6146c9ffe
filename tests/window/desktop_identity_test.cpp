#include "app/application_identity.h"
#include "velmora_version.h"
#include "window/desktop_identity.h"
#include "window/main_window.h"
#include "window_test_support.h"

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// The icon comes from the program's own resources: both renderings, at their real sizes, with
// no icon theme to fall back on.
TEST(DesktopIdentityTest, IconHasBothRenderingsFromTheResources) {
    const QIcon icon = applicationIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (const QSize size : {QSize(48, 48), QSize(256, 256)}) {
        EXPECT_TRUE(sizes.contains(size)) << size.width();
        const QPixmap pixmap = icon.pixmap(size);
        EXPECT_EQ(pixmap.size(), size);
        // A rendering that failed to load would be blank; the real one has opaque pixels.
        const QImage image = pixmap.toImage();
        EXPECT_GT(qAlpha(image.pixel(size.width() / 2, size.height() / 2)), 0) << size.width();
    }
}

// After start-up the main window carries the icon and the application names its desktop entry,
// so a dock can put the window under its launcher.
TEST(DesktopIdentityTest, StartUpGivesTheWindowItsIconAndDesktopEntry) {
    // The real names point the settings at the user's own; keep them in a scratch folder.
    QTemporaryDir settingsDir;
    ASSERT_TRUE(settingsDir.isValid());
    window_test::keepSettingsIn(settingsDir);
    setApplicationNames();
    setDesktopIdentity();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral(VELMORA_APP_ID));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("velmora"));

    MainWindow window(PortSettings{QStringLiteral("/nonexistent/velmora-test-port"), 19200});
    const QList<QSize> sizes = window.windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(48, 48)));
    EXPECT_TRUE(sizes.contains(QSize(256, 256)));
}

} // namespace
