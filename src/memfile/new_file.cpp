#include "memfile/new_file.h"

#include "memfile/file_access.h"
#include "memfile/rename_without_replacing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::NewFile)
};

// Hidden, and never one of the names the program gives its own files.
QString temporaryName() {
    return QStringLiteral(".velmora-%1.part")
        .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

constexpr int kNameTries = 16;

} // namespace

WrittenTemporaryFile::WrittenTemporaryFile(const QString &folder, const QByteArray &bytes) {
    QFile file;
    for (int tries = 0; tries < kNameTries; ++tries) {
        file.setFileName(QDir(folder).filePath(temporaryName()));
        // New only, so no file of anyone else's is ever written into; unbuffered, so a write
        // that fails is seen here and not lost on close.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            break;
        if (!file.exists()) {
            m_error = file.errorString();
            return;
        }
    }
    if (!file.isOpen()) {
        m_error = Texts::tr("no temporary name was free");
        return;
    }
    m_path = file.fileName();
    m_error = writeWhole(file, bytes);
    if (!m_error)
        m_error = syncToDisk(file);
    file.close();
}

WrittenTemporaryFile::~WrittenTemporaryFile() {
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

WrittenTemporaryFile::Placed WrittenTemporaryFile::placeWithoutReplacing(const QString &path,
                                                                         QString *error) {
    if (m_error || m_path.isEmpty()) {
        if (error)
            *error = m_error.value_or(Texts::tr("the file was placed already"));
        return Placed::Failed;
    }
    const NoReplaceRename renamed = renameWithoutReplacing(m_path, path);
    switch (renamed.outcome) {
    case NoReplaceRename::Outcome::Renamed:
        m_path.clear();
        return Placed::Yes;
    case NoReplaceRename::Outcome::NameTaken:
        return Placed::NameTaken;
    case NoReplaceRename::Outcome::Failed:
        break;
    }
    if (error)
        *error = renamed.error;
    return Placed::Failed;
}

} // namespace velmora
