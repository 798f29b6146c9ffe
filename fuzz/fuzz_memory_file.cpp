// Feeds arbitrary bytes to the memory file reader and checks what any successful read promises:
// the bytes are exactly the file the program writes from the settings read (a TAB in a memory's
// text aside, which becomes a blank), ten memories numbered 0 to 9 with TAB-free values and no
// LiIon value; a refused one names a line.
#include "memfile/memory_file_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace velmora;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const MemoryFileParse parse = parseMemoryFile(bytes);
    if (!parse.settings) {
        require(parse.error.contains(QStringLiteral("line ")));
        return 0;
    }
    const ChargerSettings &settings = *parse.settings;
    require(settings.memories.size() == kMemoryCount);
    for (int index = 0; index < kMemoryCount; ++index) {
        const MemorySettings &memory = settings.memories[index];
        require(memory.number == QString::number(index));
        require(memory.liIon.isEmpty());
        for (const MemoryField field : kWrittenFields)
            require(!memory[field].contains(QLatin1Char('\t')));
    }

    // Only the program's own form is taken, so what was read is saved again byte for byte.
    require(!findUnstorableText(settings).has_value());
    const QByteArray written = formatMemoryFile(settings);
    if (!bytes.contains('\t'))
        require(written == bytes);
    require(written.size() == bytes.size());
    const MemoryFileParse again = parseMemoryFile(written);
    require(again.settings.has_value());
    require(again.settings->memories == settings.memories);
    require(again.settings->calibration == settings.calibration);
    return 0;
}
