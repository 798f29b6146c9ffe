/*
 * Names a calibration value in the user's language: the mA/AD text for MilliAmps, the mV/AD text
 * for anything else.
 */
#include "model/calibration_fields.h"

#include <QCoreApplication>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::CalibrationFields)
};

} // namespace

QString calibrationFieldName(CalibrationField field) {
    return field == CalibrationField::MilliAmps ? Texts::tr("mA/AD calibration")
                                                : Texts::tr("mV/AD calibration");
}

} // namespace velmora
