/*
 * Drives the whole main window through key presses, menu actions and dialogs, and checks layout,
 * captions, focus, error reports, Setup choices and the drawing of the grid. The fixture's window
 * starts on a port that cannot exist, so a charger command that gets as far as the port ends in an
 * error, which the tests wait for and close. For About and Setup a handler is registered with
 * whenModalOpens first, then the action is triggered, then waitUntilClosed lets the event loop run
 * the handler. Choices that should last are checked by building a second MainWindow or by reading
 * QSettings.
 */
#include "charger/serial_link.h"
#include "memfile/backup_store.h"
#include "modal_dialog.h"
#include "table/memory_grid.h"
#include "table_cells.h"
#include "velmora_version.h"
#include "window/main_window.h"
#include "window/status_line.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace velmora;

namespace {

// A port name that cannot exist, so a command that slips through fails at once and harmlessly.
const PortSettings kNoPort{QStringLiteral("/nonexistent/velmora-test-port"), 19200};

// Supplies the window on kNoPort and looks up its widgets and actions by object name.
class MainWindowTest : public window_test::WindowFixture {
protected:
    MainWindowTest() : WindowFixture(kNoPort) {}
    void SetUp() override {
        // A default QSettings takes its organisation from this name. It is set before the base
        // SetUp so that settings used from there on already belong to the test's own store.
        QCoreApplication::setOrganizationName(QStringLiteral("velmora-window-test"));
        WindowFixture::SetUp();
    }

    // A wrong name is reported here, but null is still returned: gtest's fatal assertions work
    // only in functions that return void. A caller that must not go on with null has to assert for
    // itself.
    template <typename T> T *find(const char *name) {
        T *found = m_window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QAction *action(const char *name) { return find<QAction>(name); }
};

} // namespace

TEST_F(MainWindowTest, StartsWithTheLayoutCaptionsAndState) {
    EXPECT_EQ(m_window->windowHandle()->title(),
              "PIC Velmora Controller - /nonexistent/velmora-test-port at 19200 baud");
    // The central widget is measured and not the window, so the height of the menu bar does not
    // enter into the numbers.
    EXPECT_EQ(m_window->centralWidget()->size(), QSize(357, 538));

    // Each rectangle is in the coordinates of the widget's own parent, which is why Frame1 and the
    // fgMem inside it can both start at 8,16. The frames stand below each other: Frame1 ends at 16
    // + 249 = 265 before Frame2 at 272, which ends at 345 before Frame3 at 352, and that one ends
    // at 529 within the height of 538.
    struct Placement {
        const char *name;
        QRect rect;
    };
    // Twips divided by fifteen.
    const Placement placements[] = {
        {"Frame2", {8, 272, 337, 73}},     {"txtmAcalib", {120, 24, 49, 19}},
        {"txtmVcalib", {120, 48, 49, 19}}, {"Frame1", {8, 16, 337, 249}},
        {"fgMem", {8, 16, 321, 225}},      {"Frame3", {8, 352, 337, 177}},
        {"txtLog", {8, 16, 321, 129}},     {"lblStatus", {8, 152, 321, 17}},
    };
    for (const Placement &p : placements) {
        QWidget *w = find<QWidget>(p.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), p.rect) << p.name;
    }
    EXPECT_EQ(find<QLabel>("Label1(0)")->pos(), QPoint(16, 24));
    EXPECT_EQ(find<QLabel>("Label1(1)")->pos(), QPoint(16, 48));
    EXPECT_EQ(find<QGroupBox>("Frame1")->title(), "Memories");
    EXPECT_EQ(find<QGroupBox>("Frame2")->title(), "Settings");
    EXPECT_EQ(find<QGroupBox>("Frame3")->title(), "Serial log");
    EXPECT_EQ(find<QLabel>("Label1(0)")->text(), "mA/AD calibration");
    EXPECT_EQ(find<QLabel>("Label1(1)")->text(), "mV/AD calibration");

