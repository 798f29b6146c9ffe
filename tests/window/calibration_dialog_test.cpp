/*
 * Checks the path of a new calibration value from two typed readings to the main window's field.
 * The dialog scales the present value by measured over expected, shows the result or a reason for
 * refusing, and asks before it accepts a large change. The dialog tests run it alone; the window
 * test opens it from the Tools menu and follows the accepted value into the field, its edit mark
 * and undo. The helpers find widgets by object name, so those names are part of what the tests
 * rely on.
 */
#include "table/memory_table_model.h"
#include "window/calibration_dialog.h"
#include "window/calibration_text_field.h"
#include "window/main_window.h"
#include "window_fixture.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

QPushButton *okOf(QDialog &dialog) {
    return dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
}

void enter(QDialog &dialog, const QString &expected, const QString &measured) {
    auto *set = dialog.findChild<QLineEdit *>("txtExpected");
    auto *met = dialog.findChild<QLineEdit *>("txtMeasured");
    // The text is typed as key events, so the field reacts as it does to a user. Clearing first
    // keeps the old digits from joining the new ones.
    set->clear();
    QTest::keyClicks(set, expected);
    met->clear();
    QTest::keyClicks(met, measured);
}

QString shown(QDialog &dialog) {
    return dialog.findChild<QLabel *>("lblNewValue")->text();
}

TEST(CalibrationDialog, ShowsTheNewValueOrWhyThereIsNone) {
    CalibrationDialog dialog({QStringLiteral("2.50"), QStringLiteral("4.88")});
    dialog.show();
    EXPECT_EQ(dialog.findChild<QLabel *>("lblPresent")->text(), "2.50");
    EXPECT_FALSE(okOf(dialog)->isEnabled());

    enter(dialog, "800", "812");
    // 2.50 * 812 / 800 = 2.5375, and 812 / 800 = 1.015 gives the +1.5 %.
    EXPECT_EQ(shown(dialog), "2.5375 (+1.5 %)");
    EXPECT_TRUE(okOf(dialog)->isEnabled());
    EXPECT_EQ(dialog.field(), CalibrationField::MilliAmps);
    EXPECT_EQ(dialog.value(), "2.5375");

    // The voltage's own present value, and its digits.
    QTest::mouseClick(dialog.findChild<QRadioButton *>("optVoltage"), Qt::LeftButton);
    EXPECT_EQ(dialog.findChild<QLabel *>("lblPresent")->text(), "4.88");
    EXPECT_EQ(dialog.field(), CalibrationField::MilliVolts);
    // The readings stay when the other value is chosen: 4.88 * 1.015 = 4.9532.
    EXPECT_EQ(shown(dialog), "4.9532 (+1.5 %)");

    const std::pair<const char *, const char *> refused[] = {
        {"0", "What the charger was set to or showed cannot be zero."},
        {"-800", "What the charger was set to or showed cannot be negative."},
        {"eight", "What the charger was set to or showed \"eight\" is not a number."},
    };
    for (const auto &[expected, reason] : refused) {
        SCOPED_TRACE(expected);
        enter(dialog, expected, "812");
        EXPECT_EQ(shown(dialog), reason);
        EXPECT_FALSE(okOf(dialog)->isEnabled());
        // click() on a disabled button does nothing, so the dialog must still be open afterwards.
        okOf(dialog)->click();
        EXPECT_TRUE(dialog.isVisible());
    }
}

TEST(CalibrationDialog, AChangeOfMoreThanAFifthIsAskedAbout) {
    CalibrationDialog dialog({QStringLiteral("2.50"), QStringLiteral("4.88")});
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.show();
    enter(dialog, "800", "1100");
    // 1100 / 800 = 1.375, well past the fifth above which the dialog asks.
    EXPECT_EQ(shown(dialog), "3.4375 (+37.5 %)");
    // No comes first: the second round can click OK again only if No left the dialog open.
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        okOf(dialog)->click();
        auto *question = dialog.findChild<QMessageBox *>("largeChangeQuestion");
        ASSERT_NE(question, nullptr);
        EXPECT_TRUE(question->text().contains("by 37.5 %")) << question->text().toStdString();
        // In the second round this also shows that the earlier No accepted nothing.
        EXPECT_EQ(accepted.count(), 0);
        question->button(answer)->click();
        // Lets the event loop run, so the answered box is dealt with before findChild looks for
        // the next one by the same name.
        QTest::qWait(0);
    }
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(dialog.value(), "3.4375");
}

class WindowCalibrationTest : public window_test::WindowFixture {
protected:
    WindowCalibrationTest() : WindowFixture({QStringLiteral("/nonexistent/port"), 19200}) {}
};

// The new value lands in the field as an edit: marked, undoable, and nothing sent.
TEST_F(WindowCalibrationTest, OkPutsTheValueIntoTheFieldAsAnUndoableEdit) {
    // Put in this way, the value is the starting point and not an edit, so the window is still
    // unmodified.
    m_window->memories().putCalibration(CalibrationField::MilliAmps, QStringLiteral("2.5"));
    auto *mA = m_window->findChild<CalibrationTextField *>("txtmAcalib");
    ASSERT_FALSE(m_window->isWindowModified());

    QAction *calibrate =
        m_window->findChild<QMenu *>("mnu_tools")->findChild<QAction *>("mnu_calibrate");
    ASSERT_NE(calibrate, nullptr);
    EXPECT_EQ(calibrate->text(), "&Calibrate ...");
    calibrate->trigger();
    auto *dialog = m_window->findChild<CalibrationDialog *>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    enter(*dialog, "800", "812");
    okOf(*dialog)->click();

    // The field shows the dialog's 2.5375 with three decimals.
    EXPECT_EQ(mA->text(), "2.537");
    EXPECT_EQ(mA->mark(), EditMark::Changed);
    EXPECT_EQ(mA->toolTip(), "Was: 2.5");
    EXPECT_TRUE(m_window->isWindowModified());
    EXPECT_FALSE(m_window->isChargerCommandRunning());

    // The key goes to the grid, yet it takes back the calibration edit and with it the window's
    // modified state.
    QTest::keyClick(m_window->findChild<QWidget *>("fgMem"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(mA->text(), "2.5");
    EXPECT_FALSE(m_window->isWindowModified());
    QTest::keyClick(m_window->findChild<QWidget *>("fgMem"), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(mA->text(), "2.537");
}

} // namespace
