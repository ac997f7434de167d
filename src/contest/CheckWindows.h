#pragma once
// "5) チェックコールサイン" and "6) チェックマルチプライヤ": band by band, whether
// and where a station or a multiplier was worked. One row per enabled band:
// band, mode, time, callsign, received number (TAB-separated, UTF-8).
#include "contest/PartialCheck.h"
#include "log/QsoCodes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hanto {

class CallsignIndex;
class CQso;
class EventSink;
class Tally;

class CheckWindow {
public:
    std::vector<std::string> rows;
    std::vector<ConsoleValues> values;   // callsign and number of each row's QSO
    std::vector<int> rowBands;           // band code of each row
    std::string status;
    std::string statusName;              // callsign or multiplier code (CP932)
    int selectedRow = -1;

    // Empty rows, one per enabled band, and the status reset.
    void clear(const Tally& tally);
    // Rows from per-band QSO lists: the first QSO of each enabled band.
    void fill(const Tally& tally, const std::array<std::vector<CQso*>, kBandCount>& lists);
    int workedRows() const;
    // Selects the row of a band; none when the band has no row.
    void selectBand(int band);
    void updateStatus();

protected:
    explicit CheckWindow(bool nameFromRows) : nameFromRows_(nameFromRows) {}

private:
    bool nameFromRows_;
};

class CheckCallsignWindow : public CheckWindow {
public:
    static constexpr const char* kTitle = "5) チェックコールサイン";
    CheckCallsignWindow() : CheckWindow(true) {}
    void doubleClicked(int row, EventSink& frame) const;
};

class CheckMultiplierWindow : public CheckWindow {
public:
    static constexpr const char* kTitle = "6) チェックマルチプライヤ";
    CheckMultiplierWindow() : CheckWindow(false) {}
    void doubleClicked(int row, EventSink& frame) const;
};

// Rebuilds the check-callsign window for the typed callsign and returns the dupe
// text "DUPE ! ..." (CP932) when the station already has a QSO on `band`, else
// an empty text.
std::string checkCallsign(const Tally& tally, CallsignIndex& index, std::string_view typed,
                          int band, CheckCallsignWindow& window);

// Rebuilds the check-multiplier window for a multiplier code.
void checkMultiplier(const Tally& tally, std::string_view code, CheckMultiplierWindow& window);

} // namespace hanto
