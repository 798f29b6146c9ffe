#pragma once

#include <QString>

#include <ostream>

// Lets GoogleTest show a QString that failed a comparison as its text, not as bytes.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}
