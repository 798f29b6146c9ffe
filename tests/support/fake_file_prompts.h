/*
 * Every override appends a tagged line to one shared list and then calls the answer callback
 * before it returns, so the caller's continuation runs inside the ask call itself. Saving,
 * exporting and saving CSV share one prepared name, and both ways of opening share the other, so a
 * test that meets several prompts tells them apart by the recorded tags.
 */
#pragma once

#include "memfile/file_prompts.h"

#include <QStringList>

// Answers the file dialogs and the replace question from prepared answers, at once, and records
// what was asked, so window tests never meet a real dialog.
class FakeFilePrompts : public velmora::FilePrompts {
public:
    QString saveAnswer;
    QString openAnswer;
    bool replaceAnswer = true;
    QStringList asked;

    void askSaveFileName(const QString &proposed, NameAnswer answer) override {
        // Recorded before the callback runs: a question asked from inside the answer then lands
        // after this one.
        asked << QStringLiteral("save:") + proposed;
        answer(saveAnswer);
    }
    void askOpenFileName(const QString &proposed, NameAnswer answer) override {
        asked << QStringLiteral("open:") + proposed;
        answer(openAnswer);
    }
    void askExportFileName(const QString &proposed, const QString &filter, const QString &suffix,
                           NameAnswer answer) override {
        asked << QStringLiteral("export:") + proposed + QStringLiteral(" ") + filter +
                     QStringLiteral(" .") + suffix;
        answer(saveAnswer);
    }
    void askSaveCsvFileName(const QString &proposed, NameAnswer answer) override {
        asked << QStringLiteral("save csv:") + proposed;
        answer(saveAnswer);
    }
    void askOpenCsvFileName(const QString &proposed, NameAnswer answer) override {
        asked << QStringLiteral("open csv:") + proposed;
        answer(openAnswer);
    }
    void confirmReplace(const QString &path, ReplaceAnswer answer) override {
        asked << QStringLiteral("replace:") + path;
        answer(replaceAnswer);
    }
};
