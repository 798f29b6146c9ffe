#pragma once

#include "memfile/file_prompts.h"

#include <QStringList>

// Answers the file dialogs and the replace question from prepared answers, and records what was
// asked, so window tests never meet a real dialog.
class FakeFilePrompts : public velmora::FilePrompts {
public:
    QString saveAnswer;
    QString openAnswer;
    bool replaceAnswer = true;
    QStringList asked;

    QString askSaveFileName(const QString &proposed) override {
        asked << QStringLiteral("save:") + proposed;
        return saveAnswer;
    }
    QString askOpenFileName(const QString &proposed) override {
        asked << QStringLiteral("open:") + proposed;
        return openAnswer;
    }
    bool confirmReplace(const QString &path) override {
        asked << QStringLiteral("replace:") + path;
        return replaceAnswer;
    }
};
