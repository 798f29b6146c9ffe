// What the window tells the user around a write, against a charger simulator over a real
// pseudo-terminal: messages that fit the screen, a line lost mid-way, backups only for writes
// that send, the status while the preview waits, and the close question once the write is over.
#include "app/write_settings.h"
#include "charger_window_fixture.h"
#include "table/memory_grid.h"
#include "table_cells.h"
#include "window/main_window.h"
#include "window/restore_dialog.h"
#include "window/status_line.h"
#include "window/write_preview_dialog.h"

#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace velmora;

namespace {

class WindowMessagesTest : public window_test::ChargerWindowFixture {
protected:
    void SetUp() override {
        ChargerWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_window->setAskFirst(false);
        m_window->onReadAllTriggered();
        ASSERT_TRUE(waitForCommand());
        ASSERT_EQ(grid().tableRows(), 11);
    }
    MemoryGrid &grid() { return m_window->grid(); }
    void editCell(int row, int column, const QString &text) {
        window_test::editCell(grid(), row, column, text);
    }
    // Gives every memory a new drop value, so that a write has something to send to each.
    void changeEveryMemory() {
        for (int row = 1; row <= 10; ++row)
            grid().memories().setValue(table_cells::cell(row, 4),
                                       QString::number(grid().cellText(row, 4).toInt() + 1));
    }
    QStringList backups() const {
        return QDir(backupFolder()).entryList({"charger-*.txt"}, QDir::Files);
    }
    QMessageBox *shownBox(const char *name) {
        QMessageBox *box = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] { return (box = find<QMessageBox>(name)) && box->isVisible(); }, 10000);
        return shown ? box : nullptr;
    }
    WritePreviewDialog *waitForPreview() {
        WritePreviewDialog *preview = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                return (preview = m_window->findChild<WritePreviewDialog *>()) &&
                       preview->isVisible();
            },
            10000);
        return shown ? preview : nullptr;
    }
};

} // namespace

// A charger that falls silent once the values are in: the read-back confirms none of the 52.
TEST_F(WindowMessagesTest, AFailureListingManyValuesFitsTheScreenWithTheListInItsDetails) {
    editCell(3, 2, "1234");
    m_window->onWriteAllTriggered();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == "WRITING MEM 2..."; }, 10000))
        << status().toStdString();
    m_sim.setOptions({.silent = true});
    ASSERT_TRUE(waitForCommand());

    QMessageBox *box = shownBox("errorMessage");
    ASSERT_NE(box, nullptr);
    const QString text = box->text();
    EXPECT_TRUE(text.startsWith("WRITE NOT CONFIRMED")) << text.toStdString();
    EXPECT_TRUE(text.contains("52 values could not be confirmed")) << text.toStdString();
    ASSERT_EQ(backups().size(), 1);
    EXPECT_TRUE(text.contains(backups().first())) << text.toStdString();
    EXPECT_TRUE(text.contains("Load it, then Write ALL")) << text.toStdString();
    EXPECT_FALSE(text.contains("the charger reports")) << text.toStdString();
    // Shown on any screen: the offscreen one is smaller than the workbench's 1200 pixels.
    const QRect screen = box->screen()->availableGeometry();
    EXPECT_LE(box->frameGeometry().height(), std::min(screen.height(), 1200))
        << box->frameGeometry().height();
    EXPECT_TRUE(screen.contains(box->frameGeometry())) << box->frameGeometry().y();
    // The whole list is a click away.
    const QString details = box->detailedText();
    EXPECT_EQ(details.count("the charger reports"), 52) << details.toStdString();
    EXPECT_EQ(details.count("(no reply)"), 50);
    EXPECT_TRUE(details.contains("mA/AD calibration: should be")) << details.toStdString();
}

// The cable pulled in the middle of memory 3: what the charger got, and the backup.
TEST_F(WindowMessagesTest, ALineLostDuringAWriteSaysWhatWasWrittenAndWhereTheBackupIs) {
    changeEveryMemory();
    m_sim.clearReceivedCommands();
    m_window->onWriteAllTriggered();
    // Memory 3's select and type are in; its current, the next text, takes some 40 ms more.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::vector<std::string> c = m_sim.receivedCommands();
            const auto s3 = std::find(c.begin() + std::min<std::size_t>(c.size(), 10), c.end(),
                                      std::string("S3"));
            return s3 != c.end() && s3 + 1 != c.end();
        },
        20000));
    m_sim.stop();
    ASSERT_TRUE(waitForCommand());

    QMessageBox *box = shownBox("errorMessage");
    ASSERT_NE(box, nullptr);
    const QString text = box->text();
    for (const char *line :
         {"was lost", "Written but not confirmed: memories 0, 1, 2.\n",
          "Partly written: memory 3, which may now hold old and new values mixed.\n",
          "Not written: memories 4, 5, 6, 7, 8, 9.\n", "Load it, then Write ALL"})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.toStdString();
    ASSERT_EQ(backups().size(), 1);
    EXPECT_TRUE(text.contains(backups().first())) << text.toStdString();
    EXPECT_TRUE(find<StatusLine>("lblStatus")->tipText().contains(backups().first()))
        << find<StatusLine>("lblStatus")->tipText().toStdString();
}

