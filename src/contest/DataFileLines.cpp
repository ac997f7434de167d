#include "contest/DataFileLines.h"

namespace hanto {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

void forEachDataLine(std::string_view text, const std::function<void(std::string_view)>& onLine)
{
    std::size_t at = 0;
    while (at < text.size()) {
        // A piece ends after its newline or when the buffer is full; a CR before
        // the LF does not take a place in the buffer (text-mode reading drops it).
        std::size_t taken = 0;
        std::size_t end = at;
        bool newline = false;
        while (end < text.size() && taken < kDataLinePiece) {
            if (text[end] == '\n') {
                newline = true;
                break;
            }
            if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
                ++end;
                continue;
            }
            ++end;
            ++taken;
        }
        std::string_view piece = text.substr(at, end - at);
        if (!piece.empty() && piece.back() == '\r' && newline)
            piece.remove_suffix(1);
        at = newline ? end + 1 : end;
        if (piece.empty() || piece.front() == ';')
            continue;
        onLine(piece);
    }
}

std::array<std::string_view, 3> firstWords(std::string_view line)
{
    std::array<std::string_view, 3> words{};
    std::size_t at = 0;
    for (auto& word : words) {
        while (at < line.size() && isBlank(line[at]))
            ++at;
        std::size_t start = at;
        while (at < line.size() && !isBlank(line[at]))
            ++at;
        word = line.substr(start, at - start);
    }
    return words;
}

} // namespace hanto
