// ADIF reader, then every writer over what it read.
#include "FuzzDocument.h"
#include "formats/AdifReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace hanto;
    if (size == 0)
        return 0;
    CHantoDoc& doc = fuzz::document();
    LoadMode mode = fuzz::modeOf(data[0]);
    // Bit 7 of the selector reads into a log that keeps UTC.
    const bool utc = (data[0] & 0x80) != 0;
    fuzz::prepare(doc, mode);
    doc.header.utc = utc;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    doc.addTextLog([&](const QsoSink& add) { return readAdifLog(bytes, utc, add); }, mode);
    fuzz::exportEverything(doc);
    return 0;
}
