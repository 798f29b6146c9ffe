#include <QApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

// Tests that touch widgets, timers or the serial port need a Qt application; no test needs a
// display, so the offscreen platform is the default.
int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
