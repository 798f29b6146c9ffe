/*
 * Adapts two borrowed text fields to the CalibrationFields interface: reads return the field's
 * current text, sets go through setTextAndReference(), and both fields must outlive the object.
 */
#include "app/window_calibration_fields.h"

#include "app/calibration_text_field.h"

namespace velmora {

QString WindowCalibrationFields::mACalibration() const {
    return m_mA.text();
}
void WindowCalibrationFields::setMACalibration(const QString &text) {
    m_mA.setTextAndReference(text);
}
QString WindowCalibrationFields::mVCalibration() const {
    return m_mV.text();
}
void WindowCalibrationFields::setMVCalibration(const QString &text) {
    m_mV.setTextAndReference(text);
}

} // namespace velmora
