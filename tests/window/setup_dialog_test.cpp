#include "qt_printers.h"
#include "window/setup_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// A detector that reports a prepared list and counts how often it was asked.
struct FakeDetector {
    QList<DetectedPort> ports{{"/dev/ttyS0", "", false, "", "", ""},
                              {"/dev/ttyUSB0", "FT232R USB UART", true, "FTDI", "A50285BI", ""}};
    int calls = 0;
    SetupDialog::PortDetector function() {
        return [this] {
            ++calls;
            return ports;
        };
    }
};

QStringList row(const QComboBox *combo, int r) {
    QStringList texts;
    for (int c = 0; c < combo->model()->columnCount(); ++c)
        texts << combo->model()->index(r, c).data().toString();
    return texts;
}

} // namespace

TEST(SetupDialog, ListsEveryDetectedPortWithItsDescriptionAndMaker) {
    FakeDetector detector;
    SetupDialog dialog({"/dev/ttyUSB0", 9600}, detector.function());
    dialog.show();
    EXPECT_EQ(detector.calls, 1); // detected afresh for this opening
    auto *port = dialog.findChild<QComboBox *>("cmbComPort");
    ASSERT_NE(port, nullptr);
    ASSERT_EQ(port->count(), 2);
    EXPECT_EQ(row(port, 0), (QStringList{"/dev/ttyS0", "", "", ""}));
    EXPECT_EQ(row(port, 1), (QStringList{"/dev/ttyUSB0", "FT232R USB UART", "FTDI", "A50285BI"}));
    EXPECT_EQ(port->itemText(1), "/dev/ttyUSB0"); // the field takes the path alone
    EXPECT_EQ(port->currentText(), "/dev/ttyUSB0");
    EXPECT_EQ(dialog.findChild<QComboBox *>("Speed")->currentText(), "9600");
    auto *info = dialog.findChild<QLabel *>("lblPortInfo");
    EXPECT_EQ(info->text(), "FT232R USB UART; maker FTDI; serial number A50285BI");
    port->setCurrentIndex(0);
    EXPECT_EQ(info->text(), "Detected, without a description");
}

TEST(SetupDialog, RefreshFindsNewPortsAndKeepsATypedPath) {
    FakeDetector detector;
    SetupDialog dialog({"/dev/ttyS0", 19200}, detector.function());
    dialog.show();
    auto *port = dialog.findChild<QComboBox *>("cmbComPort");
    port->lineEdit()->selectAll();
    QTest::keyClicks(port->lineEdit(), "/dev/ttyCUSTOM7");
    EXPECT_EQ(dialog.findChild<QLabel *>("lblPortInfo")->text(), "Not among the detected ports");

    detector.ports.append({"/dev/ttyACM0", "USB CDC Serial", true, "Microchip", "", ""});
    QTest::mouseClick(dialog.findChild<QPushButton *>("cmdRefresh"), Qt::LeftButton);
    EXPECT_EQ(detector.calls, 2);
    ASSERT_EQ(port->count(), 3);
    EXPECT_EQ(row(port, 2), (QStringList{"/dev/ttyACM0", "USB CDC Serial", "Microchip", ""}));
    EXPECT_EQ(port->currentText(), "/dev/ttyCUSTOM7");

    // A refresh that no longer finds the chosen port keeps it as well.
    port->setCurrentIndex(2);
    detector.ports.removeLast();
    QTest::mouseClick(dialog.findChild<QPushButton *>("cmdRefresh"), Qt::LeftButton);
    EXPECT_EQ(port->count(), 2);
    EXPECT_EQ(port->currentText(), "/dev/ttyACM0");

    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QTest::mouseClick(dialog.findChild<QPushButton *>("Command1"), Qt::LeftButton);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(dialog.settings(), (PortSettings{"/dev/ttyACM0", 19200}));
}

