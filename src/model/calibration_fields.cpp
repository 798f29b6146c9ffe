#include "model/calibration_fields.h"

namespace velmora {

QString calibrationFieldName(CalibrationField field) {
    return field == CalibrationField::MilliAmps ? QStringLiteral("mA/AD calibration")
                                                : QStringLiteral("mV/AD calibration");
}

} // namespace velmora
