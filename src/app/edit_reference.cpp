#include "app/edit_reference.h"

#include "app/calibration_text_field.h"
#include "table/memory_grid.h"

namespace velmora {

EditReference::EditReference(MemoryGrid &grid, CalibrationTextField &mA, CalibrationTextField &mV,
                             QObject *parent)
    : QObject(parent), m_grid(grid), m_mA(mA), m_mV(mV) {
    connect(&m_grid, &MemoryGrid::marksChanged, this, &EditReference::update);
    connect(&m_mA, &CalibrationTextField::changedStateChanged, this, &EditReference::update);
    connect(&m_mV, &CalibrationTextField::changedStateChanged, this, &EditReference::update);
    update();
}

void EditReference::takeAll() {
    m_grid.takeReference();
    takeCalibration();
}

void EditReference::takeMemory(int index) {
    m_grid.takeRowReference(index + 1);
}

void EditReference::takeCalibration() {
    m_mA.takeReference();
    m_mV.takeReference();
}

void EditReference::update() {
    const bool now = m_grid.hasChanges() || m_mA.isChanged() || m_mV.isChanged();
    if (now == m_hasChanges)
        return;
    m_hasChanges = now;
    emit changesChanged(now);
}

} // namespace velmora
