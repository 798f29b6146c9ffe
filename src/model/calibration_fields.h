#pragma once

#include "model/charger_settings.h"

#include <QString>

namespace velmora {

constexpr CalibrationField calibrationFieldNumbered(int number) {
    return number == 0 ? CalibrationField::MilliAmps : CalibrationField::MilliVolts;
}

// The two calibration values of the charger as the user sees them: the texts of the mA/AD and
// mV/AD fields. The window's text fields and a plain pair of strings both implement it.
class CalibrationFields {
public:
    virtual ~CalibrationFields() = default;
    virtual QString mACalibration() const = 0;
    virtual void setMACalibration(const QString &text) = 0;
    virtual QString mVCalibration() const = 0;
    virtual void setMVCalibration(const QString &text) = 0;
};

// Calibration texts held in memory, for batch mode and tests.
class PlainCalibrationFields : public CalibrationFields {
public:
    QString mACalibration() const override { return m_mA; }
    void setMACalibration(const QString &text) override { m_mA = text; }
    QString mVCalibration() const override { return m_mV; }
    void setMVCalibration(const QString &text) override { m_mV = text; }

private:
    QString m_mA;
    QString m_mV;
};

} // namespace velmora
