#include "memfile/qt_file_prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::QtFilePrompts)
};

enum class Purpose { Open, Save };
// The files a dialog lists: the program's own memory files, or CSV files.
enum class Listed { MemoryFiles, CsvFiles };

// Both dialogs are built fresh from this one setup, so nothing typed into a cancelled dialog
// lingers: each starts from the proposed file alone.
QFileDialog *fileDialog(QWidget *parent, Purpose purpose, Listed listed, const QString &proposed) {
    auto *dialog = new QFileDialog(parent);
    dialog->setObjectName(QStringLiteral("savedialog"));
    dialog->setWindowTitle(Texts::tr("Filename for charger data"));
    dialog->setNameFilter(listed == Listed::CsvFiles ? Texts::tr("CSV (*.csv)")
                                                     : Texts::tr("Text (*.txt)"));
    dialog->setDefaultSuffix(QString()); // a name typed without an extension is used as typed
    // The non-native dialog is the same on every platform and can be driven by tests.
    dialog->setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
    if (purpose == Purpose::Save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    if (!proposed.isEmpty())
        dialog->selectFile(proposed);
    else
        dialog->setDirectory(QDir::homePath()); // where a user keeps files, not the start folder
    return dialog;
}

// The file dialog for `purpose`, which hands its answer over as it finishes.
QDialog *fileQuestion(QWidget *parent, Purpose purpose, Listed listed, const QString &proposed,
                      FilePrompts::NameAnswer answer) {
    QFileDialog *dialog = fileDialog(parent, purpose, listed, proposed);
    QObject::connect(
        dialog, &QDialog::finished, dialog, [dialog, answer = std::move(answer)](int result) {
            const QStringList files = dialog->selectedFiles();
            answer(result == QDialog::Accepted && !files.isEmpty() ? files.first() : QString());
        });
    return dialog;
}

} // namespace

QtFilePrompts::QtFilePrompts(QWidget *parent) : m_parent(parent) {}

QtFilePrompts::~QtFilePrompts() {
    // Whoever waits for the answer may already be gone: the question closes unanswered.
    if (m_open) {
        QObject::disconnect(m_open, nullptr, nullptr, nullptr);
        delete m_open;
    }
}

void QtFilePrompts::open(QDialog *dialog) {
    m_open = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open(), not exec(): the answer comes with finished(), from the application's own loop.
    dialog->open();
}

void QtFilePrompts::askSaveFileName(const QString &proposed, NameAnswer answer) {
    open(fileQuestion(m_parent, Purpose::Save, Listed::MemoryFiles, proposed, std::move(answer)));
}

void QtFilePrompts::askOpenFileName(const QString &proposed, NameAnswer answer) {
    open(fileQuestion(m_parent, Purpose::Open, Listed::MemoryFiles, proposed, std::move(answer)));
}

void QtFilePrompts::askSaveCsvFileName(const QString &proposed, NameAnswer answer) {
    open(fileQuestion(m_parent, Purpose::Save, Listed::CsvFiles, proposed, std::move(answer)));
}

void QtFilePrompts::askOpenCsvFileName(const QString &proposed, NameAnswer answer) {
    open(fileQuestion(m_parent, Purpose::Open, Listed::CsvFiles, proposed, std::move(answer)));
}

void QtFilePrompts::confirmReplace(const QString &path, ReplaceAnswer answer) {
    Q_UNUSED(path); // the question's text is fixed
    auto *question = new QMessageBox(QMessageBox::NoIcon, Texts::tr("File exist."),
                                     Texts::tr("File exists. Do you want to replace it ?"),
                                     QMessageBox::Yes | QMessageBox::No, m_parent);
    question->setDefaultButton(QMessageBox::Yes);
    QObject::connect(question, &QDialog::finished, question,
                     [question, answer = std::move(answer)] {
                         answer(question->clickedButton() == question->button(QMessageBox::Yes));
                     });
    open(question);
}

} // namespace velmora
