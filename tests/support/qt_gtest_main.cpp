#include <QApplication>
#include <QSettings>
#include <QtGlobal>

#include <gtest/gtest.h>

// Tests that touch widgets, timers or the serial port need a Qt application; no test needs a
// display, so the offscreen platform is the default.
int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The tests expect the program's English texts, which a developer's German desktop would
    // otherwise turn into German, also in the programs they start. The tests of the language
    // itself ask for the environment's.
    if (qEnvironmentVariable("VELMORA_TEST_LANGUAGE") != QLatin1String("environment")) {
        qputenv("LC_ALL", "C");
        qunsetenv("LANGUAGE");
    }
    QApplication app(argc, argv);
    // Remembered settings go to files, which each test points at a folder of its own; on Windows
    // the program's own store is the registry, which the tests must leave alone.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
