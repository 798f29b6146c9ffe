#pragma once

#include "model/calibration_fields.h"

namespace velmora {

class CalibrationField;

// The window's two calibration text fields, as the charger commands and the memory file see them.
// What they set comes from the charger or a file, so it is the fields' new reference as well.
class WindowCalibrationFields : public CalibrationFields {
public:
    WindowCalibrationFields(CalibrationField &mA, CalibrationField &mV) : m_mA(mA), m_mV(mV) {}
    QString mACalibration() const override;
    void setMACalibration(const QString &text) override;
    QString mVCalibration() const override;
    void setMVCalibration(const QString &text) override;

private:
    CalibrationField &m_mA;
    CalibrationField &m_mV;
};

} // namespace velmora
