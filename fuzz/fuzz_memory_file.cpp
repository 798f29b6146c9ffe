// Feeds arbitrary bytes to the memory file reader and checks what any successful read promises:
// ten memories with TAB-free values and no LiIon value, and a file written from them reads back
// the same; a refused one names the line where the file stops being whole.
#include "memfile/memory_file_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool holdsQuote(const QString &text) {
    return text.contains(QLatin1Char('"'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace velmora;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const MemoryFileParse parse = parseMemoryFile(bytes);
    if (!parse.settings) {
        require(parse.error.startsWith(QStringLiteral("the file is cut short: ")));
        require(parse.error.contains(QStringLiteral("line ")));
        return 0;
    }
    const ChargerSettings &settings = *parse.settings;
    require(settings.memories.size() == kMemoryCount);
    // Texts with a double quote are beyond what the file carries.
    bool quoted = holdsQuote(settings.calibration.mA) || holdsQuote(settings.calibration.mV);
    for (const MemorySettings &memory : settings.memories) {
        require(!memory.number.contains(QLatin1Char('\t')));
        require(memory.liIon.isEmpty());
        for (const MemoryField field : kWrittenFields) {
            require(!memory[field].contains(QLatin1Char('\t')));
            quoted = quoted || holdsQuote(memory[field]);
        }
    }

    // Whatever a file held, one byte a character, can be saved again.
    require(!findUnstorableText(settings).has_value());
    const QByteArray written = formatMemoryFile(settings);
    require(written.count("\r\n") >= 12);
    const MemoryFileParse again = parseMemoryFile(written);
    require(again.settings.has_value());
    if (quoted)
        return 0;

    for (int index = 0; index < kMemoryCount; ++index) {
        const MemorySettings &read = again.settings->memories[index];
        require(read.number == QString::number(index));
        for (const MemoryField field : kWrittenFields)
            require(read[field] == settings.memories[index][field]);
        require(read.liIon.isEmpty());
    }
    require(again.settings->calibration == settings.calibration);
    return 0;
}
