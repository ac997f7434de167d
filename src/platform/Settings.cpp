/*
 * Keeps an INI file in memory as a list of sections, each a list of lines, so that writing it back
 * reproduces comments, blank lines and unknown keys. open reads and parses the file. The getters
 * go through find, which skips the preamble section at index 0. The setters change a line in place
 * or insert one, then call changed, which writes the file at once unless a Batch is open. If any
 * change was made while batched, the outermost Batch's destructor writes it. serialize emits every
 * line with CRLF endings.
 */
#include "platform/Settings.h"

#include "io/FileIo.h"

#include <cstdlib>
#include <strings.h>

namespace hanto {
namespace {

bool sameName(std::string_view a, std::string_view b)
{
    // Sizes are compared first, so strncasecmp never reads past the end of either view. Views need
    // not be null-terminated.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // A trailing '\r' is dropped so that lines from a CRLF file compare and split the same as LF
    // lines.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

} // namespace

Settings::Settings(std::filesystem::path file) { open(std::move(file)); }

void Settings::open(std::filesystem::path file)
{
    path_ = std::move(file);
    sections_.clear();
    dirty_ = false;
    if (auto text = io::readWholeFile(path_))
        parse(*text);
    // parse always adds a preamble, so this only triggers when the file could not be read.
    if (sections_.empty())
        sections_.push_back({});
}

void Settings::parse(std::string_view text)
{
    // The preamble section takes lines that come before the first header.
    sections_.push_back({});
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without '\n' is taken whole. A final '\n' leaves nothing, so it adds no
        // empty line. For example, "a=1\nb" gives two lines.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::string_view t = trim(line);
        // "[ Cw ]" makes a section named "Cw". A repeated header opens another section, and find
        // searches each section of that name in file order.
        if (!t.empty() && t.front() == '[' && t.back() == ']') {
            sections_.push_back({std::string(trim(t.substr(1, t.size() - 2))), {}});
            continue;
        }
        std::size_t eq = t.find('=');
        // The line splits at the first '=', so the value may contain '='. A line starting with ';'
        // or '=' is kept raw.
        if (!t.empty() && t.front() != ';' && eq != std::string_view::npos && eq > 0) {
            sections_.back().lines.push_back(
                {std::string(trim(t.substr(0, eq))), std::string(trim(t.substr(eq + 1))), {}});
        } else {
            // The raw text keeps its indentation but loses the '\r', because serialize adds its
            // own CRLF.
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            sections_.back().lines.push_back({{}, {}, std::string(line)});
        }
    }
}

const Settings::Line* Settings::find(std::string_view section, std::string_view key) const
{
    // Starting at 1 means keys in the preamble are never found.
    for (std::size_t s = 1; s < sections_.size(); ++s) {
        if (!sameName(sections_[s].name, section))
            continue;
        for (const auto& line : sections_[s].lines)
            if (!line.key.empty() && sameName(line.key, key))
                return &line;
    }
    return nullptr;
}

bool Settings::hasKey(std::string_view section, std::string_view key) const
{
    return find(section, key) != nullptr;
}

std::string Settings::getString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const
{
    const Line* line = find(section, key);
    return line ? line->value : std::string(defaultValue);
}

int Settings::getInt(std::string_view section, std::string_view key, int defaultValue) const
{
    const Line* line = find(section, key);
    if (!line)
        return defaultValue;
    // "12abc" reads as 12, while "abc" and an empty stored value read as 0, not as the default.
    return static_cast<int>(std::strtol(line->value.c_str(), nullptr, 10));
}

Settings::Section& Settings::sectionFor(std::string_view section)
{
    // Settings that never read a file (a conversion's, in memory) have no
    // preamble yet; the first section must not take its place, or every key
    // written to it would be lost to the lookups, which start after it.
    if (sections_.empty())
        sections_.push_back({});
    // The first section with a case-insensitive name match is used. Otherwise a new one is
    // appended at the end, spelled as the caller gave it.
    for (std::size_t s = 1; s < sections_.size(); ++s)
        if (sameName(sections_[s].name, section))
            return sections_[s];
    sections_.push_back({std::string(section), {}});
    return sections_.back();
}

void Settings::setString(std::string_view section, std::string_view key, std::string_view value)
{
    // Line breaks would split the value into lines of their own.
    std::string clean(value);
    for (char& c : clean)
        if (c == '\r' || c == '\n')
            c = ' ';
    // find returns a line of this non-const object, so writing through it is allowed. Storing an
    // equal value returns early without marking dirty or writing.
    if (auto* line = const_cast<Line*>(find(section, key))) {
        if (line->value == clean)
            return;
        line->value = std::move(clean);
    } else {
        Section& s = sectionFor(section);
        // Keep new keys before the trailing blank lines of the section.
        auto pos = s.lines.end();
        // With lines [k=1, "", ""], the new key goes after k=1. The blank lines then stay as
        // separators before the next header. A comment line stops the walk.
        while (pos != s.lines.begin() && std::prev(pos)->key.empty() &&
               trim(std::prev(pos)->raw).empty())
            --pos;
        s.lines.insert(pos, {std::string(key), std::move(clean), {}});
    }
    changed();
}

void Settings::setInt(std::string_view section, std::string_view key, int value)
{
    setString(section, key, std::to_string(value));
}

void Settings::changed()
{
    dirty_ = true;
    if (batchDepth_ == 0)
        flush();
}

std::string Settings::serialize() const
{
    std::string out;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        // The preamble is written without a header.
        if (s > 0)
            out += "[" + sections_[s].name + "]\r\n";
        for (const auto& line : sections_[s].lines) {
            if (line.key.empty())
                out += line.raw;
            else
                out += line.key + "=" + line.value;
            out += "\r\n";
        }
    }
    return out;
}

bool Settings::flush()
{
    // A store without a path never writes. It returns false and stays dirty.
    if (path_.empty())
        return false;
    // Settings are rewritten often; a crash can at worst lose the last change,
    // never the file, so the rename is enough without waiting for the disk.
    bool ok = io::writeFileAtomically(path_, serialize(), nullptr, false);
    // A failed write leaves dirty_ set, so the next change or Batch end tries again.
    if (ok)
        dirty_ = false;
    return ok;
}

Settings::Batch::Batch(Settings& settings) : settings_(settings) { ++settings_.batchDepth_; }

Settings::Batch::~Batch()
{
    // Only the outermost Batch writes, and only when something changed. The result of flush is
    // ignored.
    if (--settings_.batchDepth_ == 0 && settings_.dirty_)
        settings_.flush();
}

} // namespace hanto
