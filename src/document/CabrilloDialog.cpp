#include "document/CabrilloDialog.h"

#include "document/CHantoDoc.h"
#include "text/AsciiCase.h"
#include "text/Cp932.h"

namespace hanto {
namespace {

// At most `limit` characters of a UTF-8 text, cut at a character boundary.
std::string limitCharacters(const std::string& utf8, std::size_t limit)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && chars++ == limit)
            return utf8.substr(0, i);
    }
    return utf8;
}

std::string stored(const std::string& utf8)
{
    return text::toCp932(limitCharacters(utf8, CabrilloDialog::kMaxLength));
}

} // namespace

bool runCabrilloDialog(CHantoDoc& doc)
{
    CabrilloDialog d;
    d.contest = text::fromCp932(doc.header.contestName);
    d.callsign = text::fromCp932(doc.header.stationCallsign);
    if (!doc.host().runDialog(d))
        return false;
    doc.cabrillo.contest = stored(d.contest);
    doc.cabrillo.callsign = text::upperAscii(stored(d.callsign));
    doc.cabrillo.category = stored(d.category);
    doc.cabrillo.name = stored(d.name);
    doc.cabrillo.address = stored(d.address);
    return true;
}

} // namespace hanto
