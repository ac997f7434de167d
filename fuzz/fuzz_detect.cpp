// Format detection and then the reader it picks, as Load runs them.
#include "FuzzDocument.h"
#include "formats/AdifReader.h"
#include "formats/LogReaders.h"
#include "log/LogFormatDetect.h"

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
    switch (detectLogFormat(bytes, name, doc.host())) {
    case kFormatZlogBinary: doc.readBinaryLog(bytes, mode); break;
    case kFormatZlogWinText: doc.addTextLog([&](const QsoSink& add) { return readWinTextLog(bytes, add); }, mode); break;
    case kFormatZlogDosText: doc.addTextLog([&](const QsoSink& add) { return readDosTextLog(bytes, 2005, add); }, mode); break;
    case kFormatCabrillo: doc.addTextLog([&](const QsoSink& add) { return readCabrilloLog(bytes, add); }, mode); break;
    case kFormatAdif:
        doc.addTextLog([&](const QsoSink& add) { return readAdifLog(bytes, doc.header.utc, add); }, mode);
        break;
    default: break;
    }
    fuzz::exportEverything(doc);
    return 0;
}