// A write keeps a backup once a value is about to go out: not one cancelled at the preview, not
// one that finds nothing to send. While the preview waits, the status line says so.
TEST_F(WindowMessagesTest, OnlyAWriteThatSendsKeepsABackupAndThePreviewSaysItWaits) {
    m_window->setAskFirst(true);
    const struct {
        const char *what;
        bool change;
        bool answerWrite;
        int backups;
    } cases[] = {
        {"nothing to send", false, true, 0},
        {"cancelled at the preview", true, false, 0},
        {"sent", true, true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.change)
            editCell(5, 3, QString::number(grid().cellText(5, 3).toInt() + 1));
        m_window->onWriteAllTriggered();
        WritePreviewDialog *preview = waitForPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(status().startsWith("WAITING FOR YOUR ANSWER")) << status().toStdString();
        EXPECT_NE(status(), "READING...");
        if (c.answerWrite)
            preview->accept();
        else
            preview->reject();
        ASSERT_TRUE(waitForCommand());
        EXPECT_EQ(backups().size(), c.backups) << backups().join(' ').toStdString();
    }
}

// The question about closing under a write goes once the write has ended, and the window then
// closes as asked.
TEST_F(WindowMessagesTest, TheCloseQuestionGoesWhenTheWriteEndsAndTheWindowCloses) {
    changeEveryMemory();
    m_window->onWriteAllTriggered();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().startsWith("WRITING MEM"); }, 10000));
    m_window->close();
    QMessageBox *question = shownBox("closeDuringWriteQuestion");
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(m_window->isChargerCommandRunning());
    // Not answered: the write ends by itself.
    ASSERT_TRUE(waitForCommand());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QMessageBox *open = find<QMessageBox>("closeDuringWriteQuestion");
            return !open || !open->isVisible();
        },
        2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_window->isVisible(); }, 2000));
    EXPECT_EQ(m_sim.memory(9).drop, grid().cellText(10, 4).toStdString());
}

// However long a backup's summary, its line in the list wraps to the list's width.
TEST(RestoreDialogTest, EachBackupsChangesShowOnLinesThatFit) {
    BackupOffer many;
    many.path = QStringLiteral("charger-2024-05-01-143015.txt");
    many.taken = QDateTime(QDate(2024, 5, 1), QTime(14, 30, 15));
    for (int m = 0; m < 10; ++m)
        for (const MemoryField field : kWrittenFields)
            many.changes << PlannedChange{Place::memoryValue(m, field), "1", "2"};
    many.changes << PlannedChange{Place::calibration(CalibrationField::MilliAmps), "2.5",
                                  "2." + QString(80, QLatin1Char('0')) + "1"};
    BackupOffer none = many;
    none.changes.clear();
    RestoreDialog dialog({many, none});
    ASSERT_TRUE(window_test::showActive(dialog));
    QListWidget *list = dialog.list();
    const int width = list->viewport()->width();
    for (int row = 0; row < list->count(); ++row) {
        SCOPED_TRACE(row);
        const QRect shown = list->visualItemRect(list->item(row));
        const QRect needed = list->fontMetrics().boundingRect(
            QRect(0, 0, shown.width(), 10000), Qt::TextWordWrap, list->item(row)->text());
        EXPECT_LE(shown.right(), width) << shown.width() << " in " << width;
        EXPECT_GE(shown.height(), needed.height()) << list->item(row)->text().toStdString();
    }
    // The first summary is longer than the list is wide: it takes more than one line.
    EXPECT_GT(list->visualItemRect(list->item(0)).height(),
              list->visualItemRect(list->item(1)).height());
    // The chosen backup's changes wrap too, none running past the pane's edge.
    auto *changes = dialog.findChild<QPlainTextEdit *>("backupChanges");
    ASSERT_NE(changes, nullptr);
    EXPECT_FALSE(changes->horizontalScrollBar()->isVisible());
}
