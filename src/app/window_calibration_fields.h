#pragma once

#include "model/calibration_fields.h"

class QLineEdit;

namespace velmora {

// The window's two calibration text fields, as the charger commands and the memory file see them.
class WindowCalibrationFields : public CalibrationFields {
public:
    WindowCalibrationFields(QLineEdit &mA, QLineEdit &mV) : m_mA(mA), m_mV(mV) {}
    QString mACalibration() const override;
    void setMACalibration(const QString &text) override;
    QString mVCalibration() const override;
    void setMVCalibration(const QString &text) override;

private:
    QLineEdit &m_mA;
    QLineEdit &m_mV;
};

} // namespace velmora
