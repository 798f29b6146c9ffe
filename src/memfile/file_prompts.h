#pragma once

#include <QString>

namespace velmora {

// The questions the save and load commands put to the user: the window answers them with its
// file dialog and message box, a test with prepared answers.
class FilePrompts {
public:
    virtual ~FilePrompts() = default;
    // Full path of the file to write, `proposed` offered first; empty when cancelled.
    virtual QString askSaveFileName(const QString &proposed) = 0;
    // Full path of the file to read, `proposed` offered first; empty when cancelled.
    virtual QString askOpenFileName(const QString &proposed) = 0;
    // Whether the existing file at `path` may be replaced.
    virtual bool confirmReplace(const QString &path) = 0;
};

} // namespace velmora
