#include "memfile/qt_file_prompts.h"

#include "memfile_fixture.h"
#include "modal_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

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

    QTemporaryDir m_dir;
    QTimer m_watchdog;
    QWidget m_window;
    QtFilePrompts m_prompts{&m_window};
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
    EXPECT_EQ(m_prompts.askSaveFileName(proposed), typed);
}

TEST_F(QtFilePromptsTest, SaveDialogDoesNotAskAboutAnExistingFileItself) {
    const QString existing = m_dir.filePath(QStringLiteral("charger.txt"));
    ASSERT_TRUE(writeBytes(existing, "x"));
    whenModalOpens<QFileDialog>([&](QFileDialog *dialog) { acceptDialog(dialog); });
    EXPECT_EQ(m_prompts.askSaveFileName(existing), existing);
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
    EXPECT_EQ(m_prompts.askOpenFileName(existing), existing);
}

TEST_F(QtFilePromptsTest, CancelledDialogsGiveNoName) {
    const QString proposed = m_dir.filePath(QStringLiteral("charger.txt"));
    whenModalOpens<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    EXPECT_EQ(m_prompts.askSaveFileName(proposed), QString());
    whenModalOpens<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    EXPECT_EQ(m_prompts.askOpenFileName(proposed), QString());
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
        return m_prompts.confirmReplace(m_dir.filePath(QStringLiteral("charger.txt")));
    };
    EXPECT_TRUE(ask(QMessageBox::Yes));
    EXPECT_FALSE(ask(QMessageBox::No));
}

} // namespace
} // namespace velmora
