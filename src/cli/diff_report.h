#pragma once

#include "model/planned_change.h"

#include <QByteArray>
#include <QString>

namespace velmora {

// What `velmora diff` found, for its JSON document.
struct DiffReport {
    QString file; // as given on the command line; "-" for standard input
    QString port;
    bool readFailed = false;
    QString readError;          // why, when the charger could not be read
    PlannedChanges differences; // before: the charger's value, after: the file's
};

// One JSON object, for scripts:
//   {"file": ..., "port": ..., "result": "same" | "different" | "unread",
//    "differences": [{"memory": 3, "value": "current", "charger": "1200", "file": "1500"}, ...],
//    "error": ... (only when unread)}
// "memory" is 0 to 9, or null for a calibration value; "value" is one of type, current,
// temperature, drop, time, mA/AD, mV/AD.
QByteArray diffReportJson(const DiffReport &report);

} // namespace velmora
