#pragma once

#include <QString>

namespace velmora {

// The device a port name stands for, every link resolved, so that one device has one name and
// therefore one lock, however a run reached it (a symbolic link, a by-id name, a bare ttyUSB0).
// A name that is no file, such as a Windows COM port, stays as it was given.
QString canonicalPortDevice(const QString &portName);

} // namespace velmora
