/*
 * Reads the operator list: each line that is neither empty nor a comment becomes one OperatorInfo
 * with a name cut to 31 bytes and sixteen band power letters. powerOnBand turns a band's letter
 * into its position in kPowerLetters. loadOperatorList reads the whole file and hands the text to
 * parseOperatorList; a file that yields no bytes gives an empty list.
 */
#include "console/OperatorList.h"

#include "io/FileIo.h"
#include "log/QsoCodes.h"
#include "text/Cp932.h"

namespace hanto {
namespace {

constexpr std::size_t kNameLimit = 31;
// Nobody keeps an operator list this big; a larger file is not one.
constexpr std::size_t kFileLimit = 1 << 20;

// Splits on spaces, tabs and carriage returns and stops after `most` words, so later words are
// never looked at; "  A\tB C D" with most 3 gives A, B, C.
std::vector<std::string_view> words(std::string_view line, std::size_t most)
{
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (out.size() < most) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos)
            break;
        std::size_t end = line.find_first_of(" \t\r", at);
        if (end == std::string_view::npos)
            end = line.size();
        out.push_back(line.substr(at, end - at));
        at = end;
    }
    return out;
}

} // namespace

int OperatorInfo::powerOnBand(int band) const
{
    if (!isRealBand(band))
        return 3;
    std::size_t at = kPowerLetters.find(powerLetters[static_cast<std::size_t>(band)]);
    return at == std::string_view::npos ? 3 : static_cast<int>(at);
}

std::vector<OperatorInfo> parseOperatorList(std::string_view text)
{
    std::vector<OperatorInfo> list;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line with no '\n' is still read; the loop ends when no text is left.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == ';')
            continue;
        auto w = words(line, 3);
        if (w.empty())
            continue;
        OperatorInfo op;
        op.name = text::cutToBytes(w[0], kNameLimit);
        // Unless the third word is exactly 16 bytes, every band gets the second word's first byte,
        // or a space when there is none; "JA1ABC M" gives sixteen 'M's.
        char fallback = w.size() > 1 ? w[1].front() : ' ';
        for (std::size_t b = 0; b < op.powerLetters.size(); ++b)
            op.powerLetters[b] = w.size() > 2 && w[2].size() == 16 ? w[2][b] : fallback;
        list.push_back(std::move(op));
    }
    return list;
}

std::vector<OperatorInfo> loadOperatorList(const std::filesystem::path& file)
{
    auto bytes = io::readWholeFile(file, kFileLimit);
    return bytes ? parseOperatorList(*bytes) : std::vector<OperatorInfo>{};
}

} // namespace hanto
