#pragma once
// The zLog for DOS text layout ("TXT"): no year, a narrow or a wide number
// column chosen for the whole file, CP932 with CR LF.
#include "formats/QsoSpan.h"

#include <string>

namespace hanto {

struct DosLayout {
    int numberWidth;
    int sentGap;       // header blanks after "sent"
    int receivedGap;   // header blanks after "rcvd"
    std::size_t txColumn;
};

inline constexpr DosLayout kDosNarrow{10, 9, 6, 91};
inline constexpr DosLayout kDosWide{31, 30, 27, 133};

// Narrow unless some sent or received number has 10 or more bytes.
const DosLayout& dosLayoutFor(QsoSpan qsos);

std::string writeDosTextLog(QsoSpan qsos);
std::string dosTextLine(const CQso& qso, const DosLayout& layout);

} // namespace hanto
