// zLog for DOS text reader (both layouts), then every writer over what it read.
#include "FuzzDocument.h"
#include "formats/LogReaders.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace hanto;
    if (size < 2)
        return 0;
    CHantoDoc& doc = fuzz::document();
    LoadMode mode = fuzz::modeOf(data[0]);
    // Any year a file system can report, including absurd ones.
    int year = 1900 + static_cast<signed char>(data[1]) * 50;
    fuzz::prepare(doc, mode);
    std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    doc.addTextLog([&](const QsoSink& add) { return readDosTextLog(bytes, year, add); }, mode);
    fuzz::exportEverything(doc);
    return 0;
}
