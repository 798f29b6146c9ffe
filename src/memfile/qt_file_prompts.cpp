#include "memfile/qt_file_prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::QtFilePrompts)
};

enum class Purpose { Open, Save };

// Both dialogs are built fresh from this one setup, so nothing typed into a cancelled dialog
// lingers: each starts from the proposed file alone.
QString askFileName(QWidget *parent, Purpose purpose, const QString &proposed) {
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("savedialog"));
    dialog.setWindowTitle(Texts::tr("Filename for charger data"));
    dialog.setNameFilter(Texts::tr("Text (*.txt)"));
    dialog.setDefaultSuffix(QString()); // a name typed without an extension is used as typed
    // The non-native dialog is the same on every platform and can be driven by tests.
    dialog.setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
    if (purpose == Purpose::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    else
        dialog.setDirectory(QDir::homePath()); // where a user keeps files, not the start folder

    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

} // namespace

QtFilePrompts::QtFilePrompts(QWidget *parent) : m_parent(parent) {}

QString QtFilePrompts::askSaveFileName(const QString &proposed) {
    return askFileName(m_parent, Purpose::Save, proposed);
}

QString QtFilePrompts::askOpenFileName(const QString &proposed) {
    return askFileName(m_parent, Purpose::Open, proposed);
}

bool QtFilePrompts::confirmReplace(const QString &path) {
    Q_UNUSED(path); // the question's text is fixed
    QMessageBox question(QMessageBox::NoIcon, Texts::tr("File exist."),
                         Texts::tr("File exists. Do you want to replace it ?"),
                         QMessageBox::Yes | QMessageBox::No, m_parent);
    question.setDefaultButton(QMessageBox::Yes);
    return question.exec() == QMessageBox::Yes;
}

} // namespace velmora
