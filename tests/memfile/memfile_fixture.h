#pragma once

#include "model/charger_settings.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <sys/fsuid.h>
#include <sys/stat.h>
#endif

#include <ostream>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray &bytes, std::ostream *os) {
    *os << '"' << bytes.toStdString() << '"';
}

namespace velmora::testing {

// Ten memories whose every value tells its memory and field apart. The number deliberately
// differs from the memory index and each holds a LiIon value: neither belongs in the file.
inline ChargerSettings tenMemories() {
    ChargerSettings settings;
    for (int memory = 0; memory < kMemoryCount; ++memory) {
        MemorySettings values;
        values.number = QStringLiteral("#%1").arg(memory + 20);
        for (const MemoryField field : kWrittenFields)
            values[field] = QStringLiteral("m%1c%2").arg(memory).arg(columnOf(field));
        values.liIon = QStringLiteral("li%1").arg(memory);
        settings.memories.append(values);
    }
    return settings;
}

// tenMemories() with the calibration 2.5 and 4.88.
inline ChargerSettings tenMemoriesCalibrated() {
    ChargerSettings settings = tenMemories();
    settings.calibration = {QStringLiteral("2.5"), QStringLiteral("4.88")};
    return settings;
}

inline QByteArray readBytes(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

#ifndef Q_OS_WIN
// Tests run as root in CI, and root ignores file permissions. While this lives, the calling
// thread reaches files as the unprivileged user "nobody", for whom permissions hold again.
class AsNobody {
public:
    AsNobody() : m_previous(setfsuid(kNobody)) {}
    ~AsNobody() { setfsuid(m_previous); }
    AsNobody(const AsNobody &) = delete;
    AsNobody &operator=(const AsNobody &) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    int m_previous;
};
#endif

// A temporary folder that the unprivileged user can enter too, and ten memories with the
// calibration 2.5 and 4.88, for the tests that save and load them.
class TenRowsInAFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
#ifndef Q_OS_WIN
        // QTemporaryDir is private to its owner; the unprivileged user must be able to enter it.
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
#endif
    }

    QTemporaryDir m_dir;
    ChargerSettings m_settings = tenMemoriesCalibrated();
};

} // namespace velmora::testing
