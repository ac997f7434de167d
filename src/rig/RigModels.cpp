/*
 * Holds the fixed table of rig models and the lookups over it. Each row gives one model's family
 * and the fields that set it apart, and every unset field takes its default from RigModelInfo. A
 * compile-time check ties each row's code to its position, so rigModel can index the array
 * directly. The other lookups scan the rows in order and return the first match.
 */
#include "rig/RigModels.h"

namespace hanto {
namespace {

using F = RigFamily;
using G = YaesuGroup;
using R = YaesuReply;

// The FT-817 and FT-857 wait for their whole 7-byte reply like the other compact
// radios; taking whatever had arrived lost replies split in two.
constexpr std::array<RigModelInfo, kRigModelCount> kModels{{
    {.code = 0, .text = "NONE"},
    {.code = 1, .text = "FT-1000", .family = F::Yaesu, .readThreshold = 37,
     .yaesu = G::Status, .reply = R::Ft1000, .statusLength = 37, .flagsParameter = 0xFF},
    {.code = 2, .text = "FT-1000MP", .family = F::Yaesu, .readThreshold = 38,
     .yaesu = G::Status, .reply = R::Ft1000Mp, .statusLength = 38},
    {.code = 3, .text = "FT-920", .family = F::Yaesu, .readThreshold = 36,
     .yaesu = G::Status, .reply = R::Ft920, .statusLength = 36},
    {.code = 4, .text = "FT-847", .family = F::Yaesu, .readThreshold = 7, .selectsVfo = false,
     .yaesu = G::Compact, .reply = R::Compact, .statusLength = 7, .catSwitch = true},
    {.code = 5, .text = "FT-655", .family = F::Yaesu, .selectsVfo = false, .yaesu = G::SetOnly},
    {.code = 6, .text = "FT-100", .family = F::Yaesu, .readThreshold = 40,
     .yaesu = G::Ft100, .reply = R::Ft100, .statusLength = 40},
    {.code = 7, .text = "FT-817", .family = F::Yaesu, .readThreshold = 7,
     .yaesu = G::Compact, .reply = R::Compact, .statusLength = 7},
    {.code = 8, .text = "FT-857", .family = F::Yaesu, .readThreshold = 7,
     .yaesu = G::Compact, .reply = R::Compact, .statusLength = 7},
    {.code = 9, .text = "FT-897", .family = F::Yaesu, .readThreshold = 7,
     .yaesu = G::Compact, .reply = R::Compact, .statusLength = 7},
    {.code = 10, .text = "KENWOOD", .family = F::Kenwood},
    {.code = 11, .text = "TS-950", .family = F::Kenwood, .radioId = 12},
    {.code = 12, .text = "TS-850", .family = F::Kenwood},
    {.code = 13, .text = "TS-450", .family = F::Kenwood},
    {.code = 14, .text = "TS-690", .family = F::Kenwood},
    {.code = 15, .text = "TS-790", .family = F::Kenwood, .vfoCommand = "FN", .reverseCwIsNarrow = true},
    {.code = 16, .text = "TS-2000", .family = F::Kenwood, .ownKeyer = true},
    {.code = 17, .text = "TS-480", .family = F::Kenwood, .ownKeyer = true, .radioId = 20},
    {.code = 18, .text = "ICOM", .family = F::Icom, .defaultBaud = 1200, .selectsVfo = false,
     .civAddress = 0x00, .civDirectOnly = true},
    {.code = 19, .text = "IC-780", .family = F::Icom, .defaultBaud = 1200,
     .civAddress = 0x26, .civExchangesForB = true},
    {.code = 20, .text = "IC-910", .family = F::Icom, .defaultBaud = 1200,
     .civAddress = 0x60, .civPolled = true, .civTunes = true},
    // Any radio Hamlib drives, through rigctld on host:port.
    {.code = 21, .text = "rigctld", .family = F::Rigctld},
}};

// Checked at compile time, so inserting or reordering a row without renumbering the codes stops
// the build.
constexpr bool codesAreRowNumbers()
{
    for (std::size_t i = 0; i < kModels.size(); ++i)
        if (kModels[i].code != static_cast<int>(i))
            return false;
    return true;
}
static_assert(codesAreRowNumbers(), "a model's code is its row in the table");

} // namespace

const std::array<RigModelInfo, kRigModelCount>& rigModels() { return kModels; }

const RigModelInfo& rigModel(int code)
{
    // Out-of-range codes, negative ones included, fall back to the "NONE" row.
    if (code < 0 || code >= kRigModelCount)
        return kModels[0];
    return kModels[static_cast<std::size_t>(code)];
}

int rigModelFromText(std::string_view text)
{
    // The text must match a row's name exactly, case included.
    for (const auto& m : kModels)
        if (text == m.text)
            return m.code;
    return kRigModelNone;
}

int rigModelOfRadioId(int id)
{
    // Rows without a radio id hold 0, so zero and negative ids must not match them.
    if (id <= 0)
        return -1;
    // "ID012;" gives 12, the TS-950 row, code 11.
    for (const auto& m : kModels)
        if (m.radioId == id)
            return m.code;
    return -1;
}

// This is 1200 for the ICOM rows and 4800 for the rest; unknown codes get the "NONE" row's 4800.
int defaultBaud(int code) { return rigModel(code).defaultBaud; }

int normaliseBaud(int baud)
{
    // Any other rate, such as 0 or 2400, becomes 4800.
    return baud == 1200 || baud == 4800 || baud == 9600 ? baud : 4800;
}

} // namespace hanto
