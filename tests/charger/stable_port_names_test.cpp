// Stable names of serial adapters, read from a folder laid out as Linux lays out its by-id folder:
// links, mostly relative, to the devices they name.

#include "charger/stable_port_names.h"
#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora {
namespace {

class StablePortNames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("dev/serial/by-id"));
        for (const char *device : {"ttyUSB0", "ttyUSB1", "ttyACM0"}) {
            QFile file(m_dir.filePath(QStringLiteral("dev/") + device));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    QString folder() const { return m_dir.filePath("dev/serial/by-id"); }
    QString device(const char *name) const {
        return QFileInfo(m_dir.filePath(QStringLiteral("dev/") + name)).canonicalFilePath();
    }
    QString link(const char *name) const { return folder() + QLatin1Char('/') + name; }
    void makeLink(const char *name, const QString &target) const {
        ASSERT_TRUE(QFile::link(target, link(name))) << name;
    }

    QTemporaryDir m_dir;
};

TEST_F(StablePortNames, MapsEachDeviceToTheLinkThatNamesIt) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows names its ports COM3, with no links to them";
#endif
    makeLink("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "../../ttyUSB1");
    makeLink("usb-Microchip_CDC_0042-if00", device("ttyACM0")); // an absolute link
    // Two links to one device: the first by name, whichever was made first.
    makeLink("usb-Prolific_PL2303-if00-port0", "../../ttyUSB0");
    makeLink("usb-Prolific_PL2303-if00", "../../ttyUSB0");
    // Neither a link that leads nowhere nor a plain file is a stable name.
    makeLink("usb-Gone_Adapter-if00-port0", "../../ttyUSB7");
    QFile plain(link("not-a-link"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));

    const QHash<QString, QString> names = stablePortNames(folder());
    const QHash<QString, QString> expected{
        {device("ttyUSB1"), link("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0")},
        {device("ttyACM0"), link("usb-Microchip_CDC_0042-if00")},
        {device("ttyUSB0"), link("usb-Prolific_PL2303-if00")},
    };
    EXPECT_EQ(names, expected);
}

TEST_F(StablePortNames, AMissingOrEmptyFolderHasNone) {
    EXPECT_TRUE(stablePortNames(folder()).isEmpty());
    EXPECT_TRUE(stablePortNames(m_dir.filePath("no/such/folder")).isEmpty());
}

} // namespace
} // namespace velmora
