/*
 * Fills the Cabrillo dialog from the document's CP932 values, or from defaults where nothing is
 * stored yet, and runs it through the host. On OK, each edited UTF-8 text is cut to kMaxLength
 * characters and stored back in CP932. defaultCabrilloContest uses the log's contest name when it
 * is all printable ASCII, otherwise the Cabrillo name given by the contest rules.
 */
#include "document/CabrilloDialog.h"

#include "document/CHantoDoc.h"
#include "text/AsciiCase.h"
#include "text/Cp932.h"

namespace hanto {
namespace {

// At most `limit` characters of a UTF-8 text, cut at a character boundary.
std::string limitCharacters(const std::string& utf8, std::size_t limit)
{
    // A byte whose top two bits are not 10 starts a character, so only those bytes advance the
    // count. The cut falls before the lead byte of character limit+1. With "aéb" (bytes 61 C3 A9
    // 62) and limit 2, the count reaches 2 at C3, A9 is skipped, and at 62 the test matches,
    // giving "aé".
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && chars++ == limit)
            return utf8.substr(0, i);
    }
    // Texts with at most `limit` characters come back whole.
    return utf8;
}

std::string stored(const std::string& utf8)
{
    // The limit is applied while the text is still UTF-8, so it counts characters rather than
    // CP932 bytes.
    return text::toCp932(limitCharacters(utf8, CabrilloDialog::kMaxLength));
}

bool isAsciiName(std::string_view text)
{
    // An empty contest name gives way to the rules' Cabrillo name.
    if (text.empty())
        return false;
    // Only 0x20 to 0x7E pass, so any control byte or any CP932 multibyte lead byte rejects the
    // name.
    for (unsigned char c : text)
        if (c < 0x20 || c >= 0x7F)
            return false;
    return true;
}

} // namespace

std::string defaultCabrilloContest(const CHantoDoc& doc)
{
    if (isAsciiName(doc.header.contestName))
        return doc.header.contestName;
    return doc.rules.cabrilloContest();
}

bool runCabrilloDialog(CHantoDoc& doc)
{
    CabrilloDialog d;
    // An empty stored contest means the dialog has never been confirmed for this log.
    d.contest = text::fromCp932(doc.cabrillo.contest.empty() ? defaultCabrilloContest(doc)
                                                             : doc.cabrillo.contest);
    d.callsign = text::fromCp932(doc.header.stationCallsign);
    d.category = text::fromCp932(doc.cabrillo.category);
    d.name = text::fromCp932(doc.cabrillo.name);
    d.address = text::fromCp932(doc.cabrillo.address);
    // The claimed score is always recomputed from the log, not taken from the value stored last
    // time.
    d.claimedScore = std::to_string(doc.totalScore());
    if (!doc.host().runDialog(d))
        return false;
    doc.cabrillo.contest = stored(d.contest);
    doc.cabrillo.callsign = text::upperAscii(stored(d.callsign));
    doc.cabrillo.category = stored(d.category);
    doc.cabrillo.name = stored(d.name);
    doc.cabrillo.address = stored(d.address);
    doc.cabrillo.claimedScore = stored(d.claimedScore);
    return true;
}

} // namespace hanto
