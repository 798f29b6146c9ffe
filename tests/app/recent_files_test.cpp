#include "app/recent_files.h"

#include "qt_printers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Each test keeps its settings, and the files it remembers, in a folder of its own.
class RecentFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
        QCoreApplication::setOrganizationName(QStringLiteral("velmora-recent-files-test"));
        QSettings().clear();
    }
    QString file(const QString &name) {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }

    QTemporaryDir m_dir;
};

} // namespace

// A list edited by hand, or left by an older run, is read as safely as one the program wrote:
// relative names, folders, doubles and entries past the limit are not offered.
TEST_F(RecentFilesTest, AHandEditedListOffersOnlyDistinctFilesUpToTheLimit) {
    QStringList stored{file("a.txt"), QStringLiteral("relative.txt"), m_dir.path(),
                       m_dir.filePath("sub/../a.txt"), file("b.txt")};
    QStringList expected{m_dir.filePath("a.txt"), m_dir.filePath("b.txt")};
    for (int i = 0; i < 10; ++i) {
        stored << file(QStringLiteral("n%1.txt").arg(i));
        if (expected.size() < kRecentFileLimit)
            expected << stored.last();
    }
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("sub"));
    QSettings().setValue("files/recent", stored);
    EXPECT_EQ(rememberedRecentFiles(), expected);
}

// The same file written another way takes the first place and keeps no second one; its folder is
// the one remembered, and stays so when the list is emptied.
TEST_F(RecentFilesTest, AFileAddedAgainMovesToTheTopAndItsFolderIsKept) {
    const QString a = file("a.txt");
    const QString b = file("b.txt");
    rememberRecentFile(a);
    rememberRecentFile(b);
    rememberRecentFile(m_dir.filePath("./a.txt"));
    EXPECT_EQ(rememberedRecentFiles(), (QStringList{a, b}));
    EXPECT_EQ(QDir(rememberedFileFolder()), QDir(m_dir.path()));
    forgetRecentFiles();
    EXPECT_TRUE(rememberedRecentFiles().isEmpty());
    EXPECT_EQ(QDir(rememberedFileFolder()), QDir(m_dir.path()));
}