    EXPECT_EQ(find<QLabel>("lblStatus")->text(), QStringLiteral("PIC Velmora v.%1.%2.%3")
                                                     .arg(VELMORA_VERSION_MAJOR)
                                                     .arg(VELMORA_VERSION_MINOR)
                                                     .arg(VELMORA_VERSION_PATCH));
    // The heading counts as a table row, so a table without memories has one row and the first
    // memory is row 1.
    EXPECT_EQ(m_window->grid().tableRows(), 1);
    EXPECT_TRUE(find<QLineEdit>("txtmAcalib")->text().isEmpty());
    EXPECT_TRUE(find<QLineEdit>("txtmVcalib")->text().isEmpty());
    EXPECT_TRUE(find<QPlainTextEdit>("txtLog")->toPlainText().isEmpty());
    EXPECT_FALSE(find<QWidget>("txtVal")->isVisible());
    EXPECT_FALSE(m_window->link().isOpen());
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>("txtmAcalib"));
}

TEST_F(MainWindowTest, TabMovesThroughTheFieldsInOrder) {
    QStringList order;
    for (int i = 0; i < 4; ++i) {
        // The name is noted before Tab is pressed, so the list begins with the field that has the
        // focus at start. Where the fourth Tab leads is not checked.
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The hidden cell editor takes no focus.
    EXPECT_EQ(order, (QStringList{"txtmAcalib", "txtmVcalib", "fgMem", "txtLog"}));
}

TEST_F(MainWindowTest, ControlsKeepTheirPlaceWhenTheWindowIsResized) {
    const QRect grid = find<QWidget>("fgMem")->geometry();
    const QRect log = find<QWidget>("txtLog")->geometry();
    const QSize client = m_window->centralWidget()->size();
    m_window->resize(700, 900);
    // A resize may take effect only later, through the event loop. Without this wait the two
    // comparisons below could pass simply because nothing had moved yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->centralWidget()->size() != client; }, 2000))
        << "the client area kept its size";
    EXPECT_EQ(find<QWidget>("fgMem")->geometry(), grid);
    EXPECT_EQ(find<QWidget>("txtLog")->geometry(), log);
}

TEST_F(MainWindowTest, MenuHoldsEveryItemInOrder) {
    QMenuBar *bar = m_window->menuBar();
    const QList<QAction *> top = bar->actions();
    // The workbench tools' menu stands between Settings and About.
    ASSERT_EQ(top.size(), 4);
    EXPECT_EQ(top[0]->text(), "&Operations");
    EXPECT_NE(top[0]->menu(), nullptr);
    EXPECT_EQ(top[1]->text(), "S&ettings");
    EXPECT_EQ(top[1]->menu(), nullptr);
    EXPECT_EQ(top[2]->text(), "&Tools");
    EXPECT_NE(top[2]->menu(), nullptr);
    EXPECT_EQ(top[3]->text(), "&About");
    EXPECT_EQ(top[3]->menu(), nullptr);

    struct Item {
        const char *name;
        const char *caption; // empty for a separator
        const char *shortcut;
    };
    const Item items[] = {
        {"mnu_load", "&Load from file ...", "Ctrl+L"},
        {"mnu_save", "&Save to file ...", "Ctrl+S"},
        {"mnu_delim1", "", ""},
        {"mnu_read", "&Read ALL data from charger", "Ctrl+R"},
        {"mnu_delim2", "", ""},
        {"mnu_write", "Write selected mem to charger", "Ctrl+W"},
        {"mnu_write_calibration", "Write &calibration data", "Ctrl+C"},
        {"mnu_write_all", "Write &ALL to charger", "Ctrl+A"},
        {"mnu_delim3", "", ""},
        {"mnu_exit", "&Exit", "Ctrl+X"},
    };
    const QList<QAction *> list = top[0]->menu()->actions();
    // The sizes must agree before the loop, which uses the same index for both lists and would
    // otherwise read past the end of items.
    ASSERT_EQ(list.size(), int(std::size(items)));
    for (int i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(items[i].name);
        EXPECT_EQ(list[i]->objectName(), items[i].name);
        // An empty caption stands for a separator, so its text and shortcut are not compared; its
        // object name still is.
        EXPECT_EQ(list[i]->isSeparator(), *items[i].caption == '\0');
        if (!list[i]->isSeparator()) {
            EXPECT_EQ(list[i]->text(), items[i].caption);
            EXPECT_EQ(list[i]->shortcut(), QKeySequence(QLatin1String(items[i].shortcut)));
        }
    }
}

// The menu's Ctrl keys win over a text field's own copy, cut and select-all, in every field.
TEST_F(MainWindowTest, MenuShortcutsTakePrecedenceInEveryTextField) {
    // The cell editor needs a cell to open on. Table cell 1,2 is the first memory's third value,
    // the 100.
    table_cells::addMemory(m_window->grid().memories(), "0\tNiCd\t100");
    m_window->grid().setCurrentTableCell(1, 2);
    m_window->grid().editRequested(); // open the cell editor so it can take the focus
    // A marker text: a field that handled Ctrl+C itself could replace it, and the check after each
    // key would notice.
    QApplication::clipboard()->setText(QStringLiteral("untouched"));

    struct Key {
        Qt::Key key;
        const char *action;
    };
    const Key keys[] = {{Qt::Key_C, "mnu_write_calibration"},
                        {Qt::Key_A, "mnu_write_all"},
                        {Qt::Key_W, "mnu_write"},
                        {Qt::Key_R, "mnu_read"}};
    for (const char *fieldName : {"txtmAcalib", "txtmVcalib", "txtLog", "txtVal"}) {
        QWidget *field = find<QWidget>(fieldName);
        // Each field gets some text, so that a select-all or a copy by the field itself would have
        // something to act on. The log is a QPlainTextEdit and needs its own call.
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->setText(QStringLiteral("12.5"));
        else
            qobject_cast<QPlainTextEdit *>(field)->setPlainText(QStringLiteral("log text"));
        for (const Key &k : keys) {
            SCOPED_TRACE(std::string(fieldName) + " " + k.action);
            // A new spy for each key keeps the count at exactly one per press, whatever the
            // earlier keys triggered.
            QSignalSpy triggered(action(k.action), &QAction::triggered);
            field->setFocus();
            QTest::keyClick(field, k.key, Qt::ControlModifier);
            EXPECT_EQ(triggered.count(), 1);
            // Commands fail on the missing port; wait for each to end before the next key.
            if (m_window->isChargerCommandRunning()) {
                // The wait is conditional because a key can end without a running command, for
                // instance when Read first asks about the edited field. Waiting then would run
                // into the timeout and fail.
                QSignalSpy ended(m_window.get(), &MainWindow::chargerCommandEnded);
                EXPECT_TRUE(ended.wait(2000));
            }
            // The failure's message box, and Read's question about the edited field, block the
            // window until they are closed.
            for (const char *boxName : {"errorMessage", "discardQuestion"})
                if (auto *box = m_window->findChild<QMessageBox *>(boxName))
                    box->done(QMessageBox::Ok);
            QApplication::setActiveWindow(m_window.get());
            // Shortcuts fire only in the active window. If the window had not become active again
            // after a box was closed, the next key would test the field's own handling and not the
            // menu's precedence.
            ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
            EXPECT_EQ(QApplication::clipboard()->text(), "untouched");
            if (auto *line = qobject_cast<QLineEdit *>(field)) {
                EXPECT_FALSE(line->hasSelectedText());
                EXPECT_EQ(line->text(), "12.5");
            } else {
                auto *log = qobject_cast<QPlainTextEdit *>(field);
                EXPECT_FALSE(log->textCursor().hasSelection());
            }
        }
    }
}

TEST_F(MainWindowTest, ControlXInATextFieldExitsInsteadOfCutting) {
    auto *field = find<QLineEdit>("txtmVcalib");
    field->setText(QStringLiteral("4.88"));
    // With the whole text selected, a cut would empty the field, so the unchanged 4.88 shows that
    // the key went to Exit.
    field->selectAll();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "4.88");
    // The typed value is an edit, so Exit asks before it goes.
    auto *question = m_window->findChild<QMessageBox *>("discardQuestion");
    ASSERT_NE(question, nullptr);
    QTest::mouseClick(question->findChild<QPushButton *>("discardButton"), Qt::LeftButton);
    // The window closes through the event loop after the answer, so its hiding is waited for and
    // not checked at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_window->isVisible(); }, 2000));
    EXPECT_EQ(field->text(), "4.88");
}

