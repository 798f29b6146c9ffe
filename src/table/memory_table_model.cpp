/*
 * Holds the settings in two parallel stores: the current texts in m_settings, and for each
 * editable value its reference text and problem in m_states and m_calibrationStates. A Place
 * addresses a value, holds() decides whether it exists, and the view-facing methods translate
 * model indexes into places and go through the same accessors. Changes to a value, reference or
 * problem end in placeChanged(), which picks the signals to send. Rows come and go through
 * setMemories(), appendMemory() and setMemoryCount(), which must keep m_settings.memories and
 * m_states equally long, since one index serves both.
 */
#include "table/memory_table_model.h"

#include "model/table_headings.h"

#include <QStringList>

namespace velmora {

namespace {

// The enumerator's value is the position in the state array, so the fields must stay numbered from
// 0 without gaps, within the array's size.
std::size_t slotOf(MemoryField field) {
    return static_cast<std::size_t>(field);
}
std::size_t slotOf(CalibrationField field) {
    return static_cast<std::size_t>(field);
}

} // namespace

MemoryTableModel::MemoryTableModel(QObject *parent) : QAbstractTableModel(parent) {}

int MemoryTableModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : memoryCount();
}

int MemoryTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(kMemoryFields.size());
}

// The inverse of placeOf(). A whole memory has no cell of its own, so it gives an invalid index,
// as does a memory that is not held.
QModelIndex MemoryTableModel::indexOf(const Place &place) const {
    if (!place.isMemoryValue() || !holds(place))
        return {};
    return index(place.memoryIndex(), columnOf(place.field()) - 1);
}

// Model columns start one after the table's "#" column: model column 0 is table column 1. The row
// is not checked against the memories here; callers rely on holds() for that.
Place MemoryTableModel::placeOf(const QModelIndex &index) {
    const std::optional<MemoryField> field = fieldAtColumn(index.column() + 1);
    if (!index.isValid() || !field)
        return Place::table();
    return Place::memoryValue(index.row(), *field);
}

QVariant MemoryTableModel::data(const QModelIndex &index, int role) const {
    const Place place = placeOf(index);
    if (!place.isMemoryValue() || !holds(place))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return value(place);
    case Qt::ToolTipRole:
        return tipText(place);
    case MarkRole:
        return int(mark(place));
    case ReferenceRole:
        return reference(place);
    case ProblemRole:
        return problem(place);
    default:
        return {};
    }
}

bool MemoryTableModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole)
        return false;
    return setValue(placeOf(index), value.toString());
}

// Cells are not flagged as editable, so a view's own editor does not open on them; new text comes
// in through setData() or setValue().
Qt::ItemFlags MemoryTableModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant MemoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (role != Qt::DisplayRole || section < 0 || section >= columnCount())
            return {};
        // The first part of the headings belongs to the "#" column, so section 0 takes part 1.
        return memoryTableHeadings().section(QLatin1Char('|'), section + 1, section + 1);
    }
    if (section < 0 || section >= memoryCount())
        return {};
    const Place memory = Place::memory(section);
    switch (role) {
    case Qt::DisplayRole:
        return value(memory);
    case Qt::ToolTipRole: {
        const QString reason = problem(memory);
        return reason.isEmpty() ? QVariant() : QVariant(reason);
    }
    case MarkRole:
        return int(mark(memory));
    case ProblemRole:
        return problem(memory);
    default:
        return {};
    }
}

// The incoming text becomes its own reference and the problems stay empty, so a new memory starts
// unmarked.
MemoryTableModel::MemoryState MemoryTableModel::stateOf(const MemorySettings &memory) {
    MemoryState state;
    for (const MemoryField field : kMemoryFields)
        state.values[slotOf(field)].reference = memory[field];
    return state;
}

// The gate before m_settings.memories or m_states is indexed by a place. Calibration values exist
// whatever the number of memories. isMemory() covers a memory as a whole and a single value in it;
// code that means only the whole compares kind() instead.
bool MemoryTableModel::holds(const Place &place) const {
    if (place.isCalibration())
        return true;
    return place.isMemory() && m_settings.holdsMemory(place.memoryIndex());
}

