#include "memfile/qt_file_prompts.h"

#include "memfile_fixture.h"
#include "modal_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace velmora {
namespace {

using testing::writeBytes;

constexpr std::chrono::seconds kWatchdog{10};

using modal_dialog::rejectOpenDialogs;
using modal_dialog::whenModalOpens;

// QFileDialog::accept() is protected; through QDialog it still runs the file dialog's own checks,
// as the user's click on its accept button would.
void acceptDialog(QDialog *dialog) {
    dialog->accept();
}

class QtFilePromptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The platform's dialog cannot be driven from here; users get it, these tests Qt's.
        qputenv("VELMORA_QT_FILE_DIALOG", "1");
        // A window the test did not expect (say, a question of the file dialog's own) is never
        // closed by the test; this closes it.
        m_watchdog.setSingleShot(true);
        m_watchdog.setInterval(kWatchdog);
        QObject::connect(&m_watchdog, &QTimer::timeout, [] {
            ADD_FAILURE() << "a modal window stayed open";
            rejectOpenDialogs();
        });
        m_watchdog.start();
    }

    void TearDown() override { qunsetenv("VELMORA_QT_FILE_DIALOG"); }

    // The settings both dialogs share.
    static void expectCommonSetup(const QFileDialog *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("savedialog"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Filename for charger data"));
        EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Text (*.txt)")});
        EXPECT_EQ(dialog->defaultSuffix(), QString());
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_TRUE(dialog->isModal());
    }

    // Puts a question and waits for its answer on the application's own loop. The question only
    // opens its window: the answer never comes before the call returns, and comes once.
    template <typename Answer>
    std::optional<Answer> answerTo(const std::function<void(std::function<void(Answer)>)> &ask) {
        auto answers = std::make_shared<QList<Answer>>();
        ask([answers](Answer answer) { answers->append(answer); });
        EXPECT_TRUE(answers->isEmpty()) << "the question ran an event loop of its own";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !answers->isEmpty(); },
                                    int(std::chrono::milliseconds(kWatchdog).count())));
        QTest::qWait(50); // time for a second answer, which must not come
        EXPECT_LE(answers->size(), 1);
        if (answers->isEmpty())
            return std::nullopt;
        return answers->first();
    }
    std::optional<QString> askSave(const QString &proposed) {
        return answerTo<QString>([&](FilePrompts::NameAnswer answer) {
            m_prompts->askSaveFileName(proposed, std::move(answer));
        });
    }
    std::optional<QString> askOpen(const QString &proposed) {
        return answerTo<QString>([&](FilePrompts::NameAnswer answer) {
            m_prompts->askOpenFileName(proposed, std::move(answer));
        });
    }

    QTemporaryDir m_dir;
    QTimer m_watchdog;
    QWidget m_window;
    std::unique_ptr<QtFilePrompts> m_prompts = std::make_unique<QtFilePrompts>(&m_window);
};

TEST_F(QtFilePromptsTest, SaveDialogProposesTheFileAndTakesTheNameTyped) {
    const QString proposed = m_dir.filePath(QStringLiteral("earlier.txt"));
    const QString typed = m_dir.filePath(QStringLiteral("no extension"));
    whenModalOpens<QFileDialog>([&](QFileDialog *dialog) {
        expectCommonSetup(dialog);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
        EXPECT_EQ(dialog->selectedFiles(), QStringList{proposed});
        dialog->selectFile(typed);
        acceptDialog(dialog);
    });
    EXPECT_EQ(askSave(proposed), typed);
}

TEST_F(QtFilePromptsTest, SaveDialogDoesNotAskAboutAnExistingFileItself) {
    const QString existing = m_dir.filePath(QStringLiteral("charger.txt"));
    ASSERT_TRUE(writeBytes(existing, "x"));
    whenModalOpens<QFileDialog>([&](QFileDialog *dialog) { acceptDialog(dialog); });
    EXPECT_EQ(askSave(existing), existing);
}

TEST_F(QtFilePromptsTest, OpenDialogWantsAnExistingFile) {
    const QString existing = m_dir.filePath(QStringLiteral("charger.txt"));
    ASSERT_TRUE(writeBytes(existing, "x"));
    whenModalOpens<QFileDialog>([&](QFileDialog *dialog) {
        expectCommonSetup(dialog);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog->selectedFiles(), QStringList{existing});
        acceptDialog(dialog);
    });
    EXPECT_EQ(askOpen(existing), existing);
}

