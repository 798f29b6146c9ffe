#include "memfile/qt_file_prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::QtFilePrompts)
};

enum class Purpose { Open, Save };
// The memory file's dialogs list text files; an export lists what it writes.
struct FileKind {
    QString filter;
    QString suffix;
};

FileKind memoryFiles() {
    // A name typed without an extension is used as typed.
    return {Texts::tr("Text (*.txt)"), QString()};
}

FileKind csvFiles() {
    return {Texts::tr("CSV (*.csv)"), QString()};
}

// Users get the platform's own dialog, with its places and recent folders; tests that drive the
// dialog ask for Qt's, which is the same everywhere.
bool wantsQtDialog() {
    const QByteArray value = qgetenv("VELMORA_QT_FILE_DIALOG");
    return !value.isEmpty() && value != "0";
}

// Every dialog is built fresh from this one setup, so nothing typed into a cancelled dialog
// lingers: each starts from the proposed file alone.
QFileDialog *fileDialog(QWidget *parent, Purpose purpose, const QString &proposed,
                        const FileKind &kind) {
    auto *dialog = new QFileDialog(parent);
    dialog->setObjectName(QStringLiteral("savedialog"));
    dialog->setWindowTitle(Texts::tr("Filename for charger data"));
    dialog->setNameFilter(kind.filter);
    dialog->setDefaultSuffix(kind.suffix);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setOption(QFileDialog::DontUseNativeDialog, wantsQtDialog());
    if (purpose == Purpose::Save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    if (proposed.isEmpty())
        dialog->setDirectory(QDir::homePath()); // where a user keeps files, not the start folder
    else if (QFileInfo(proposed).isDir())
        dialog->setDirectory(proposed); // the folder last used, its file gone
    else
        dialog->selectFile(proposed);
    return dialog;
}

// The file dialog for `purpose`, which hands its answer over as it finishes.
QDialog *fileQuestion(QWidget *parent, Purpose purpose, const QString &proposed,
                      FilePrompts::NameAnswer answer, const FileKind &kind = memoryFiles()) {
    QFileDialog *dialog = fileDialog(parent, purpose, proposed, kind);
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
    open(fileQuestion(m_parent, Purpose::Save, proposed, std::move(answer)));
}

void QtFilePrompts::askOpenFileName(const QString &proposed, NameAnswer answer) {
    open(fileQuestion(m_parent, Purpose::Open, proposed, std::move(answer)));
}

void QtFilePrompts::askSaveCsvFileName(const QString &proposed, NameAnswer answer) {
    open(fileQuestion(m_parent, Purpose::Save, proposed, std::move(answer), csvFiles()));
}

void QtFilePrompts::askOpenCsvFileName(const QString &proposed, NameAnswer answer) {
    open(fileQuestion(m_parent, Purpose::Open, proposed, std::move(answer), csvFiles()));
}

void QtFilePrompts::askExportFileName(const QString &proposed, const QString &filter,
                                      const QString &suffix, NameAnswer answer) {
    open(fileQuestion(m_parent, Purpose::Save, proposed, std::move(answer), {filter, suffix}));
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