// Null for a place not held and for a memory as a whole, whose number has a problem but no
// reference. The pointer leads into the state lists, so it must not be kept across a change of
// rows.
MemoryTableModel::ValueState *MemoryTableModel::stateAt(const Place &place) {
    if (!holds(place))
        return nullptr;
    if (place.isCalibration())
        return &m_calibrationStates[slotOf(place.calibrationField())];
    if (place.isMemoryValue())
        return &m_states[place.memoryIndex()].values[slotOf(place.field())];
    return nullptr;
}

const MemoryTableModel::ValueState *MemoryTableModel::stateAt(const Place &place) const {
    return const_cast<MemoryTableModel *>(this)->stateAt(place);
}

// The settings as they would be without the user's changes. The number has no reference and is
// taken as it stands; only the written fields are filled in, the others keep their defaults.
ChargerSettings MemoryTableModel::referenceSettings() const {
    ChargerSettings reference;
    for (int index = 0; index < memoryCount(); ++index) {
        MemorySettings memory;
        memory.number = m_settings.memories[index].number;
        for (const MemoryField field : kWrittenFields)
            memory[field] = m_states[index].values[slotOf(field)].reference;
        reference.memories.append(memory);
    }
    for (const CalibrationField field : kCalibrationFields)
        reference.calibration[field] = m_calibrationStates[slotOf(field)].reference;
    return reference;
}

void MemoryTableModel::setMemories(const QList<MemorySettings> &memories) {
    // Rows out and in rather than a reset, as a read brings them: a view makes its first cell
    // current as rows come in.
    setMemoryCount(0);
    if (memories.isEmpty())
        return;
    beginInsertRows({}, 0, int(memories.size()) - 1);
    m_settings.memories = memories;
    for (const MemorySettings &memory : memories)
        m_states.append(stateOf(memory));
    endInsertRows();
    emit marksChanged();
}

void MemoryTableModel::appendMemory(const MemorySettings &memory) {
    const int row = memoryCount();
    beginInsertRows({}, row, row);
    m_settings.memories.append(memory);
    m_states.append(stateOf(memory));
    endInsertRows();
}

// Shrinking from 10 to 4 removes rows 4 to 9, and growing back inserts the same rows with default
// contents. A negative count empties the table, and an equal count sends no signal. Both lists
// must be resized between the begin and end calls, because views read the rows again once the end
// call is made.
void MemoryTableModel::setMemoryCount(int count) {
    count = qMax(0, count);
    const int old = memoryCount();
    if (count < old) {
        beginRemoveRows({}, count, old - 1);
        m_settings.memories.resize(count);
        m_states.resize(count);
        endRemoveRows();
        emit marksChanged(); // changed values may have gone with their memories
    } else if (count > old) {
        beginInsertRows({}, old, count - 1);
        m_settings.memories.resize(count);
        m_states.resize(count);
        endInsertRows();
    }
}

// The text becomes value and reference at once and any problem goes, so the field ends up unmarked
// even if the user had changed it.
void MemoryTableModel::putCalibration(CalibrationField field, const QString &text) {
    m_settings.calibration[field] = text;
    m_calibrationStates[slotOf(field)] = ValueState{text, QString()};
    placeChanged(Place::calibration(field));
}

QString MemoryTableModel::value(const Place &place) const {
    if (!holds(place))
        return QString();
    if (place.isCalibration())
        return m_settings.calibration[place.calibrationField()];
    const MemorySettings &memory = m_settings.memories[place.memoryIndex()];
    return place.isMemoryValue() ? memory[place.field()] : memory.number;
}

// Returns true only if the text differs from the old one. Setting the same text again leaves the
// problem standing and sends no signal. The reference stays, which is what makes the new text
// count as a change.
bool MemoryTableModel::setValue(const Place &place, const QString &text) {
    if (!holds(place) || value(place) == text)
        return false;
    if (place.isCalibration()) {
        m_settings.calibration[place.calibrationField()] = text;
    } else if (place.isMemoryValue()) {
        m_settings.memories[place.memoryIndex()][place.field()] = text;
    } else {
        m_settings.memories[place.memoryIndex()].number = text;
        m_states[place.memoryIndex()].numberProblem.clear();
        placeChanged(place);
        return true;
    }
    // The state cannot be null here: the place is held, and the whole memory has returned above.
    // Clearing comes before the signals so that listeners read the new mark.
    stateAt(place)->problem.clear(); // the problem was with the old text
    placeChanged(place);
    return true;
}

