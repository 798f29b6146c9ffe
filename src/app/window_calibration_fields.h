#pragma once

#include "model/calibration_fields.h"

namespace velmora {

class CalibrationTextField;

// The window's two calibration text fields, as the charger commands and the memory file see them.
// What they set comes from the charger or a file, so it is the fields' new reference as well.
class WindowCalibrationFields : public CalibrationFields {
public:
    WindowCalibrationFields(CalibrationTextField &mA, CalibrationTextField &mV)
        : m_mA(mA), m_mV(mV) {}
    QString mACalibration() const override;
    void setMACalibration(const QString &text) override;
    QString mVCalibration() const override;
    void setMVCalibration(const QString &text) override;

private:
    CalibrationTextField &m_mA;
    CalibrationTextField &m_mV;
};

} // namespace velmora
