/*
 * Collects the texts a write sends and, once it is confirmed, makes those same texts the model's
 * references. The caller keeps the WrittenTexts from the start of the write until confirm.
 * Separately, each marksChanged from the model leads to update, which keeps the overall changed
 * state.
 */
#include "window/edit_reference.h"

#include "table/memory_table_model.h"

namespace velmora {

EditReference::EditReference(MemoryTableModel &model, QObject *parent)
    : QObject(parent), m_model(model) {
    connect(&m_model, &MemoryTableModel::marksChanged, this, &EditReference::update);
    update();
}

void EditReference::takeAll() {
    m_model.takeReference();
}

WrittenTexts EditReference::memoryWrite(int index) const {
    WrittenTexts written;
    if (index < 0 || index >= kMemoryCount || !m_model.settings().holdsMemory(index))
        return written; // a write without its memory sends nothing
    for (const MemoryField field : kWrittenFields) {
        const Place place = Place::memoryValue(index, field);
        written.values.append({place, m_model.value(place)});
    }
    return written;
}

WrittenTexts EditReference::calibrationWrite() const {
    WrittenTexts written;
    for (const CalibrationField field : kCalibrationFields) {
        const Place place = Place::calibration(field);
        written.values.append({place, m_model.value(place)});
    }
    return written;
}

// Goes through every index up to kMemoryCount; memoryWrite returns an empty list for a memory the
// model doesn't hold, so gaps add nothing.
WrittenTexts EditReference::writeAll() const {
    WrittenTexts written = calibrationWrite();
    for (int index = 0; index < kMemoryCount; ++index)
        written.values.append(memoryWrite(index).values);
    return written;
}

void EditReference::confirm(const WrittenTexts &written) {
    for (const WrittenTexts::Value &value : written.values)
        m_model.setReference(value.place, value.text);
}

// Emits only when the state flips, and stores it first so that a slot calling hasChanges() gets
// the new value.
void EditReference::update() {
    const bool now = m_model.hasChanges();
    if (now == m_hasChanges)
        return;
    m_hasChanges = now;
    emit changesChanged(now);
}

} // namespace velmora
