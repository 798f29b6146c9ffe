/*
 * Checks the About dialog's two texts against the build's version string and licence file, the
 * spacing of its labels and button, the picture behind them, and the window frame. Each test
 * builds its own dialog and shares nothing with the others. The layout test is the one that shows
 * it, because positions and pixels are compared there.
 */
#include "qt_printers.h"
#include "velmora_version.h"
#include "window/about_dialog.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;

TEST(AboutDialog, ShowsTheVersionAndTheLicenceOfTheProgram) {
    AboutDialog about;
    auto *version = about.findChild<QLabel *>("lblVersion");
    auto *licence = about.findChild<QLabel *>("lblLicence");
    ASSERT_TRUE(version && licence);
    EXPECT_EQ(version->text(), "Version " VELMORA_VERSION_STRING);
    // The name the shipped licence gives itself.
    QFile file(QStringLiteral(VELMORA_LICENSE_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // readLine() keeps the line's newline, so it is trimmed off before the comparison.
    EXPECT_EQ(licence->text(), QString::fromUtf8(file.readLine()).trimmed());
}

TEST(AboutDialog, TheTextsLeaveEachOtherAndThePictureClear) {
    AboutDialog about;
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));

    QList<QWidget *> elements;
    for (QLabel *label : about.findChildren<QLabel *>())
        elements << label;
    elements << about.findChild<QPushButton *>("Command1");
    // Starting j at i + 1 checks each pair once and never an element against itself, which would
    // always intersect.
    for (int i = 0; i < elements.size(); ++i) {
        EXPECT_TRUE(about.rect().contains(elements[i]->geometry()))
            << elements[i]->objectName().toStdString();
        for (int j = i + 1; j < elements.size(); ++j)
            EXPECT_FALSE(elements[i]->geometry().intersects(elements[j]->geometry()))
                << elements[i]->objectName().toStdString() << " and "
                << elements[j]->objectName().toStdString();
    }

    // The battery and the bolt are drawn exactly as the picture has them.
    const QImage shown = about.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture =
        AboutDialog::backgroundPicture().toImage().convertToFormat(QImage::Format_RGB32);
    for (const QRect &subject : {QRect(68, 85, 104, 142), QRect(202, 102, 48, 126)}) {
        int differing = 0;
        // QRect's right() and bottom() are the last pixels inside, hence <=: the first subject
        // covers x 68 to 171 and y 85 to 226.
        for (int y = subject.top(); y <= subject.bottom(); ++y)
            for (int x = subject.left(); x <= subject.right(); ++x)
                differing += shown.pixel(x, y) != picture.pixel(x, y);
        EXPECT_EQ(differing, 0) << "in " << subject.x() << "," << subject.y();
    }
}

TEST(AboutDialog, HasATitleAndNoButtonOfTheWindowManagers) {
    AboutDialog about;
    const Qt::WindowFlags flags = about.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    for (const Qt::WindowType button :
         {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
          Qt::WindowCloseButtonHint, Qt::WindowContextHelpButtonHint})
        EXPECT_FALSE(flags & button) << int(button);
    // Equal limits leave the window no room to be resized.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
}
