#pragma once
// Decides how a file handed to Open, Append, Merge or a drop is read.
#include <string>
#include <string_view>

namespace hanto {

class Host;

enum LogFormat : int {
    kFormatUnreadable = 0,
    kFormatZlogBinary = 1,
    kFormatZlogWinText = 2,
    kFormatZlogDosText = 3,
    kFormatCabrillo = 5,
    kFormatCommaSeparated = 7,
    kFormatAdif = 11,
};

// An ADIF file: one that begins with an ADIF tag, or a header of free text
// and tags closed by <EOH>. A zLog text or CSV file never is one.
bool looksLikeAdif(std::string_view bytes);

// `bytes` is the file's content, `fileName` its name (for the extension rule).
// Messages about short or unknown files go to `host`.
int detectLogFormat(std::string_view bytes, std::string_view fileName, Host& host);

} // namespace hanto
