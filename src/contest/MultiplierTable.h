#pragma once
// The multiplier table of the contest: one entry per line of the ".dat" file,
// in file order. It decides which received numbers are acceptable and which
// multiplier a QSO counts for.
#include "log/QsoCodes.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hanto {

class CQso;

struct MultiplierEntry {
    int number = 0;         // leading decimal value of the code (keys the console map)
    std::string code;       // CP932, at most 15 bytes
    std::string name;       // at most 31 bytes
    std::string extra;      // at most 31 bytes
    std::array<std::int32_t, kBandCount> worked{};
    // QSOs counted for this multiplier per band, in the order they were counted in.
    std::array<std::vector<CQso*>, kBandCount> qsos;
    // Set when another station asks for this multiplier on a band; cleared when a
    // QSO for it is counted on that band.
    std::array<bool, kBandCount> wanted{};
};

inline constexpr std::size_t kMultiplierCodeLimit = 15;
inline constexpr std::size_t kMultiplierNameLimit = 31;
inline constexpr std::size_t kMultiplierExtraLimit = 31;

class MultiplierTable {
public:
    using Entries = std::vector<std::unique_ptr<MultiplierEntry>>;

    // Appends the entries of a multiplier file; a file that cannot be read adds
    // nothing and says nothing. Returns the number of entries added.
    std::size_t load(const std::filesystem::path& file);
    std::size_t loadText(std::string_view text);
    // Appends one entry (tests, and lines already split).
    MultiplierEntry& add(std::string code, std::string name = {}, std::string extra = {});
    void clear();

    const Entries& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    MultiplierEntry& operator[](std::size_t i) { return *entries_[i]; }
    const MultiplierEntry& operator[](std::size_t i) const { return *entries_[i]; }

    // The first entry (file order) whose code equals `code` byte for byte.
    MultiplierEntry* findEntry(std::string_view code);
    const MultiplierEntry* findEntry(std::string_view code) const;

    // Whether a received number (blanks already removed) is acceptable under the
    // sent-number template. In a power contest (template ending "$P") the leading
    // digits must equal a code and the number must end in H, L, M or P; otherwise
    // the whole number must equal a code. `matched` receives the first matching
    // entry even when the power letter is missing.
    bool isValidReceivedNumber(std::string_view received, std::string_view sendTemplate,
                               const MultiplierEntry** matched = nullptr) const;

private:
    Entries entries_;
    // First entry of each code, so lookups stay fast with large tables.
    std::unordered_map<std::string, MultiplierEntry*> firstByCode_;
};

// The multiplier a received number counts for: the number cut before its first
// "H", "M", "L" or "P".
std::string multiplierOf(std::string_view received);

// The leading run of decimal digits of a text.
std::string_view leadingDigits(std::string_view text);

} // namespace hanto
