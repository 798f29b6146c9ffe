#pragma once

#include "model/charger_settings.h"

#include <QStringList>

namespace sheet_test {

// Ten memories as a bench might hold them, and a few values no figure can come from: an empty
// current, a text, a comma for the decimal point, a negative time.
inline velmora::ChargerSettings benchSettings() {
    const QStringList rows[] = {
        {"0", "NiCd", "500", "45", "5", "3600"},   {"1", "NiMh", "800", "40", "3", "5400"},
        {"2", "LiIon", "1000", "35", "0", "7200"}, {"3", "NiMh", "250", "40", "4", "100"},
        {"4", "NiCd", "0.5", "45", "5", "7200"},   {"5", "NiMh", "", "40", "4", "3600"},
        {"6", "NiCd", "fast", "45", "5", "3600"},  {"7", "NiMh", "0,5", "40", "4", "3600"},
        {"8", "LiIon", "700", "35", "0", "-60"},   {"9", "<b>NiMh</b>", "1800", "40", "4", "2"},
    };
    velmora::ChargerSettings settings;
    for (const QStringList &row : rows) {
        velmora::MemorySettings memory;
        memory.number = row[0];
        memory.type = row[1];
        memory.current = row[2];
        memory.temperature = row[3];
        memory.drop = row[4];
        memory.time = row[5];
        memory.liIon = QStringLiteral("4.2"); // shown only: it has no place on the sheet
        settings.memories << memory;
    }
    settings.calibration = {QStringLiteral("2.5"), QStringLiteral("4.88")};
    return settings;
}

// What the sheet's rows must read for benchSettings(): the charge is current x time / 3600.
inline const QList<QStringList> kBenchRows = {
    {"0", "NiCd", "500", "45", "5", "3600", "500"},
    {"1", "NiMh", "800", "40", "3", "5400", "1200"},
    {"2", "LiIon", "1000", "35", "0", "7200", "2000"},
    {"3", "NiMh", "250", "40", "4", "100", "6.9"},
    {"4", "NiCd", "0.5", "45", "5", "7200", "1"},
    {"5", "NiMh", "", "40", "4", "3600", "\u2013"},
    {"6", "NiCd", "fast", "45", "5", "3600", "\u2013"},
    {"7", "NiMh", "0,5", "40", "4", "3600", "\u2013"},
    {"8", "LiIon", "700", "35", "0", "-60", "\u2013"},
    {"9", "<b>NiMh</b>", "1800", "40", "4", "2", "1"},
};

} // namespace sheet_test
