#pragma once

#include "model/calibration_fields.h"
#include "model/plain_memory_table.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace velmora {

class CalibrationTextField;
class MemoryGrid;

// The cell and field texts a write is to send, taken as it starts, which is when the write checks
// and copies them. An edit made while it runs does not go out, and measured against these texts
// it stays marked.
struct WrittenTexts {
    struct Cell {
        int row;
        int column;
        QString text;
    };
    QList<Cell> cells;
    std::optional<QString> mA;
    std::optional<QString> mV;
};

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

    // The reference texts as a table of their own: what the charger or a file was last known to
    // hold. Memory rows keep their "#" text; the LiIon column is left empty.
    PlainMemoryTable referenceTable() const;
    PlainCalibrationFields referenceCalibration() const;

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
