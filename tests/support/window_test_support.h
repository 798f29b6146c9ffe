#pragma once

#include <QApplication>
#include <QByteArray>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// Window tests keep remembered settings in a folder of their own, show the window active so its
// shortcuts work, and close whatever dialogs a test left open.
namespace window_test {

// A memory file of the program's own form: memory m as NiMh, 800 + m mA, 45 C, 5 mV, 900 s.
inline QByteArray twelveLineMemoryFile() {
    QByteArray file;
    for (int m = 0; m < 10; ++m)
        file += QByteArray::number(m) + ",\"NiMh\",\"" + QByteArray::number(800 + m) +
                "\",\"45\",\"5\",\"900\"\r\n";
    return file + "\"2.5\"\r\n\"4.88\"\r\n";
}

inline void keepSettingsIn(const QTemporaryDir &dir) {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
}

inline ::testing::AssertionResult showActive(QWidget &window) {
    window.show();
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowActive(&window))
        return ::testing::AssertionFailure() << "the window did not become active";
    return ::testing::AssertionSuccess();
}

inline void closeOtherWindows(const QWidget *keep) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != keep && w->isVisible())
            w->close();
}

} // namespace window_test
