#pragma once

#include <QString>

#include <functional>
#include <utility>

namespace velmora {

// The questions the save and load commands put to the user: the window answers them with its
// file dialog and message box, a test with prepared answers. Each question hands its answer over
// exactly once: during the call when it is prepared, else later from the application's own event
// loop, never from one of its own; prompts that go away first give no answer.
class FilePrompts {
public:
    // A file's full path; empty when the question was cancelled.
    using NameAnswer = std::function<void(const QString &path)>;
    using ReplaceAnswer = std::function<void(bool replace)>;

    virtual ~FilePrompts() = default;
    // The file to write, `proposed` offered first.
    virtual void askSaveFileName(const QString &proposed, NameAnswer answer) = 0;
    // The file to read, `proposed` offered first.
    virtual void askOpenFileName(const QString &proposed, NameAnswer answer) = 0;
    // The file to export to, `proposed` offered first, listing the files `filter` names ("PDF
    // (*.pdf)") and giving a name typed without one the extension `suffix`. Prompts without a
    // dialog of their own answer it as the save question.
    virtual void askExportFileName(const QString &proposed, const QString &filter,
                                   const QString &suffix, NameAnswer answer) {
        Q_UNUSED(filter);
        Q_UNUSED(suffix);
        askSaveFileName(proposed, std::move(answer));
    }
    // The same two questions for a CSV file, which a spreadsheet opens. Prompts that tell no
    // kinds of file apart ask them as the two above.
    virtual void askSaveCsvFileName(const QString &proposed, NameAnswer answer) {
        askSaveFileName(proposed, std::move(answer));
    }
    virtual void askOpenCsvFileName(const QString &proposed, NameAnswer answer) {
        askOpenFileName(proposed, std::move(answer));
    }
    // Whether the existing file at `path` may be replaced.
    virtual void confirmReplace(const QString &path, ReplaceAnswer answer) = 0;
};

} // namespace velmora
