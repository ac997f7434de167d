#pragma once
// Spot lines of a DX cluster or a CW skimmer network:
//   "DX de SPOTTER:   FREQ  CALL  comment  HHMMZ [locator]"
// with the frequency in kHz. Every kind of cluster (DXSpider, AR-Cluster,
// CC Cluster, the reverse beacon network) sends this form; skimmers put the
// signal strength in dB and the speed in WPM into the comment. Any other line
// is plain text for the operator. Pure functions: no state, no allocation
// beyond the result.
#include <optional>
#include <string>
#include <string_view>

namespace hanto::net {

struct ClusterSpot {
    double khz = 0;          // as spotted
    int band = -1;           // the log's band code
    int mode = 0;            // the log's mode code
    bool modeFromComment = false;   // else guessed from the band plan
    std::string call;        // upper case
    std::string spotter;     // upper case, as sent ("DK9IP-#")
    std::string comment;     // trimmed, blanks inside kept
    std::string time;        // "HHMM" UTC, empty when the line had none
    bool skimmer = false;
    std::optional<int> snrDb;
    std::optional<int> wpm;

    double hz() const { return khz * 1000.0; }
};

// A spot, or nothing for any other line, for a spot whose frequency lies in
// none of the log's bands, and for a callsign that is not one.
std::optional<ClusterSpot> parseSpot(std::string_view line);

// The log's band code of a frequency in kHz (amateur allocations of every
// region), or -1 outside them.
int spotBandOfKhz(double khz);
// The log's mode code the band plan gives a frequency in kHz: CW in the CW
// segments, RTTY in the data segments, FM high on VHF, SSB elsewhere.
int spotModeOfKhz(double khz);
// The mode named by a word of a comment ("CW", "USB", "FT8", ...), or -1.
int spotModeOfWord(std::string_view word);

// A callsign as clusters carry it: letters and digits with at most a few
// "/" parts, at least one letter and one digit, 3 to 15 characters.
bool isPlausibleCallsign(std::string_view call);

} // namespace hanto::net
