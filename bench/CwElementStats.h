#pragma once
// Element timing as the receiving operator hears it: the key edges a keyer
// produced, stamped on CLOCK_MONOTONIC, turned into marks and spaces and
// compared one by one with the lengths the text asks for. An element is
// "shortened" when it came out more than 0.5 ms under its length, and
// "merged" when it all but vanished (under half its length: two marks ran
// together, or a mark was lost in a space), or when edges are missing or
// extra so that the key periods no longer pair up with the text.
#include "keyer/ElementString.h"
#include "keyer/MorseTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace hanto::bench {

// The ideal key periods of `text` in microseconds: mark, space, mark, ...,
// mark, with plain PARIS spacing (dot 1, dash 3, gap 1, letter 3, word 7);
// `wordUnits` for a keyer that spaces words otherwise on purpose.
inline std::vector<std::int64_t> idealPeriodsUs(const std::string& text, int wpm, int wordUnits = 7)
{
    const std::int64_t dot = 1200000 / wpm;
    std::vector<std::int64_t> out;
    for (char c : buildElements(text, MorseTable())) {
        if (c == '.' || c == '-') {
            out.push_back(c == '.' ? dot : 3 * dot);
            out.push_back(dot);
        } else if (!out.empty()) {
            out.back() += (c == ',' ? 2 : wordUnits - 1) * dot;
        }
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

struct ElementStats {
    std::size_t elements = 0;     // periods compared
    std::size_t expected = 0;     // periods the text has
    double medianUs = 0, p90Us = 0, p99Us = 0, worstUs = 0;   // |actual - ideal|
    double mostShortUs = 0;       // the most negative error (0 when none short)
    std::size_t shortened = 0;
    std::size_t merged = 0;
    std::size_t overOneMs = 0;
};

inline double quantile(std::vector<double> sorted, double q)
{
    if (sorted.empty())
        return 0.0;
    return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5)];
}

// Periods between consecutive stamps of alternating key-down/key-up edges
// (the first one a key-down), compared with `ideal`.
struct ElementErrors {
    std::vector<double> errorsUs;   // signed, actual - ideal
    std::size_t merged = 0;
    std::size_t expected = 0;
};

inline ElementErrors elementErrors(const std::vector<std::int64_t>& edgeNs, const std::vector<std::int64_t>& idealUs)
{
    ElementErrors out;
    out.expected = idealUs.size();
    const std::size_t periods = edgeNs.size() > 1 ? edgeNs.size() - 1 : 0;
    const std::size_t n = std::min(periods, idealUs.size());
    for (std::size_t i = 0; i < n; ++i) {
        const double actual = static_cast<double>(edgeNs[i + 1] - edgeNs[i]) / 1000.0;
        const double ideal = static_cast<double>(idealUs[i]);
        out.errorsUs.push_back(actual - ideal);
        if (actual < ideal / 2)
            ++out.merged;
    }
    // Edges that went missing or came in excess each stand for an element the
    // listener cannot tell apart.
    out.merged += periods > idealUs.size() ? periods - idealUs.size() : idealUs.size() - periods;
    return out;
}

inline ElementStats summarise(const std::vector<ElementErrors>& runs)
{
    ElementStats s;
    std::vector<double> abs;
    for (const auto& r : runs) {
        s.expected += r.expected;
        s.merged += r.merged;
        for (double e : r.errorsUs) {
            abs.push_back(std::fabs(e));
            if (e < -500.0)
                ++s.shortened;
            if (std::fabs(e) > 1000.0)
                ++s.overOneMs;
            s.mostShortUs = std::min(s.mostShortUs, e);
        }
    }
    std::sort(abs.begin(), abs.end());
    s.elements = abs.size();
    s.medianUs = quantile(abs, 0.5);
    s.p90Us = quantile(abs, 0.9);
    s.p99Us = quantile(abs, 0.99);
    s.worstUs = abs.empty() ? 0.0 : abs.back();
    return s;
}

inline void printStatsHeader(std::FILE* out)
{
    std::fprintf(out, "%-12s %-22s %8s %8s %8s %9s %10s %9s %7s\n", "condition", "keyer", "elements",
                 "median", "p90", "p99", "worst", "shortest", "short/merged");
}

inline void printStats(std::FILE* out, const char* condition, const char* keyer, const ElementStats& s)
{
    std::fprintf(out, "%-12s %-22s %4zu/%-4zu %6.0fus %6.0fus %7.0fus %8.0fus %8.0fus %5zu/%zu\n", condition,
                 keyer, s.elements, s.expected, s.medianUs, s.p90Us, s.p99Us, s.worstUs, s.mostShortUs,
                 s.shortened, s.merged);
}

} // namespace hanto::bench
