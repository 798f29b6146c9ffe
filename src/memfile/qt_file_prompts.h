#pragma once

#include "memfile/file_prompts.h"

#include <QPointer>

class QDialog;
class QWidget;

namespace velmora {

// The file dialog and the replace question of the main window, window-modal over `parent` and
// opened with open(), so no question runs a nested event loop. Open and save share one dialog
// setup; the save dialog does not warn about an existing file itself, because the save command
// asks its own question. One question is open at a time; prompts that go away close theirs
// without an answer.
class QtFilePrompts : public FilePrompts {
public:
    explicit QtFilePrompts(QWidget *parent);
    ~QtFilePrompts() override;
    QtFilePrompts(const QtFilePrompts &) = delete;
    QtFilePrompts &operator=(const QtFilePrompts &) = delete;

    void askSaveFileName(const QString &proposed, NameAnswer answer) override;
    void askOpenFileName(const QString &proposed, NameAnswer answer) override;
    void askExportFileName(const QString &proposed, const QString &filter, const QString &suffix,
                           NameAnswer answer) override;
    void askSaveCsvFileName(const QString &proposed, NameAnswer answer) override;
    void askOpenCsvFileName(const QString &proposed, NameAnswer answer) override;
    void confirmReplace(const QString &path, ReplaceAnswer answer) override;

private:
    void open(QDialog *dialog);

    QWidget *m_parent = nullptr;
    QPointer<QDialog> m_open;
};

} // namespace velmora