TEST_F(MainWindowTest, ExitClosesAnOpenPort) {
    int master = -1, slave = -1;
    char name[128] = {};
    // A pseudo-terminal gives the link a port that really opens. The slave's path is used as the
    // port name, and both descriptors stay open until the checks are done.
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    m_window->link().setSettings({QString::fromLatin1(name), 19200});
    Failure error;
    ASSERT_TRUE(m_window->link().ensureOpen(&error)) << error.detail.toStdString();
    // Nothing has been edited here, so Exit asks no question and the window is already hidden when
    // the key press returns.
    QTest::keyClick(find<QWidget>("txtmAcalib"), Qt::Key_X, Qt::ControlModifier);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_FALSE(m_window->link().isOpen());
    ::close(master);
    ::close(slave);
}

TEST_F(MainWindowTest, AnErrorIsReportedInAMessageBoxAndOnTheStatusLine) {
    // The spy exists before the command starts, so the end of the command cannot be missed. That
    // wait() succeeds also shows that the failure arrives through the event loop, after trigger()
    // has returned.
    QSignalSpy ended(m_window.get(), &MainWindow::chargerCommandEnded);
    action("mnu_read")->trigger();
    ASSERT_TRUE(ended.wait(2000));
    auto *box = m_window->findChild<QMessageBox *>("errorMessage");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().contains(kNoPort.portName)) << box->text().toStdString();
    EXPECT_TRUE(find<QLabel>("lblStatus")->text().contains(kNoPort.portName));
    // The program goes on: the pointer is back and the commands are enabled again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(action("mnu_read")->isEnabled());
}

