/*
 * Turns a place into the words a message uses for it, taking the names of values from the
 * field-name functions; the whole table yields an empty string.
 */
#include "model/place.h"

#include <QCoreApplication>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::Place)
};

} // namespace

QString Place::describe() const {
    switch (m_kind) {
    case Kind::Table:
        break;
    case Kind::Memory:
        return Texts::tr("memory %1").arg(m_memory);
    case Kind::MemoryValue:
        return Texts::tr("memory %1, %2").arg(m_memory).arg(memoryFieldName(m_field));
    case Kind::Calibration:
        return calibrationFieldName(m_calibration);
    }
    return {};
}

} // namespace velmora
