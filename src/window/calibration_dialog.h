#pragma once

#include "model/calibration_adjustment.h"
#include "model/charger_settings.h"

#include <QDialog>
#include <QPointer>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QRadioButton;

namespace velmora {

// "Calibrate": the user picks the current or the voltage value, enters what the charger was set
// to or showed and what a meter measured, and sees the new value as it is typed, or why there is
// none. OK is enabled only with a value; a change of more than a fifth is asked about first, in a
// question that does not block. Accepted, field() and value() say what to put into the field;
// the dialog itself changes nothing and sends nothing.
class CalibrationDialog : public QDialog {
    Q_OBJECT
public:
    // `present` holds the two calibration values as the window's fields show them now.
    explicit CalibrationDialog(const CalibrationSettings &present, QWidget *parent = nullptr);

    CalibrationField field() const;
    QString value() const { return m_adjustment.value; }

    void accept() override;

private:
    void update();

    CalibrationSettings m_present;
    CalibrationAdjustment m_adjustment;
    QRadioButton *m_current = nullptr;
    QRadioButton *m_voltage = nullptr;
    QLabel *m_presentValue = nullptr;
    QLabel *m_expectedUnit = nullptr;
    QLabel *m_measuredUnit = nullptr;
    QLineEdit *m_expected = nullptr;
    QLineEdit *m_measured = nullptr;
    QLabel *m_newValue = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QPointer<QMessageBox> m_question;
};

} // namespace velmora
