// zLog for Windows text reader, then every writer over what it read.
#include "FuzzDocument.h"
#include "formats/LogReaders.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace hanto;
    if (size == 0)
        return 0;
    CHantoDoc& doc = fuzz::document();
    LoadMode mode = fuzz::modeOf(data[0]);
    fuzz::prepare(doc, mode);
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    doc.addTextLog([&](const QsoSink& add) { return readWinTextLog(bytes, add); }, mode);
    fuzz::exportEverything(doc);
    return 0;
}
