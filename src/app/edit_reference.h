#pragma once

#include <QObject>

namespace velmora {

class CalibrationTextField;
class MemoryGrid;

// What the user's edits are measured against: the texts that the last read, load, save or
// confirmed write left in the memory table and the calibration fields. Each reference text is
// kept beside its value (in the grid's cell, in the field) so that the value is drawn by its
// mark; when they are taken is decided here alone.
//
// A read and a load need nothing from here: the rows they add and the calibration values they
// set come in as their own reference.
class EditReference : public QObject {
    Q_OBJECT
public:
    EditReference(MemoryGrid &grid, CalibrationTextField &mA, CalibrationTextField &mV,
                  QObject *parent = nullptr);

    // A save, or a confirmed Write ALL: everything as it stands is the reference.
    void takeAll();
    // A confirmed write of memory `index` (0 to 9): its row is.
    void takeMemory(int index);
    // A confirmed write of the calibration values: both fields are.
    void takeCalibration();

    // Whether an edit has reached neither the charger nor a file.
    bool hasChanges() const { return m_hasChanges; }

signals:
    void changesChanged(bool hasChanges);

private:
    void update();

    MemoryGrid &m_grid;
    CalibrationTextField &m_mA;
    CalibrationTextField &m_mV;
    bool m_hasChanges = false;
};

} // namespace velmora