TEST_F(MainWindowTest, ALongErrorIsCutWithAnEllipsisOnTheStatusLine) {
    const QString port = QStringLiteral("/nonexistent/serial/by-id/"
                                        "usb-Velmora_Charger_Interface_0123456789-if00-port0");
    // The name is long on purpose: the error quotes it, which makes the message wider than the
    // status line.
    m_window->link().setSettings({port, 19200});
    // Both values are filled in so that the calibration write gets as far as the port, whose
    // failure is the message wanted here.
    find<QLineEdit>("txtmAcalib")->setText("2.5");
    find<QLineEdit>("txtmVcalib")->setText("4.88");
    QSignalSpy ended(m_window.get(), &MainWindow::chargerCommandEnded);
    QTest::keyClick(find<QWidget>("txtmAcalib"), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(ended.wait(2000));
    auto *status = find<StatusLine>("lblStatus");
    // text() keeps the whole message with the full port name; the cut applies to shownText(),
    // which ends in the ellipsis character U+2026.
    EXPECT_TRUE(status->text().contains(port)) << status->text().toStdString();
    EXPECT_TRUE(status->isElided());
    EXPECT_TRUE(status->shownText().endsWith(QChar(0x2026)));
}

TEST_F(MainWindowTest, AboutIsModalWithoutCloseBoxAndFreshEveryTime) {
    // Collects the label texts of both rounds. Equal entries show that the second opening presents
    // the same texts as the first.
    QStringList seen;
    QList<QObject *> dialogs;
    for (int round = 0; round < 2; ++round) {
        // Capturing by reference works because the handler runs during waitUntilClosed(), while
        // the locals of this round still exist.
        modal_dialog::whenModalOpens([&](QWidget *modal) {
            dialogs << modal;
            EXPECT_EQ(modal->objectName(), "Form1");
            EXPECT_EQ(modal->windowTitle(), "About");
            EXPECT_FALSE(modal->windowFlags() & Qt::WindowCloseButtonHint);
            EXPECT_FALSE(modal->windowFlags() & Qt::WindowSystemMenuHint);
            EXPECT_EQ(modal->size(), QSize(298, 310));
            QStringList texts;
            for (QLabel *label : modal->findChildren<QLabel *>())
                texts << label->text();
            // Sorted, so that the comparison of the two rounds depends on the texts and not on the
            // order in which the labels are found.
            texts.sort();
            seen << texts.join('|');
            EXPECT_TRUE(texts.contains("PIC Velmora controller software"));
            EXPECT_TRUE(texts.contains("By"));
            // While it is open the main window's commands do not react.
            QSignalSpy read(action("mnu_read"), &QAction::triggered);
            // The key is sent straight to the main window, so it is the modal dialog that has to
            // stop it and not a missing focus.
            QTest::keyClick(m_window.get(), Qt::Key_R, Qt::ControlModifier);
            EXPECT_EQ(read.count(), 0);
            auto *ok = modal->findChild<QPushButton *>("Command1");
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(ok->text(), "OK");
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        action("mnu_about")->trigger();
        // Shown modal for the whole program, without a nested event loop: the handler has
        // returned, and the answer comes from the event loop.
        ASSERT_NE(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(QApplication::activeModalWidget()->windowModality(), Qt::ApplicationModal);
        ASSERT_TRUE(modal_dialog::waitUntilClosed());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], seen[1]);
}

namespace {
// Chooses a port and a speed in Setup and leaves it by `button` (OK is "Command1").
void chooseInSetup(const QString &port, int speedIndex, const char *button = "Command1") {
    // Captures by value because the handler runs after this function has returned; a reference to
    // port or button would be dangling by then. This also fixes the order of use: call the helper
    // first, trigger mnu_settings next, then wait for the dialog to close.
    modal_dialog::whenModalOpens([port, speedIndex, button](QWidget *modal) {
        modal->findChild<QComboBox *>("cmbComPort")->setCurrentText(port);
        modal->findChild<QComboBox *>("Speed")->setCurrentIndex(speedIndex);
        auto *leave = modal->findChild<QPushButton *>(QLatin1String(button));
        // In a lambda, a failed ASSERT leaves just the handler. The test that registered it
        // carries on to its own wait.
        ASSERT_NE(leave, nullptr) << button;
        QTest::mouseClick(leave, Qt::LeftButton);
    });
}
} // namespace

TEST_F(MainWindowTest, OnTheSimulatorTheTitleSaysSoAndTheSetupChoiceIsNotRemembered) {
    // Replaces the fixture's window by one whose port is the simulator's. The link still has a
    // real path; the title says "simulator" because the port equals the one given to
    // setSimulatorPort.
    m_window = std::make_unique<MainWindow>(PortSettings{"/dev/pts/98", 9600},
                                            std::make_unique<FakeFilePrompts>());
    m_window->setSimulatorPort(QStringLiteral("/dev/pts/98"));
    ASSERT_TRUE(window_test::showActive(*m_window));
    EXPECT_EQ(m_window->windowHandle()->title(), "PIC Velmora Controller - simulator at 9600 baud");
    chooseInSetup(QStringLiteral("/dev/pts/99"), 0);
    action("mnu_settings")->trigger();
    ASSERT_TRUE(modal_dialog::waitUntilClosed());
    // Speed index 0 is 19200, so the choice changes both port and speed. The new port is not the
    // simulator's, so the title names it again, yet nothing is stored.
    EXPECT_EQ(m_window->link().settings(), (PortSettings{"/dev/pts/99", 19200}));
    EXPECT_EQ(m_window->windowHandle()->title(),
              "PIC Velmora Controller - /dev/pts/99 at 19200 baud");
    EXPECT_FALSE(QSettings().contains("serial/port"));
}

TEST_F(MainWindowTest, CancelInSetupChangesNothing) {
    const QString title = m_window->windowHandle()->title();
    // Port and speed both differ from kNoPort (index 1 is 9600, the window has 19200), so either
    // one slipping past Cancel would show in the link's settings.
    chooseInSetup(QStringLiteral("/dev/ttyVELMORA8"), 1, "cmdCancel");
    action("mnu_settings")->trigger();
    ASSERT_TRUE(modal_dialog::waitUntilClosed());
    EXPECT_EQ(m_window->link().settings(), kNoPort);
    EXPECT_EQ(m_window->windowHandle()->title(), title);
    EXPECT_FALSE(QSettings().contains("serial/port"));
}

TEST_F(MainWindowTest, SetupChoiceReachesTheLinkAndIsRemembered) {
    modal_dialog::whenModalOpens([](QWidget *modal) {
        EXPECT_EQ(modal->objectName(), "frmSetup");
        EXPECT_EQ(modal->windowTitle(), "Setup");
        auto *port = modal->findChild<QComboBox *>("cmbComPort");
        auto *speed = modal->findChild<QComboBox *>("Speed");
        // Both lookups must succeed before the handler goes on, because the lines below use the
        // pointers directly.
        ASSERT_TRUE(port && speed);
        EXPECT_TRUE(port->isEditable());
        EXPECT_EQ(speed->count(), 2);
        EXPECT_EQ(speed->itemText(0), "19200");
        EXPECT_EQ(speed->itemText(1), "9600");
        port->setCurrentText(QStringLiteral("/dev/ttyVELMORA9"));
        speed->setCurrentIndex(1);
        QTest::mouseClick(modal->findChild<QPushButton *>("Command1"), Qt::LeftButton);
    });
    action("mnu_settings")->trigger();
    // Modal as About is, and as little a nested event loop.
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget()->windowModality(), Qt::ApplicationModal);
    ASSERT_TRUE(modal_dialog::waitUntilClosed());
    EXPECT_EQ(m_window->link().settings(), (PortSettings{"/dev/ttyVELMORA9", 9600}));
    // The next command's port and speed, in the title.
    EXPECT_EQ(m_window->windowHandle()->title(),
              "PIC Velmora Controller - /dev/ttyVELMORA9 at 9600 baud");
    // A default-constructed QSettings opens the store named by the organisation and application
    // names, the one in which the window is expected to have saved the choice.
    QSettings store;
    EXPECT_EQ(store.value("serial/port").toString(), "/dev/ttyVELMORA9");
    EXPECT_EQ(store.value("serial/baud").toInt(), 9600);
}

TEST_F(MainWindowTest, SetupHandsBackBothWriteSwitchesAndTheNextStartKeepsThem) {
    // The first value follows chkVerify, the second chkBackup and the third chkSendAll. The third
    // is left out where it is false, so {true, true} means verify and backup on, sending all off.
    EXPECT_EQ(m_window->writeSettings().safety, (WriteSafety{true, true}));
    modal_dialog::whenModalOpens([](QWidget *modal) {
        auto *verify = modal->findChild<QCheckBox *>("chkVerify");
        auto *backup = modal->findChild<QCheckBox *>("chkBackup");
        auto *folder = modal->findChild<QLineEdit *>("txtBackupFolder");
        ASSERT_TRUE(verify && backup && folder);
        EXPECT_EQ(verify->text(), "Read back and confirm every write");
        EXPECT_EQ(backup->text(), "Keep a backup before writing");
        EXPECT_TRUE(verify->isChecked());
        EXPECT_TRUE(backup->isChecked());
        EXPECT_TRUE(folder->isReadOnly());
        // The field shows the folder with the platform's separators, so the expected path is
        // converted in the same way.
        EXPECT_EQ(folder->text(), QDir::toNativeSeparators(defaultBackupFolder()));
        EXPECT_TRUE(folder->text().endsWith("backups"));
        QTest::mouseClick(verify, Qt::LeftButton);
        QTest::mouseClick(modal->findChild<QPushButton *>("Command1"), Qt::LeftButton);
    });
    action("mnu_settings")->trigger();
    ASSERT_TRUE(modal_dialog::waitUntilClosed());
    EXPECT_EQ(m_window->writeSettings().safety, (WriteSafety{false, true}));

    // The next start, and the next Setup, show the choice.
    const MainWindow next(kNoPort, std::make_unique<FakeFilePrompts>());
    // A second window built on the same store stands for the next start: it has seen nothing of
    // the dialog and can know the choice only from what was saved.
    EXPECT_EQ(next.writeSettings().safety, (WriteSafety{false, true}));
    // This second Setup is opened from the first window again. It turns backup off and sending all
    // on and leaves verify as it was, so the result is {false, false, true}.
    modal_dialog::whenModalOpens([](QWidget *modal) {
        EXPECT_FALSE(modal->findChild<QCheckBox *>("chkVerify")->isChecked());
        EXPECT_TRUE(modal->findChild<QCheckBox *>("chkBackup")->isChecked());
        QTest::mouseClick(modal->findChild<QCheckBox *>("chkBackup"), Qt::LeftButton);
        // Sending every memory is off until ticked.
        auto *sendAll = modal->findChild<QCheckBox *>("chkSendAll");
        ASSERT_NE(sendAll, nullptr);
        EXPECT_FALSE(sendAll->isChecked());
        QTest::mouseClick(sendAll, Qt::LeftButton);
        QTest::mouseClick(modal->findChild<QPushButton *>("Command1"), Qt::LeftButton);
    });
    action("mnu_settings")->trigger();
    ASSERT_TRUE(modal_dialog::waitUntilClosed());
    EXPECT_EQ(m_window->writeSettings().safety, (WriteSafety{false, false, true}));
    EXPECT_EQ(MainWindow(kNoPort, std::make_unique<FakeFilePrompts>()).writeSettings().safety,
              (WriteSafety{false, false, true}));
}

TEST_F(MainWindowTest, OnTheSimulatorTheWriteSwitchesAreNotRemembered) {
    m_window->setSimulatorPort(QStringLiteral("/dev/pts/97"));
    modal_dialog::whenModalOpens([](QWidget *modal) {
        QTest::mouseClick(modal->findChild<QCheckBox *>("chkBackup"), Qt::LeftButton);
        QTest::mouseClick(modal->findChild<QPushButton *>("Command1"), Qt::LeftButton);
    });
    action("mnu_settings")->trigger();
    ASSERT_TRUE(modal_dialog::waitUntilClosed());
    // The choice does count for the window it was made in. The next two checks show that it goes
    // no further: there is no stored key, and a new window starts with both switches on.
    EXPECT_EQ(m_window->writeSettings().safety, (WriteSafety{true, false}));
    EXPECT_FALSE(QSettings().contains("write/backup"));
    EXPECT_EQ(MainWindow(kNoPort, std::make_unique<FakeFilePrompts>()).writeSettings().safety,
              (WriteSafety{true, true}));
}

TEST_F(MainWindowTest, TheQuestionBeforeAWriteIsOnAtFirstAndSetupTurnsItOffForTheNextStart) {
    // The question has its own flag, askFirst, beside the safety switches in writeSettings().
    EXPECT_TRUE(m_window->writeSettings().askFirst);
    modal_dialog::whenModalOpens([](QWidget *modal) {
        auto *preview = modal->findChild<QCheckBox *>("chkPreview");
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->isChecked());
        QTest::mouseClick(preview, Qt::LeftButton);
        QTest::mouseClick(modal->findChild<QPushButton *>("Command1"), Qt::LeftButton);
    });
    action("mnu_settings")->trigger();
    ASSERT_TRUE(modal_dialog::waitUntilClosed());
    EXPECT_FALSE(m_window->writeSettings().askFirst);
    // A temporary window is enough to read back what was stored, since the settings are taken up
    // when it is built.
    EXPECT_FALSE(MainWindow(kNoPort, std::make_unique<FakeFilePrompts>()).writeSettings().askFirst);
}

// With no window active the window's shortcuts cannot fire, so the key reaches a field: it still
// runs its command, and "BUSY" is only said while a command runs.
TEST_F(MainWindowTest, AMenuKeyOnAnInactiveWindowRunsItsCommand) {
    // Activating another window takes the activation away from the main one. The assertion below
    // makes sure of it, since otherwise the shortcut would fire and the test would show nothing
    // new.
    QWidget other;
    ASSERT_TRUE(window_test::showActive(other));
    ASSERT_FALSE(m_window->isActiveWindow());
    // The cast gives both list entries the type QWidget *, without which the braced list has no
    // common type to loop over. The key is tried on the window itself and on a text field.
    for (QWidget *target : {static_cast<QWidget *>(m_window.get()), find<QWidget>("txtmAcalib")}) {
        SCOPED_TRACE(target->objectName().toStdString());
        QSignalSpy read(action("mnu_read"), &QAction::triggered);
        QTest::keyClick(target, Qt::Key_R, Qt::ControlModifier);
        // Exactly one: the key must neither be lost in the field nor run the command a second time
        // on its way to the window.
        EXPECT_EQ(read.count(), 1);
        EXPECT_FALSE(find<QLabel>("lblStatus")->text().startsWith("BUSY"));
        if (m_window->isChargerCommandRunning()) {
            QSignalSpy ended(m_window.get(), &MainWindow::chargerCommandEnded);
            EXPECT_TRUE(ended.wait(2000));
        }
        // An open error box would block the window for the second target.
        if (auto *box = m_window->findChild<QMessageBox *>("errorMessage"))
            box->done(QMessageBox::Ok);
    }
}

TEST_F(MainWindowTest, SaveAndWriteSelectedOnAnEmptyTableSayWhyNothingHappened) {
    for (const Qt::Key key : {Qt::Key_S, Qt::Key_W}) {
        SCOPED_TRACE(int(key));
        QTest::keyClick(find<QWidget>("txtmAcalib"), key, Qt::ControlModifier);
        EXPECT_FALSE(m_window->isChargerCommandRunning());
        auto *box = m_window->findChild<QMessageBox *>("errorMessage");
        ASSERT_NE(box, nullptr);
        // The message is what tells the cases apart. On this port a write that did try to open the
        // link would leave it closed as well, but its error would name the port and not the empty
        // table.
        EXPECT_TRUE(box->text().startsWith("The table is empty")) << box->text().toStdString();
        EXPECT_TRUE(box->text().contains("Read the charger or load a file first."));
        EXPECT_TRUE(find<QLabel>("lblStatus")->text().startsWith("The table is empty"));
        EXPECT_FALSE(m_window->link().isOpen());
        box->done(QMessageBox::Ok);
        // Lets the closed box be dealt with before the second key, so that findChild does not pick
        // up the first key's message.
        QApplication::processEvents();
    }
}

TEST_F(MainWindowTest, EveryControlHasANameForAScreenReader) {
    const std::pair<const char *, const char *> names[] = {
        {"fgMem", "Memory table"},           {"txtmAcalib", "mA/AD calibration"},
        {"txtmVcalib", "mV/AD calibration"}, {"txtLog", "Serial log"},
        {"lblStatus", "Status line"},        {"txtVal", "Cell editor"},
    };
    // Each name is compared exactly, because it is what a screen reader announces for a control
    // that has no text of its own or whose text changes.
    for (const auto &[object, name] : names)
        EXPECT_EQ(find<QWidget>(object)->accessibleName(), name) << object;
    // The status line's text is read as its description.
    m_window->reportError("Something went wrong.");
    // The accessible name stays "Status line" while the description follows the message, so the
    // two are checked separately.
    EXPECT_EQ(find<QWidget>("lblStatus")->accessibleDescription(), "Something went wrong.");
}

// The current cell's frame: a ring in the text colour inside its edge, on a plain cell and on a
// highlighted one alike.
TEST_F(MainWindowTest, TheCurrentCellIsFramedWithAndWithoutTheHighlight) {
    MemoryGrid &grid = m_window->grid();
    // Two memories are needed: the second holds the current cell, the first a cell in the same
    // column to compare it with.
    table_cells::addMemory(grid.memories(), "0\tNiCd\t100\t45\t5\t900\t4200");
    table_cells::addMemory(grid.memories(), "1\tNiCd\t100\t45\t5\t900\t4200");
    const QColor text = grid.palette().color(QPalette::Text);
    for (const bool highlighted : {false, true}) {
        SCOPED_TRACE(highlighted);
        // Table positions count the heading row and the first column, model indexes do not: table
        // cell 2,2 is model index 1,1.
        grid.setCurrentTableCell(2, 2);
        // Clearing the selection leaves the current cell where it is. That separates the two
        // states, so the frame can be checked without the highlight and then with it.
        grid.clearSelection();
        if (highlighted)
            grid.selectionModel()->select(grid.model()->index(1, 1), QItemSelectionModel::Select);
        grid.setFocus();
        // visualRect() is in viewport coordinates and the image is taken from the viewport, so the
        // rectangle can be used on the image without an offset.
        const QRect cell = grid.visualRect(grid.model()->index(1, 1));
        const QImage image = grid.viewport()->grab().toImage();
        // One pixel in from the left edge and halfway down: on the ring, and clear of the corners.
        const QPoint inside(cell.left() + 1, cell.center().y());
        EXPECT_EQ(QColor(image.pixel(inside)), text);
        // A cell that is not current has no such ring.
        const QRect other = grid.visualRect(grid.model()->index(0, 1));
        EXPECT_NE(QColor(image.pixel(other.left() + 1, other.center().y())), text);
    }
}

TEST_F(MainWindowTest, ACellTooNarrowForItsTextShowsItWholeInItsTip) {
    MemoryGrid &grid = m_window->grid();
    table_cells::addMemory(grid.memories(), "0\tNiCd\t100\t45\t5\t900\t4200");
    // Model column 5 is table column 6, which holds the last of the seven values, 4200.
    const QRect liIon = grid.visualRect(grid.model()->index(0, 5));
    // This is the condition the test depends on. With a column wide enough for the text, the tip
    // would say nothing about cells that are too narrow, so the test stops here.
    ASSERT_LT(liIon.width(), grid.fontMetrics().horizontalAdvance("4200") + 6)
        << "the LiIon column was meant to be too narrow for 4200";
    EXPECT_EQ(grid.tipText(1, 6), "4200");
}
