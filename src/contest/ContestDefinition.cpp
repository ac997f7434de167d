/*
 * Reads contest definition files. Text is split into lines, each line into a key, a value cut at
 * ";" and any further words, and the keys handled here set the send template, nrg, cut and the dat
 * file path. applyContestDefinition → applyContestDefinitionText → forEachDefinitionEntry →
 * forEachDefinitionEntryWithWords → forEachLine → applyEntry is the whole path, and later lines
 * override earlier ones. Beside that it lists the ".cfg" files that carry a "#" name line, finds a
 * data file by name in the data folder, and expands the sent-number template.
 */
#include "contest/ContestDefinition.h"
#include "text/Words.h"

#include "io/FileIo.h"

#include <array>
#include <strings.h>

namespace hanto {
namespace {

bool equalsNoCase(std::string_view a, std::string_view b)
{
    // The sizes must match first, so "nr" never matches "nrg".
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Calls `onLine` for every line of a text file (LF or CR LF ends a line).
template <class F>
bool forEachLine(std::string_view text, F&& onLine)
{
    // Empty text makes no call and yields true. A final line without LF is still passed on, and a
    // text ending in LF adds no empty line after it.
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // With no LF left, substr(at, npos) takes the rest of the text.
        std::string_view line = text.substr(at, end == std::string_view::npos ? end : end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // An onLine returning false stops the walk, and forEachLine then returns false.
        if (!onLine(line))
            return false;
        if (end == std::string_view::npos)
            break;
        at = end + 1;
    }
    return true;
}

int leadingInteger(std::string_view s)
{
    // Reads leading decimal digits only: "90min" gives 90, while "" or "x5" gives 0.
    long value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > 1'000'000'000)
            break;
    }
    return static_cast<int>(value);
}

using KeyAction = void (*)(ContestDefinitionValues&, std::string_view, const AppPaths&);

// A null action marks a key as known but with no effect; it still ends the search.
struct KeyRule {
    std::string_view key;
    KeyAction action;
};

// Looked at after "nr"/"sendnr", in this order; the first match acts.
const std::array<KeyRule, 6> kOtherKeys = {{
    {"nrg", [](ContestDefinitionValues& v, std::string_view value, const AppPaths&) { v.nrg = value; }},
    {"cut", [](ContestDefinitionValues& v, std::string_view value, const AppPaths&) { v.cut = leadingInteger(value); }},
    {"dat", [](ContestDefinitionValues& v, std::string_view value, const AppPaths& paths) {
         // The value is a bare name: "ja" becomes "ja.dat" in the data folder.
         v.datFile = (paths.dat() / (std::string(value) + ".dat")).string();
     }},
    {"datg", nullptr},
    {"power", nullptr},
    {"f1_a", nullptr},
}};

void applyEntry(std::string_view key, std::string_view value, const AppPaths& paths,
                ContestDefinitionValues& values)
{
    // The table below holds neither key, so after "nr"/"sendnr" the loop finds nothing. Keys in no
    // list are left for ContestRules.
    if (equalsNoCase(key, "nr") || equalsNoCase(key, "sendnr"))
        values.sendTemplate = value;
    for (const auto& rule : kOtherKeys) {
        if (equalsNoCase(key, rule.key)) {
            if (rule.action)
                rule.action(values, value, paths);
            break;
        }
    }
}

} // namespace

std::optional<std::string> contestNameOf(const std::filesystem::path& file)
{
    auto bytes = io::readWholeFile(file);
    if (!bytes)
        return std::nullopt;
    std::optional<std::string> name;
    forEachLine(*bytes, [&name](std::string_view line) {
        // Lines before the first "#" line are skipped; only that first one names the contest.
        // "#ALL JA\r" gives "ALL JA" because forEachLine strips the CR.
        if (!line.starts_with('#'))
            return true;
        name = std::string(line.substr(1));
        return false;
    });
    return name;
}

std::vector<ContestChoice> listContestDefinitions(const AppPaths& paths)
{
    std::vector<ContestChoice> choices;
    std::error_code ec;
    // An iteration error ends the loop quietly, keeping the choices found so far.
    for (std::filesystem::directory_iterator it(paths.dat(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const auto& file = it->path();
        std::string ext = file.extension().string();
        // The test ignores case, so ".CFG" files are listed too.
        if (!equalsNoCase(ext, ".cfg"))
            continue;
        if (auto name = contestNameOf(file))
            choices.push_back({std::move(*name), file});
    }
    return choices;
}

void forEachDefinitionEntryWithWords(std::string_view text, const DefinitionWordsVisitor& visit)
{
    forEachLine(text, [&](std::string_view line) {
        auto words = text::splitWords(line);
        if (words.empty())
            return true;
        // A line that holds only a key gets an empty value.
        std::string_view value = words.size() > 1 ? std::string_view(words[1]) : std::string_view();
        // A ";" in the value ends the useful part of the line. "send $V$P;note x" gives key
        // "send", value "$V$P" and no more words.
        const bool commented = value.find(';') != std::string_view::npos;
        std::vector<std::string> more;
        if (!commented && words.size() > 2)
            more.assign(words.begin() + 2, words.end());
        visit(words[0], value.substr(0, value.find(';')), more);
        return true;
    });
}

void forEachDefinitionEntry(std::string_view text, const DefinitionEntryVisitor& visit)
{
    forEachDefinitionEntryWithWords(
        text, [&visit](std::string_view key, std::string_view value, const std::vector<std::string>&) {
            visit(key, value);
        });
}

bool definitionKeyIs(std::string_view key, std::string_view name) { return equalsNoCase(key, name); }

void applyContestDefinitionText(std::string_view text, const AppPaths& paths,
                                ContestDefinitionValues& values)
{
    forEachDefinitionEntry(text, [&](std::string_view key, std::string_view value) {
        applyEntry(key, value, paths, values);
    });
}

bool applyContestDefinition(const std::filesystem::path& file, const AppPaths& paths,
                            ContestDefinitionValues& values)
{
    auto bytes = io::readWholeFile(file);
    if (!bytes)
        return false;
    applyContestDefinitionText(*bytes, paths, values);
    return true;
}

std::filesystem::path resolveDataFile(std::string_view setting, const AppPaths& paths)
{
    std::filesystem::path given{std::string(setting)};
    std::error_code ec;
    // A setting that names an existing file, or an empty one, is used as it stands.
    if (setting.empty() || std::filesystem::is_regular_file(given, ec))
        return given;
    std::size_t slash = setting.find_last_of("/\\");
    // Both separators count: "C:\\Prog\\dat\\ja.dat" becomes "ja.dat" in the data folder. A
    // setting ending in a separator is returned unchanged.
    std::string_view name = slash == std::string_view::npos ? setting : setting.substr(slash + 1);
    if (name.empty())
        return given;
    return paths.dat() / std::string(name);
}

// "$V$P" is a power template; "$P$V" is not.
bool isPowerContest(std::string_view sendTemplate) { return sendTemplate.ends_with("$P"); }

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string out;
    // An empty `from` would match at the same place forever, so the text is returned unchanged.
    if (from.empty())
        return std::string(text);
    std::size_t at = 0;
    // The search resumes after each hit, so inserted text is never searched again: replacing "aa"
    // in "aaa" changes only the first two letters.
    for (std::size_t hit; (hit = text.find(from, at)) != std::string_view::npos; at = hit + from.size()) {
        out.append(text.substr(at, hit - at));
        out.append(to);
    }
    out.append(text.substr(at));
    return out;
}

std::string makeSentNumber(std::string_view sendTemplate, std::string_view prov,
                           std::string_view city)
{
    // "$V" is replaced before "$Q", and "$P" is dropped last: "$V$P" with prov "10" gives "10".
    std::string s = replaceAll(sendTemplate, "$V", prov);
    s = replaceAll(s, "$Q", city);
    return replaceAll(s, "$P", "");
}

} // namespace hanto
