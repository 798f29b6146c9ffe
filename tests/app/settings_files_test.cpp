#include "app/settings_files.h"

#include "awkward_files.h"
#include "qt_printers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// The program's names and settings format, and a configuration folder of the test's own in place
// of the user's.
class SettingsFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
        QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
        QCoreApplication::setApplicationName(QStringLiteral("velmora"));
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("velmora"))));
        QSettings::setDefaultFormat(QSettings::NativeFormat);
        // QSettings learns the folder once per process; this is the one it found at start-up.
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, m_dir.path());
    }
    void TearDown() override {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    QString config(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
};

TEST_F(SettingsFilesTest, TheFilesAreThoseQSettingsUses) {
    const QStringList paths = settingsFilePaths();
    ASSERT_GE(paths.size(), 3);
    EXPECT_EQ(paths[0], config("velmora/velmora.conf"));
    EXPECT_EQ(paths[1], config("velmora.conf"));
    EXPECT_EQ(paths[2], config("velmora/velmora.conf.lock"));
    EXPECT_EQ(QSettings().fileName(), paths[0]);
}

// Absent or a regular file: the settings are used as always.
TEST_F(SettingsFilesTest, RegularOrAbsentFilesAreUsed) {
    EXPECT_EQ(setAsideUnusableSettings(), std::nullopt);
    {
        QSettings store;
        store.setValue(QStringLiteral("serial/port"), QStringLiteral("/dev/ttyUSB3"));
    }
    EXPECT_TRUE(QFile::exists(config("velmora/velmora.conf")));
    EXPECT_EQ(setAsideUnusableSettings(), std::nullopt);
    EXPECT_EQ(QSettings().value(QStringLiteral("serial/port")).toString(), "/dev/ttyUSB3");
}

// Each case runs in a process of its own (the setting aside lasts for the run): a FIFO, which
// would hold the program for ever, or a folder where a settings file or its lock should be.
struct Odd {
    const char *name;
    bool fifo;
    const char *what;
};

class SettingsFilesOddTest : public SettingsFilesTest, public ::testing::WithParamInterface<Odd> {};

TEST_P(SettingsFilesOddTest, SomethingElseIsSetAsideWithAMessageAndNeverOpened) {
    const Odd odd = GetParam();
    const QString path = config(odd.name);
    ASSERT_TRUE(odd.fifo ? awkward_files::makeFifo(path) : QDir().mkdir(path));

    EXPECT_EQ(setAsideUnusableSettings(),
              QStringLiteral("The settings file \"%1\" cannot be used: %2. This run neither "
                             "reads nor keeps remembered settings.")
                  .arg(path, QLatin1String(odd.what)));
    {
        QSettings store;
        EXPECT_FALSE(store.fileName().startsWith(m_dir.path())) << store.fileName().toStdString();
        EXPECT_FALSE(store.contains(QStringLiteral("serial/port")));
        store.setValue(QStringLiteral("serial/port"), QStringLiteral("/dev/ttyUSB3"));
        store.sync();
    }
    EXPECT_EQ(QSettings().value(QStringLiteral("serial/port")).toString(), "/dev/ttyUSB3");
    EXPECT_EQ(odd.fifo, awkward_files::isFifo(path));
    EXPECT_EQ(!odd.fifo, QFileInfo(path).isDir());
}

INSTANTIATE_TEST_SUITE_P(
    EachFile, SettingsFilesOddTest,
    ::testing::Values(
        Odd{"velmora/velmora.conf", true, "it is a FIFO (named pipe), not a regular file"},
        Odd{"velmora.conf", true, "it is a FIFO (named pipe), not a regular file"},
        Odd{"velmora/velmora.conf.lock", true, "it is a FIFO (named pipe), not a regular file"},
        Odd{"velmora/velmora.conf", false, "it is a folder, not a file"}),
    [](const ::testing::TestParamInfo<Odd> &info) {
        return std::string(info.param.fifo ? "Fifo" : "Folder") + std::to_string(info.index);
    });

} // namespace
