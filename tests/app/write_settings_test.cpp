#include "app/write_settings.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Each test keeps its settings in a folder of its own.
class WriteSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
        QCoreApplication::setOrganizationName(QStringLiteral("velmora-write-settings-test"));
        QSettings().clear();
    }

    QTemporaryDir m_dir;
};

WriteSettings withAskFirst(bool ask) {
    WriteSettings settings = loadRememberedWriteSettings();
    settings.askFirst = ask;
    return settings;
}

WriteSettings withSafety(const WriteSafety &safety) {
    WriteSettings settings = loadRememberedWriteSettings();
    settings.safety = safety;
    return settings;
}

} // namespace

TEST_F(WriteSettingsTest, TheQuestionIsOnUntilClearlyTurnedOff) {
    EXPECT_TRUE(loadRememberedWriteSettings().askFirst);
    rememberWriteSettings(withAskFirst(false));
    EXPECT_FALSE(loadRememberedWriteSettings().askFirst);
    rememberWriteSettings(withAskFirst(true));
    EXPECT_TRUE(loadRememberedWriteSettings().askFirst);

    // As a hand-edited file holds it: only the text "false" turns it off.
    const struct {
        const char *stored;
        bool ask;
    } cases[] = {{"false", false}, {"true", true}, {"perhaps", true}, {"", true}, {"0", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        QSettings().setValue(QStringLiteral("write/askFirst"), QString::fromLatin1(c.stored));
        EXPECT_EQ(loadRememberedWriteSettings().askFirst, c.ask);
    }
}

TEST_F(WriteSettingsTest, TheWriteSwitchesAreRememberedAndOnUntilTurnedOff) {
    EXPECT_EQ(loadRememberedWriteSettings().safety, (WriteSafety{true, true}));
    for (const WriteSafety safety :
         {WriteSafety{false, true}, WriteSafety{true, false}, WriteSafety{false, false},
          WriteSafety{true, true, true}, WriteSafety{true, true}}) {
        rememberWriteSettings(withSafety(safety));
        EXPECT_EQ(loadRememberedWriteSettings().safety, safety);
    }
    // A value that says neither on nor off, say from a hand-edited file, leaves a guarantee on.
    QSettings().setValue(QStringLiteral("write/verify"), QStringLiteral("perhaps"));
    QSettings().setValue(QStringLiteral("write/backup"), QStringLiteral("false"));
    EXPECT_EQ(loadRememberedWriteSettings().safety, (WriteSafety{true, false}));
}

// The four switches under the keys that earlier versions kept them under, so a user's choice
// survives an update; one save writes all four, and one load reads all four.
TEST_F(WriteSettingsTest, AllFourAreKeptTogetherUnderTheirKeys) {
    const QString keys[] = {"write/verify", "write/backup", "write/sendAll", "write/askFirst"};
    const WriteSettings cases[] = {
        {{true, true, false}, true}, {{false, true, false}, true}, {{true, false, false}, true},
        {{true, true, true}, true},  {{true, true, false}, false}, {{false, false, true}, false},
    };
    for (const WriteSettings &settings : cases) {
        const bool values[] = {settings.safety.verify, settings.safety.backup,
                               settings.safety.sendAll, settings.askFirst};
        SCOPED_TRACE(testing::PrintToString(values));
        QSettings().clear();
        rememberWriteSettings(settings);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(keys[i].toStdString());
            EXPECT_EQ(QSettings().value(keys[i]), QVariant(values[i]));
        }
        EXPECT_EQ(loadRememberedWriteSettings(), settings);

        // As an earlier version left them, with nothing else stored.
        QSettings().clear();
        for (int i = 0; i < 4; ++i)
            QSettings().setValue(keys[i], QString::fromLatin1(values[i] ? "true" : "false"));
        EXPECT_EQ(loadRememberedWriteSettings(), settings);
    }
}