// Without the switch the platform's own dialog is asked for (Qt falls back to its own where the
// platform has none); with it, and only with a value that means yes, Qt's.
TEST_F(QtFilePromptsTest, ThePlatformsDialogUnlessQtsIsAskedFor) {
    const QString existing = m_dir.filePath(QStringLiteral("charger.txt"));
    ASSERT_TRUE(writeBytes(existing, "x"));
    const struct {
        const char *value; // null: not set
        bool qtDialog;
    } cases[] = {{nullptr, false}, {"0", false}, {"", false}, {"1", true}, {"yes", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value)
            qputenv("VELMORA_QT_FILE_DIALOG", c.value);
        else
            qunsetenv("VELMORA_QT_FILE_DIALOG");
        std::optional<bool> nonNative;
        m_prompts->askOpenFileName(existing, [](const QString &) {});
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        nonNative = dialog->testOption(QFileDialog::DontUseNativeDialog);
        EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Text (*.txt)")});
        dialog->reject();
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
        EXPECT_EQ(nonNative, c.qtDialog);
    }
}

// A folder proposed (the last one used, its file gone) is where the dialog starts.
TEST_F(QtFilePromptsTest, AProposedFolderIsWhereTheDialogStarts) {
    whenModalOpens<QFileDialog>([&](QFileDialog *dialog) {
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(m_dir.path()).canonicalPath());
        dialog->reject();
    });
    EXPECT_EQ(askOpen(m_dir.path()), QString());
}

// The CSV dialogs are the same dialogs listing CSV files.
TEST_F(QtFilePromptsTest, CsvDialogsListCsvFiles) {
    const QString existing = m_dir.filePath(QStringLiteral("table.csv"));
    ASSERT_TRUE(writeBytes(existing, "x"));
    const std::pair<QFileDialog::AcceptMode,
                    void (FilePrompts::*)(const QString &, FilePrompts::NameAnswer)>
        asks[] = {{QFileDialog::AcceptSave, &FilePrompts::askSaveCsvFileName},
                  {QFileDialog::AcceptOpen, &FilePrompts::askOpenCsvFileName}};
    for (const auto &[mode, ask] : asks) {
        SCOPED_TRACE(int(mode));
        whenModalOpens<QFileDialog>([&, mode = mode](QFileDialog *dialog) {
            EXPECT_EQ(dialog->objectName(), QStringLiteral("savedialog"));
            EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("CSV (*.csv)")});
            EXPECT_EQ(dialog->acceptMode(), mode);
            EXPECT_EQ(dialog->selectedFiles(), QStringList{existing});
            acceptDialog(dialog);
        });
        EXPECT_EQ(answerTo<QString>([&, ask = ask](FilePrompts::NameAnswer answer) {
                      (m_prompts.get()->*ask)(existing, std::move(answer));
                  }),
                  existing);
    }
}

TEST_F(QtFilePromptsTest, CancelledDialogsGiveNoName) {
    const QString proposed = m_dir.filePath(QStringLiteral("charger.txt"));
    whenModalOpens<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    EXPECT_EQ(askSave(proposed), QString());
    whenModalOpens<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    EXPECT_EQ(askOpen(proposed), QString());
}

TEST_F(QtFilePromptsTest, ReplaceQuestionDefaultsToYesAndGivesTheAnswer) {
    const auto ask = [&](QMessageBox::StandardButton press) {
        whenModalOpens<QMessageBox>([press](QMessageBox *box) {
            EXPECT_EQ(box->windowTitle(), QStringLiteral("File exist."));
            EXPECT_EQ(box->text(), QStringLiteral("File exists. Do you want to replace it ?"));
            EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
            box->button(press)->click();
        });
        return answerTo<bool>([&](FilePrompts::ReplaceAnswer answer) {
            m_prompts->confirmReplace(m_dir.filePath(QStringLiteral("charger.txt")),
                                      std::move(answer));
        });
    };
    EXPECT_EQ(ask(QMessageBox::Yes), true);
    EXPECT_EQ(ask(QMessageBox::No), false);
}

// Whoever waits for an answer goes away with the prompts: their open question closes unanswered.
TEST_F(QtFilePromptsTest, PromptsThatGoAwayCloseTheirQuestionWithoutAnAnswer) {
    bool answered = false;
    m_prompts->askOpenFileName(QString(), [&answered](const QString &) { answered = true; });
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
    const QPointer<QWidget> question = QApplication::activeModalWidget();
    m_prompts.reset();
    QTest::qWait(50);
    EXPECT_TRUE(question.isNull());
    EXPECT_FALSE(answered);
}

} // namespace
} // namespace velmora
