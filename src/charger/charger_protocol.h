#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace velmora::protocol {

// Command texts for the charger: one letter, the argument, a carriage return and no line feed.
// Text goes on the line as Latin-1, one byte per character; characters outside Latin-1 become '?'.

inline constexpr char kCommandEnd = '\r';

// Selects a memory, e.g. "S7\r". The charger answers with that memory's reply block.
QByteArray selectCommand(int memoryIndex);

// A value command: `letter` ('C', 'T', 'D', 'I', 'A' or 'V') followed by `text` unchanged (no
// trimming, no number check), then CR. An empty text gives the letter and CR alone.
QByteArray valueCommand(char letter, const QString &text);

// The type code of a type value that names a type: "NiCd" -> "0", "NiMh" -> "1", "LiIon" -> "2",
// in any case of letters and with nothing else in the value (no blank). Nothing for any other
// text, so a write can refuse it instead of sending a type the user did not choose.
std::optional<QString> checkedTypeCode(const QString &typeText);

// The name shown for a type code from the charger: "0" -> "NiCd", "1" -> "NiMh", "2" -> "LiIon";
// any other text is returned unchanged, so an unknown type stays visible.
QString typeName(const QString &code);

} // namespace velmora::protocol
