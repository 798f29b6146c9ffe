/*
 * Checks that the ask-before-writing choice survives being stored and loaded, and that missing or
 * unclear stored text leaves the question on.
 */
#include "app/write_preview_setting.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;

TEST(WritePreviewSetting, TheQuestionIsOnUntilClearlyTurnedOff) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    QCoreApplication::setOrganizationName(QStringLiteral("velmora-write-preview-setting-test"));

    // Has to come before the first store: the new folder holds no value yet, so this checks the
    // default.
    EXPECT_TRUE(loadRememberedAskBeforeWriting());
    rememberAskBeforeWriting(false);
    EXPECT_FALSE(loadRememberedAskBeforeWriting());
    rememberAskBeforeWriting(true);
    EXPECT_TRUE(loadRememberedAskBeforeWriting());

    // As a hand-edited file holds it: only the text "false" turns it off.
    const struct {
        const char *stored;
        bool ask;
    } cases[] = {{"false", false}, {"true", true}, {"perhaps", true}, {"", true}, {"0", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // Plain QVariant::toBool() turns "" and "0" into false, so those two cases fail if loading
        // relies on it.
        QSettings().setValue(QStringLiteral("write/askFirst"), QString::fromLatin1(c.stored));
        EXPECT_EQ(loadRememberedAskBeforeWriting(), c.ask);
    }
}
