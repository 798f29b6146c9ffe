#pragma once

#include <QString>

namespace velmora {

// The headings of the memory table's columns, shared by the window's table and the messages that
// name a memory's value.

// The translation context of the headings. It keeps the name the texts were first translated
// under, so the translations stay found.
inline constexpr const char *kMemoryTableContext = "velmora::MemoryTable";

// Headings of columns 0 to 6, separated by '|'; the blanks after "Type" widen that column.
inline constexpr const char *kMemoryTableHeadings = QT_TRANSLATE_NOOP(
    "velmora::MemoryTable", "#|Type   |Current (mA)|Temp (C)|Drop (mV)|Time (s)|LiIon");

// The headings as the user reads them, in the user's language.
QString memoryTableHeadings();

// The heading of a column as messages name it, without the blanks that widen it: "Type",
// "Current (mA)".
QString memoryColumnName(int column);

} // namespace velmora
