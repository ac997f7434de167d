// Format detection and then the reader it picks, as Load runs them.
#include "FuzzDocument.h"
#include "formats/FormatRegistry.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace hanto;
    if (size == 0)
        return 0;
    CHantoDoc& doc = fuzz::document();
    LoadMode mode = fuzz::modeOf(data[0]);
    // Bit 7 of the selector chooses a name with the ".ZLO" extension.
    const char* name = (data[0] & 0x80) ? "log.ZLO" : "log.dat";
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    fuzz::prepare(doc, mode);
    if (const FileFormat* format = formatDetectedAs(detectLogFormat(bytes, name, doc.host())))
        doc.readLogFile(*format, bytes, 2005, mode);
    fuzz::exportEverything(doc);
    return 0;
}
