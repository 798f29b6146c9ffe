#pragma once

#include <QApplication>

namespace velmora {

// The busy pointer for as long as this object lives, so that every way a command ends, well or
// not, gives the default pointer back exactly once.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace velmora
