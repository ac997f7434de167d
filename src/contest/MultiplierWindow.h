#pragma once
// "2) マルチプライヤ": one row per multiplier entry with its worked counts on the
// enabled bands, and a status line. Rows are UTF-8 texts with TAB-separated
// columns: code, one column per enabled band, name, extra, and "1"/"0" for
// worked on the current band.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hanto {

class EventSink;
class Tally;

class MultiplierWindow {
public:
    static constexpr const char* kTitle = "2) マルチプライヤ";
    // Console map numbers that the window marks worked on the current band.
    static constexpr int kMapFirst = 2;
    static constexpr int kMapLast = 119;

    std::vector<std::string> rows;
    // Column titles of the rows (UTF-8): "No.", the enabled bands, the name,
    // the second text and the current-band mark.
    std::string header;
    std::string status;
    int selectedRow = -1;          // -1: nothing selected
    int topRow = 0;                // first visible row the view should scroll to
    std::string selectedCode;      // code of the remembered selection (CP932 digits)
    // Worked flag per console map number 0..119 on the current band.
    std::array<bool, kMapLast + 1> mapWorked{};

    // Rebuilds every row and the status line (RefreshMultipliers, after each
    // logged QSO and band change). `datFile` is the table's file path; only its
    // file name is shown. Returns true when a console map flag changed, so the
    // caller redraws the console map.
    bool refresh(const Tally& tally, int currentBand, std::string_view datFile);

    // The operator selected a row (-1: none). Posts MultiplierSelected when a row
    // is selected.
    void selectionChanged(int row, EventSink* frame);
    // The operator double-clicked a row: its code goes to the console's
    // received-number field (FillConsoleField, CP932 text), which gets the
    // focus (FocusWindow). Returns the code as shown (UTF-8; empty
    // when the row has no TAB, and then nothing is posted).
    std::string doubleClicked(int row, EventSink* frame);
    // The console's received number changed: select the row of its leading digits.
    void numberChanged(std::string_view receivedNumber, EventSink* frame);

    // Status line text for MultiplierSelected: the bands (enabled) on which the
    // selected multiplier is not yet worked. Empty when nothing is selected.
    // Kept here so the main frame only has to show it.
    std::string notWorkedBandsText(const Tally& tally) const;

    // Row code: text before the first TAB (empty when the row has none).
    static std::string codeOfRow(std::string_view row);

private:
    std::string fileName_;
    int currentBand_ = 0;
};

} // namespace hanto
