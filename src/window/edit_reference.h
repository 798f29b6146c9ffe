#pragma once

#include "model/place.h"

#include <QList>
#include <QObject>
#include <QString>

namespace velmora {

class MemoryTableModel;

// The values a write is to send, taken as it starts, which is when the write checks and copies
// them. An edit made while it runs does not go out, and measured against these texts it stays
// marked.
struct WrittenTexts {
    struct Value {
        Place place;
        QString text;
    };
    QList<Value> values;
};

// When the user's edits are measured against new reference texts: the texts that the last read,
// load, save or confirmed write left in the memory table model. The model keeps each reference
// beside its value so that the value is drawn by its mark; when they are taken is decided here
// alone.
//
// A read and a load need nothing from here: the memories they add and the calibration values
// they set come in as their own reference.
class EditReference : public QObject {
    Q_OBJECT
public:
    explicit EditReference(MemoryTableModel &model, QObject *parent = nullptr);

    // A save: everything as it stands is the reference.
    void takeAll();

    // What a write of memory `index` (0 to 9), of the calibration or of everything sends: the
    // type and the four numbers of each memory (the LiIon value is never written), the two
    // calibration values.
    WrittenTexts memoryWrite(int index) const;
    WrittenTexts calibrationWrite() const;
    WrittenTexts writeAll() const;
    // The write has been confirmed: what it sent is the reference.
    void confirm(const WrittenTexts &written);

    // Whether an edit has reached neither the charger nor a file.
    bool hasChanges() const { return m_hasChanges; }

signals:
    void changesChanged(bool hasChanges);

private:
    void update();

    MemoryTableModel &m_model;
    bool m_hasChanges = false;
};

} // namespace velmora
