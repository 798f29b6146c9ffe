#pragma once

#include "model/charger_settings.h"
#include "model/place.h"
#include "table/edit_marks.h"

#include <QAbstractTableModel>
#include <QList>

#include <array>

namespace velmora {

// The one store of what the window shows: the charger's settings, memory by memory, and beside
// every value its edit state. A read fills it memory by memory, a load all at once, the user's
// edits change it, and a write or a save reads it.
//
// Each value keeps a reference text, what the last read, load, save or confirmed write left
// there; a value that differs from it is changed, its old value in the tip. A problem found with
// a value or a whole memory (a reply that did not fit, a value the charger cannot take) is kept
// until the value's text changes or its memory goes, and outranks a change.
//
// As a Qt model: one row per memory and one column per value, model column c showing table
// column c + 1; the "#" column, the memory's number, is the vertical header. Values are not
// editable in place: the window's cell editor changes them through setData.
class MemoryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Beside the display text: the value's EditMark (as an int), its reference and its problem.
    // The view chooses the colours for a mark; the tip is the model's.
    enum Role { MarkRole = Qt::UserRole + 1, ReferenceRole, ProblemRole };

    explicit MemoryTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Where a value stands in the model, and back; an invalid index for a place the model does
    // not show as a cell (a memory it does not hold, the number, the calibration, the table).
    QModelIndex indexOf(const Place &place) const;
    static Place placeOf(const QModelIndex &index);

    // The settings as they stand: every memory held, from memory 0 on, and the calibration.
    const ChargerSettings &settings() const { return m_settings; }
    int memoryCount() const { return int(m_settings.memories.size()); }
    // What the charger or a file was last known to hold: the numbers as they stand, the written
    // values' references and the calibration's; the LiIon value, never written, left empty.
    ChargerSettings referenceSettings() const;

    // A load, a read's start and a restore: the memories are replaced, every value its own
    // reference, no problem left. The calibration stays as it is.
    void setMemories(const QList<MemorySettings> &memories);
    // A read adds memory after memory; the memory's values are their own reference.
    void appendMemory(const MemorySettings &memory);
    // Keeps the first `count` memories, or adds empty ones up to it.
    void setMemoryCount(int count);
    // A calibration value from the charger or a file: it is its reference too, with no problem,
    // also when it is the value already shown.
    void putCalibration(CalibrationField field, const QString &text);

    // The text at a place: a memory value, a calibration value or, for Place::memory, the
    // memory's number; empty for a place the model does not hold.
    QString value(const Place &place) const;
    // Sets the text at a place. A new text clears its problem; the reference stays, so the value
    // is marked when it differs from it. False when the place is not held or the text is the same.
    bool setValue(const Place &place, const QString &text);

    // The reference of a memory value or a calibration value; empty for any other place.
    QString reference(const Place &place) const;
    // `text` becomes the reference of a value: what a confirmed write sent.
    void setReference(const Place &place, const QString &text);
    // The values as they stand become their reference: all of them (a save), one memory's or
    // one value's.
    void takeReference();
    void takeReference(const Place &place);

    // A problem with a value, a calibration value, or a whole memory, its number included.
    void markProblem(const Place &place, const QString &reason);
    QString problem(const Place &place) const;
    // The mark of a value; a memory's number (Place::memory) is marked only by a problem.
    EditMark mark(const Place &place) const;
    // The tip of a value or a number: its text, a problem's reason and the old value of a change.
    QString tipText(const Place &place) const;

    // Whether any memory value or calibration value differs from its reference.
    bool hasChanges() const;

signals:
    // A value's mark may have changed: a reference was taken, a text changed, memories came or
    // went, a problem was found.
    void marksChanged();
    // A calibration value's text or mark changed, for the field that shows it.
    void calibrationChanged(CalibrationField field);

private:
    struct ValueState {
        QString reference;
        QString problem;
    };
    struct MemoryState {
        QString numberProblem;
        std::array<ValueState, kMemoryFields.size()> values;
    };
    static MemoryState stateOf(const MemorySettings &memory);
    bool holds(const Place &place) const;
    ValueState *stateAt(const Place &place);
    const ValueState *stateAt(const Place &place) const;
    // Tells the views and the watchers that the marks at `place` may have changed.
    void placeChanged(const Place &place);

    ChargerSettings m_settings;
    QList<MemoryState> m_states;
    std::array<ValueState, kCalibrationFields.size()> m_calibrationStates;
};

} // namespace velmora