// A port with a stable name is listed, shown and handed back by it, so that it is remembered so
// and a replug under another kernel name still finds the adapter; an old choice by the kernel
// name moves to the stable name of the port that has it now.
TEST(SetupDialog, APortWithAStableNameIsChosenByIt) {
    const QString stable = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    FakeDetector detector;
    detector.ports[1].stableName = stable;
    SetupDialog dialog({"/dev/ttyUSB0", 9600}, detector.function());
    dialog.show();
    auto *port = dialog.findChild<QComboBox *>("cmbComPort");
    EXPECT_EQ(row(port, 1), (QStringList{stable, "FT232R USB UART", "FTDI", "A50285BI"}));
    EXPECT_EQ(port->currentText(), stable);
    EXPECT_EQ(dialog.findChild<QLabel *>("lblPortInfo")->text(),
              "FT232R USB UART; maker FTDI; serial number A50285BI; stable name " + stable +
                  "; now /dev/ttyUSB0");
    EXPECT_EQ(dialog.settings(), (PortSettings{stable, 9600}));
    // A port without one keeps its kernel name.
    port->setCurrentIndex(0);
    EXPECT_EQ(dialog.settings(), (PortSettings{"/dev/ttyS0", 9600}));
}

TEST(SetupDialog, CancelClosesTheDialogAsRejected) {
    FakeDetector detector;
    SetupDialog dialog({"/dev/ttyS0", 19200}, detector.function());
    dialog.show();
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    auto *cancel = dialog.findChild<QPushButton *>("cmdCancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Cancel");
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Each switch of the write settings has its own box: set alone, it ticks or clears that box and
// no other, and comes back as it was set.
TEST(SetupDialog, EachWriteSwitchHasItsOwnBox) {
    FakeDetector detector;
    SetupDialog dialog({"/dev/ttyS0", 19200}, detector.function());
    const auto boxes = [&dialog] {
        QList<bool> ticked;
        for (const char *name : {"chkVerify", "chkBackup", "chkSendAll", "chkPreview"}) {
            const auto *box = dialog.findChild<QCheckBox *>(name);
            EXPECT_NE(box, nullptr) << name;
            ticked.append(box && box->isChecked());
        }
        return ticked;
    };
    EXPECT_EQ(boxes(), (QList<bool>{true, true, false, true}));
    EXPECT_EQ(dialog.writeSettings(), WriteSettings());
    const struct {
        WriteSettings settings;
        QList<bool> ticked;
    } cases[] = {
        {{{false, true, false}, true}, {false, true, false, true}},
        {{{true, false, false}, true}, {true, false, false, true}},
        {{{true, true, true}, true}, {true, true, true, true}},
        {{{true, true, false}, false}, {true, true, false, false}},
        {{{false, false, true}, false}, {false, false, true, false}},
    };
    for (const auto &c : cases) {
        std::string trace;
        for (const bool on : c.ticked)
            trace += on ? '1' : '0';
        SCOPED_TRACE(trace);
        dialog.setWriteSettings(c.settings);
        EXPECT_EQ(boxes(), c.ticked);
        EXPECT_EQ(dialog.writeSettings(), c.settings);
    }
}

TEST(SetupDialog, TheStandInPortShowsInTheUsersWordsAndComesBackByItsName) {
    FakeDetector detector;
    SetupDialog dialog({"velmora-stand-in", 19200}, detector.function());
    dialog.setStandInPort("velmora-stand-in");
    dialog.show();
    auto *port = dialog.findChild<QComboBox *>("cmbComPort");
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->currentText(), "simulator");
    EXPECT_EQ(dialog.findChild<QLabel *>("lblPortInfo")->text(),
              "The charger simulator built into the program");
    EXPECT_EQ(dialog.settings().portName, "velmora-stand-in");
    // Refreshing the list keeps the caption, and a real port chosen instead is taken as it is.
    dialog.refreshPorts();
    EXPECT_EQ(port->currentText(), "simulator");
    EXPECT_EQ(dialog.settings().portName, "velmora-stand-in");
    port->setCurrentIndex(1);
    EXPECT_EQ(dialog.settings().portName, "/dev/ttyUSB0");
}
