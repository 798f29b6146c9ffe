#include "memfile/file_access.h"

#include "memfile_fixture.h"

#include <QFile>
#include <QIODevice>

#include <gtest/gtest.h>

#include <algorithm>

namespace velmora {
namespace {

// A device that takes at most `chunk` bytes a call, the way a system write may return early, and
// fails once it holds `capacity` bytes, the way a disk fills up in the middle of a write.
class FillingDevice : public QIODevice {
public:
    FillingDevice(qint64 chunk, qint64 capacity) : m_chunk(chunk), m_capacity(capacity) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    QByteArray taken;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override {
        if (taken.size() >= m_capacity) {
            setErrorString(QStringLiteral("the device is full"));
            return -1;
        }
        const qint64 n = std::min({length, m_chunk, m_capacity - taken.size()});
        taken.append(data, n);
        return n;
    }

private:
    qint64 m_chunk;
    qint64 m_capacity;
};

TEST(WriteWhole, KeepsWritingUntilEveryByteIsTakenOrTheDeviceFails) {
    const QByteArray bytes(700, 'x');
    struct Case {
        const char *what;
        qint64 chunk;
        qint64 capacity;
        std::optional<QString> error;
        qsizetype taken;
    };
    const Case cases[] = {
        {"all at once", 4096, 4096, std::nullopt, 700},
        {"in short writes", 64, 4096, std::nullopt, 700},
        {"full after some short writes", 64, 300, QStringLiteral("the device is full"), 300},
        {"full from the start", 64, 0, QStringLiteral("the device is full"), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FillingDevice device(c.chunk, c.capacity);
        EXPECT_EQ(writeWhole(device, bytes), c.error);
        EXPECT_EQ(device.taken, bytes.left(c.taken));
    }
}

// The system's own full device: its reason comes through word for word.
TEST(WriteWhole, GivesTheSystemsReasonForAFullDevice) {
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        GTEST_SKIP() << "/dev/full cannot be opened here";
    EXPECT_EQ(writeWhole(full, QByteArray(700, 'x')), QStringLiteral("No space left on device"));
}

} // namespace
} // namespace velmora