QString MemoryTableModel::reference(const Place &place) const {
    const ValueState *state = stateAt(place);
    return state ? state->reference : QString();
}

void MemoryTableModel::setReference(const Place &place, const QString &text) {
    ValueState *state = stateAt(place);
    if (!state)
        return;
    state->reference = text;
    placeChanged(place);
}

void MemoryTableModel::takeReference() {
    for (int index = 0; index < memoryCount(); ++index)
        takeReference(Place::memory(index));
    for (const CalibrationField field : kCalibrationFields)
        takeReference(Place::calibration(field));
}

// Makes the current text the reference, so the place no longer counts as changed; a problem stays.
void MemoryTableModel::takeReference(const Place &place) {
    if (!holds(place))
        return;
    if (place.kind() == Place::Kind::Memory) {
        // The references are set directly rather than through setReference(), so the row is
        // announced once instead of once per field.
        for (const MemoryField field : kMemoryFields) {
            const Place value = Place::memoryValue(place.memoryIndex(), field);
            stateAt(value)->reference = this->value(value);
        }
        placeChanged(place);
        return;
    }
    setReference(place, value(place));
}

// A reason given for a whole memory goes to its number and to each of its values. Editing one
// value later clears only that value's copy; the number keeps its own until it is set anew or
// marked with an empty reason, which clears the problem everywhere it was put.
void MemoryTableModel::markProblem(const Place &place, const QString &reason) {
    if (!holds(place))
        return;
    if (place.kind() == Place::Kind::Memory) {
        MemoryState &state = m_states[place.memoryIndex()];
        state.numberProblem = reason;
        for (ValueState &value : state.values)
            value.problem = reason;
    } else if (ValueState *state = stateAt(place)) {
        state->problem = reason;
    }
    placeChanged(place);
}

QString MemoryTableModel::problem(const Place &place) const {
    if (place.kind() == Place::Kind::Memory)
        return holds(place) ? m_states[place.memoryIndex()].numberProblem : QString();
    const ValueState *state = stateAt(place);
    return state ? state->problem : QString();
}

EditMark MemoryTableModel::mark(const Place &place) const {
    if (!holds(place) || place.isTable())
        return EditMark::None;
    if (place.kind() == Place::Kind::Memory)
        return problem(place).isEmpty() ? EditMark::None : EditMark::Problem;
    return editMark(value(place), reference(place), problem(place));
}

QString MemoryTableModel::tipText(const Place &place) const {
    if (!holds(place))
        return QString();
    // Columns are about as wide as their headings, so a longer value shows whole here.
    const QString text = value(place);
    QStringList lines;
    if (!text.isEmpty())
        lines << text;
    // A number is never edited: only its problem is told.
    const QString old = place.kind() == Place::Kind::Memory ? text : reference(place);
    const QString marks = markTip(text, old, problem(place));
    if (!marks.isEmpty())
        lines << marks;
    return lines.join(QLatin1Char('\n'));
}

// Compares texts only: a value typed back to its reference is no change, and neither problems nor
// memory numbers count.
bool MemoryTableModel::hasChanges() const {
    for (int index = 0; index < memoryCount(); ++index)
        for (const MemoryField field : kMemoryFields)
            if (value(Place::memoryValue(index, field)) !=
                reference(Place::memoryValue(index, field)))
                return true;
    for (const CalibrationField field : kCalibrationFields)
        if (value(Place::calibration(field)) != reference(Place::calibration(field)))
            return true;
    return false;
}

// Calibration values have no cell and get a signal of their own. A whole memory repaints its row
// and its heading, since the number and its problem are shown there. marksChanged() follows in
// each case, so one connection is enough to keep track of the marks.
void MemoryTableModel::placeChanged(const Place &place) {
    if (place.isCalibration()) {
        emit calibrationChanged(place.calibrationField());
    } else if (place.isMemoryValue()) {
        const QModelIndex at = indexOf(place);
        emit dataChanged(at, at);
    } else if (place.kind() == Place::Kind::Memory) {
        emit dataChanged(index(place.memoryIndex(), 0),
                         index(place.memoryIndex(), columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, place.memoryIndex(), place.memoryIndex());
    }
    emit marksChanged();
}

} // namespace velmora
