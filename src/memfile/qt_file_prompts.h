#pragma once

#include "memfile/file_prompts.h"

class QWidget;

namespace velmora {

// The file dialog and the replace question of the main window, modal over `parent`. Open and save
// share one dialog setup; the save dialog does not warn about an existing file itself, because
// the save command asks its own question.
class QtFilePrompts : public FilePrompts {
public:
    explicit QtFilePrompts(QWidget *parent);

    QString askSaveFileName(const QString &proposed) override;
    QString askOpenFileName(const QString &proposed) override;
    bool confirmReplace(const QString &path) override;

private:
    QWidget *m_parent = nullptr;
};

} // namespace velmora
