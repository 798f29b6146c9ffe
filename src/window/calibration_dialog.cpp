/*
 * Computes a new calibration value from two readings while the user types, and asks before a large
 * change is taken. Each edit or switch of the radio buttons runs update(), which reads the widgets
 * afresh, stores the result in m_adjustment and enables OK to match. accept() works from that
 * stored result, and value() hands it to the caller, so update() has to run after any change to
 * the inputs.
 */
#include "window/calibration_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace velmora {

namespace {

// A reading's line: the text field and its unit after it.
QWidget *readingRow(QLineEdit *edit, QLabel *unit, QWidget *parent) {
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    // Without the default margins the field lines up with the form's plain rows.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    layout->addWidget(unit);
    return row;
}

} // namespace

CalibrationDialog::CalibrationDialog(const CalibrationSettings &present, QWidget *parent)
    : QDialog(parent), m_present(present) {
    setObjectName(QStringLiteral("frmCalibrate"));
    setWindowTitle(tr("Calibrate"));

    m_current = new QRadioButton(tr("&Current (mA/AD)"), this);
    m_current->setObjectName(QStringLiteral("optCurrent"));
    m_voltage = new QRadioButton(tr("&Voltage (mV/AD)"), this);
    m_voltage->setObjectName(QStringLiteral("optVoltage"));
    // The two buttons share a parent and so exclude each other; one has to be checked from the
    // start for field() to match what is shown.
    m_current->setChecked(true);
    auto *which = new QHBoxLayout;
    which->addWidget(m_current);
    which->addWidget(m_voltage);
    which->addStretch();

    m_presentValue = new QLabel(this);
    m_presentValue->setObjectName(QStringLiteral("lblPresent"));
    m_expected = new QLineEdit(this);
    m_expected->setObjectName(QStringLiteral("txtExpected"));
    m_measured = new QLineEdit(this);
    m_measured->setObjectName(QStringLiteral("txtMeasured"));
    m_expectedUnit = new QLabel(this);
    m_measuredUnit = new QLabel(this);
    m_newValue = new QLabel(this);
    m_newValue->setObjectName(QStringLiteral("lblNewValue"));
    m_newValue->setWordWrap(true);
    m_newValue->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *form = new QFormLayout;
    form->addRow(tr("Present value:"), m_presentValue);
    form->addRow(tr("Charger &set to or showing:"), readingRow(m_expected, m_expectedUnit, this));
    form->addRow(tr("&Meter measured:"), readingRow(m_measured, m_measuredUnit, this));
    form->addRow(tr("New value:"), m_newValue);

    auto *note = new QLabel(tr("OK puts the new value into the calibration field; Write "
                               "calibration data sends it to the charger."),
                            this);
    note->setWordWrap(true);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CalibrationDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(which);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(m_buttons);
    // The dialog follows its reason's lines as they come and go, so none is ever cut off.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // A word-wrapping label could otherwise shrink to a narrow column, and the fixed-size layout
    // gives the user no way to widen it.
    m_newValue->setMinimumWidth(fontMetrics().averageCharWidth() * 40);

    // Connected after the widgets exist and the first choice is made, since update() uses nearly
    // all of them. A switch toggles both buttons and so runs update() twice, with the same result.
    for (QRadioButton *button : {m_current, m_voltage})
        connect(button, &QRadioButton::toggled, this, &CalibrationDialog::update);
    for (QLineEdit *edit : {m_expected, m_measured})
        connect(edit, &QLineEdit::textChanged, this, &CalibrationDialog::update);
    // No signal has fired since the connections were made, so the units, the present value and the
    // state of OK are filled in here.
    update();
    m_expected->setFocus();
}

CalibrationField CalibrationDialog::field() const {
    return m_voltage->isChecked() ? CalibrationField::MilliVolts : CalibrationField::MilliAmps;
}

// Hides QWidget::update(): a plain update() in this class recalculates and does not ask for a
// repaint.
void CalibrationDialog::update() {
    const CalibrationField chosen = field();
    const QString unit = chosen == CalibrationField::MilliAmps ? tr("mA") : tr("mV");
    m_expectedUnit->setText(unit);
    m_measuredUnit->setText(unit);
    const QString present = m_present[chosen];
    // The placeholder is for display; the calculation below gets the empty text itself.
    m_presentValue->setText(present.isEmpty() ? tr("(empty)") : present);
    m_adjustment = adjustCalibration(chosen, present, m_expected->text(), m_measured->text());
    if (m_adjustment.isRefused()) {
        m_newValue->setText(m_adjustment.refusal);
    } else {
        // The change is a fraction: 0.05 shows as "+5.0 %" and -0.05 as "-5.0 %". A negative
        // number brings its own minus, so a sign is added just for zero and above.
        const double percent = m_adjustment.change * 100;
        m_newValue->setText(tr("%1 (%2%3 %)")
                                .arg(m_adjustment.value)
                                .arg(percent < 0 ? QStringLiteral("") : QStringLiteral("+"))
                                .arg(percent, 0, 'f', 1));
    }
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!m_adjustment.isRefused());
}

void CalibrationDialog::accept() {
    // Checked here as well as on the button, because accept() is public. The second test keeps a
    // repeated call from opening another question while one is waiting; the QPointer turns null
    // once the box is deleted.
    if (m_adjustment.isRefused() || m_question)
        return;
    if (!m_adjustment.isLargeChange())
        return QDialog::accept();
    // open(), not exec(): the question waits without an event loop of its own.
    m_question = new QMessageBox(
        QMessageBox::Question, windowTitle(),
        tr("The new value %1 changes the %2 by %3 %, more than calibrating usually does. Check "
           "the two readings. Use the new value anyway?")
            .arg(m_adjustment.value, calibrationFieldName(field()))
            .arg(std::abs(m_adjustment.change) * 100, 0, 'f', 1),
        QMessageBox::Yes | QMessageBox::No, this);
    m_question->setObjectName(QStringLiteral("largeChangeQuestion"));
    // Enter keeps the dialog open; the unusual value needs a deliberate Yes.
    m_question->setDefaultButton(QMessageBox::No);
    m_question->setAttribute(Qt::WA_DeleteOnClose);
    // The box is still alive here, as delete-on-close defers its deletion to the event loop, so
    // its buttons can be compared. Any answer but Yes, Escape included, leaves the dialog open
    // with its readings.
    connect(m_question, &QMessageBox::finished, this, [this] {
        if (m_question->clickedButton() == m_question->button(QMessageBox::Yes))
            QDialog::accept();
    });
    // open() makes the box modal to this dialog, so the user cannot edit the readings while the
    // question about them stands.
    m_question->open();
}

} // namespace velmora
