/*
 * Drives CSV export and import through the window's own menu actions, with no charger taking part.
 * Each test starts from a table loaded from a memory file. m_prompts stands in for the file
 * dialogs: it hands back the path set beforehand and records each request in asked, so an answer
 * must be set before its action is triggered. One test exports an edited table, alters the bytes
 * and imports them again; the other imports a file with a wrong header and compares the settings
 * before and after.
 */
#include "memfile/csv_format.h"
#include "table/memory_grid.h"
#include "table/memory_table_model.h"
#include "window/main_window.h"
#include "window_fixture.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// The window with a memory file loaded, whose memory 0 holds 1,5 A in one cell.
class WindowCsvTest : public window_test::WindowFixture {
protected:
    WindowCsvTest() : WindowFixture({QStringLiteral("/nonexistent/port"), 19200}) {}
    void SetUp() override {
        WindowFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
        // checked here before the window is used.
        ASSERT_FALSE(HasFatalFailure());
        QFile file(path("memories.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(window_test::twelveLineMemoryFile());
        file.close();
        m_prompts->openAnswer = path("memories.txt");
        m_window->onLoadTriggered();
        ASSERT_EQ(m_window->grid().tableRows(), 11);
        // The load above made a request of its own; clearing it lets a test compare asked with
        // exactly its own requests.
        m_prompts->asked.clear();
    }
    QAction *tool(const char *name) {
        QMenu *tools = m_window->findChild<QMenu *>("mnu_tools");
        return tools ? tools->findChild<QAction *>(QLatin1String(name)) : nullptr;
    }
    // A file that can't be opened reads as empty, so a missing export shows up as a failed
    // comparison.
    QByteArray read(const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString status() { return m_window->findChild<QLabel *>("lblStatus")->text(); }
};

} // namespace

TEST_F(WindowCsvTest, TheToolsMenuExportsAndImportsTheTableAsCsv) {
    QAction *exportCsv = tool("mnu_export_csv");
    QAction *importCsv = tool("mnu_import_csv");
    ASSERT_TRUE(exportCsv && importCsv);
    EXPECT_EQ(exportCsv->text(), "Export as C&SV ...");
    EXPECT_EQ(importCsv->text(), "&Import CSV ...");

    window_test::editCell(m_window->grid(), 3, 2, "999");
    m_prompts->saveAnswer = path("table.csv");
    exportCsv->trigger();
    EXPECT_EQ(m_prompts->asked, QStringList{"save csv:"});
    EXPECT_EQ(read(path("table.csv")), formatCsv(m_window->memories().settings()));
    EXPECT_TRUE(read(path("table.csv")).contains("\r\n2,"));
    EXPECT_TRUE(status().startsWith("Exported to ")) << status().toStdString();
    // Only a save makes the table's state the reference; the edit stays marked.
    EXPECT_TRUE(m_window->isWindowModified());

    // A changed copy comes back in as Load brings a file: the table, the fields, no marks. The
    // edit not yet saved is asked about first.
    QByteArray changed = read(path("table.csv"));
    // The + 2 steps over the line break to the row's first character, and the replaced length
    // stops before the next break, so both line ends survive. The new current is quoted because it
    // contains the separator.
    const qsizetype row2 = changed.indexOf("\r\n2,") + 2;
    changed.replace(row2, changed.indexOf("\r\n", row2) - row2, "2,NiCd,\"1,5\",45,5,3600");
    // "mV/AD," is six characters long, so the replacement starts at the value and counts on that
    // value being four characters.
    changed.replace(changed.indexOf("mV/AD,") + 6, 4, "5.01");
    {
        // The inner scope closes the file, so its bytes are written out before the import opens
        // it.
        QFile f(path("changed.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(changed);
    }
    m_prompts->openAnswer = path("changed.csv");
    m_prompts->asked.clear();
    importCsv->trigger();
    auto *question = m_window->findChild<QMessageBox *>("discardQuestion");
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(m_prompts->asked.isEmpty());
    QAbstractButton *discard = nullptr;
    for (QAbstractButton *button : question->buttons())
        if (button->text() == "&Discard and load")
            discard = button;
    ASSERT_NE(discard, nullptr);
    discard->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_prompts->asked.isEmpty(); }, 5000));
    // The recorded path is the one exported to earlier, offered as the starting point; the answer
    // given is changed.csv.
    EXPECT_EQ(m_prompts->asked, QStringList{"open csv:" + path("table.csv")});
    EXPECT_EQ(m_window->memories().settings(), *parseCsv(changed).settings);
    EXPECT_EQ(m_window->grid().cellText(3, 2), "1,5");
    EXPECT_EQ(m_window->findChild<QLineEdit *>("txtmVcalib")->text(), "5.01");
    EXPECT_FALSE(m_window->isWindowModified());
    EXPECT_TRUE(status().startsWith("Imported ")) << status().toStdString();
}

TEST_F(WindowCsvTest, AFaultyCsvFileIsReportedAndLeavesTheTable) {
    const ChargerSettings before = m_window->memories().settings();
    {
        QFile f(path("bad.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(formatCsv(before).replace("Type", "Kind"));
    }
    m_prompts->openAnswer = path("bad.csv");
    // Nothing has been edited since the load, so no discard question comes first and the error box
    // can be looked up at once.
    tool("mnu_import_csv")->trigger();
    auto *box = m_window->findChild<QMessageBox *>("errorMessage");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains("line 1 should be the header")) << box->text().toStdString();
    EXPECT_EQ(m_window->memories().settings(), before);
}
