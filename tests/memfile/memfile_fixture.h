#pragma once

#include "model/calibration_fields.h"
#include "model/plain_memory_table.h"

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

// Ten memory rows whose every cell tells its row and column apart. Column 0 deliberately differs
// from the memory index and column 6 holds a LiIon value: neither belongs in the file.
inline void fillTenRows(PlainMemoryTable &table) {
    table.SetRows(1);
    for (int memory = 0; memory < MemoryTable::kMemoryRows; ++memory) {
        QStringList cells{QStringLiteral("#%1").arg(memory + 20)};
        for (int column = 1; column <= 5; ++column)
            cells.append(QStringLiteral("m%1c%2").arg(memory).arg(column));
        cells.append(QStringLiteral("li%1").arg(memory));
        table.AddItem(cells.join(QLatin1Char('\t')));
    }
}

// Every cell of the table, heading row included, for comparing whole tables.
inline QStringList allCells(const MemoryTable &table) {
    QStringList cells;
    for (int row = 0; row < table.Rows(); ++row)
        for (int column = 0; column < MemoryTable::kColumns; ++column)
            cells.append(table.TextMatrix(row, column));
    return cells;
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

// A temporary folder that the unprivileged user can enter too, and ten memory rows with the
// calibration 2.5 and 4.88, for the tests that save and load them.
class TenRowsInAFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
#ifndef Q_OS_WIN
        // QTemporaryDir is private to its owner; the unprivileged user must be able to enter it.
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
#endif
        fillTenRows(m_table);
        m_calibration.setMACalibration(QStringLiteral("2.5"));
        m_calibration.setMVCalibration(QStringLiteral("4.88"));
    }

    QTemporaryDir m_dir;
    PlainMemoryTable m_table;
    PlainCalibrationFields m_calibration;
};

} // namespace velmora::testing
