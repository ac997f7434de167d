/*
 * Collects the JARL summary sheet values and keeps them between submissions. `runJarlDialog`
 * starts from the document's values, overlays the log's side file, fills blanks from the settings
 * and the profile, and then loops the dialog. Each pass shows the contest name, score and
 * coefficient as `jarlSummaryToWrite` computes them, refuses values that `jarlSummaryProblems`
 * reports, and asks about warnings. On acceptance the side file and the four remembered settings
 * are written. The side file is a "[JARL]" line followed by "Key=value" lines in CP932 with CR LF
 * line ends, whose values are escaped so that each one fits on one line.
 */
#include "document/JarlDialog.h"

#include "document/CHantoDoc.h"
#include "document/JarlSubmission.h"
#include "formats/JarlLogWriter.h"
#include "formats/TextOutput.h"
#include "io/FileIo.h"
#include "platform/JapanTime.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"
#include "text/Cp932.h"

#include <algorithm>
#include <ctime>

namespace hanto {
namespace {

// Written as the first line; the reader skips it only because it holds no '='.
constexpr const char* kSideFileSection = "[JARL]";

// Maps a side-file key to a `JarlSummary` member, so reading and writing share one table.
struct SideKey {
    const char* key;
    std::string JarlSummary::*value;
};

// The order here is the order of the lines written, and a field added here is both read and
// written.
constexpr SideKey kSideKeys[] = {
    {"Category", &JarlSummary::categoryCode}, {"Callsign", &JarlSummary::callsign},
    {"OpCallsign", &JarlSummary::opCallsign}, {"Name", &JarlSummary::name},
    {"Address", &JarlSummary::address},       {"Email", &JarlSummary::email},
    {"Power", &JarlSummary::power},           {"Operators", &JarlSummary::multiOpList},
    {"Date", &JarlSummary::date},             {"Signature", &JarlSummary::signature},
    {"Oath", &JarlSummary::oath},
};

// One line per value: a line end becomes "\n" and a backslash "\\".
std::string escaped(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\r' || c == '\n') {
            // A CR LF pair is consumed as one line end, and a lone CR or LF also becomes the two
            // characters backslash and n.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

// Reverses `escaped`: backslash-n becomes LF and any other escaped character is taken literally,
// so a double backslash gives one backslash. A trailing lone backslash is kept as it is, and line
// ends come back as LF only.
std::string unescaped(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 'n' ? '\n' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The subset of the summary that is also kept in the settings, across logs.
struct RememberedKey {
    TextKey key;
    std::string JarlSummary::*value;
};

const RememberedKey kRemembered[] = {
    {keys::JarlName, &JarlSummary::name},
    {keys::JarlAddress, &JarlSummary::address},
    {keys::JarlEmail, &JarlSummary::email},
    {keys::JarlSignature, &JarlSummary::signature},
};

// The entrant's own values of the last submission; the profile's name and
// address before there was one.
void fillRemembered(CHantoDoc& doc, JarlSummary& s)
{
    const Settings& settings = doc.settings();
    // Only blank fields are filled, so values from the side file win over remembered ones.
    for (const RememberedKey& r : kRemembered)
        if ((s.*r.value).empty())
            s.*r.value = unescaped(text::fromCp932(readText(settings, r.key)));
    // The profile comes last, so it applies only when neither the side file nor the settings gave
    // a name or an address.
    if (s.name.empty())
        s.name = text::fromCp932(doc.profile.name);
    if (s.address.empty())
        s.address = text::fromCp932(doc.profile.address);
}

void remember(Settings& settings, const JarlSummary& s)
{
    Settings::Batch batch(settings);
    for (const RememberedKey& r : kRemembered)
        write(settings, r.key, text::toCp932(escaped(s.*r.value)));
}

std::string signingDate(std::int64_t utcNow)
{
    const std::tm tm = japanCalendar(utcNow);
    // `tm_year` counts from 1900 and `tm_mon` from 0, so both are shifted; month and day get no
    // zero padding.
    return formats::cformat("%04d年%d月%d日", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

JarlSummary summaryOf(const JarlDialog& d)
{
    JarlSummary s;
    // Reduces a drop-down choice such as "CAM  …" to its first word, so only the code is stored.
    s.categoryCode = categoryCodeOfChoice(d.categoryCode);
    s.callsign = d.callsign;
    s.opCallsign = d.opCallsign;
    s.name = d.name;
    s.address = d.address;
    s.email = d.email;
    s.power = d.power;
    s.multiOpList = d.operators;
    s.date = d.date;
    s.signature = d.signature;
    s.oath = d.oath;
    return s;
}

// Joins the lines with LF and adds no trailing one; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += (text.empty() ? "" : "\n") + l;
    return text;
}

} // namespace

std::string categoryCodeOfChoice(const std::string& choice)
{
    // Leading spaces and tabs are skipped, and the code ends at the next space or tab, so "  CAM
    // x" gives "CAM"; an all-blank choice gives an empty code.
    const std::size_t first = choice.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const std::size_t end = choice.find_first_of(" \t", first);
    return choice.substr(first, end == std::string::npos ? std::string::npos : end - first);
}

std::filesystem::path jarlSideFile(const std::string& logFileName)
{
    if (logFileName.empty())
        return {};
    // Swaps the extension, so "a/log.zlo" gives "a/log.jarl"; a name without an extension gets
    // ".jarl" appended.
    return std::filesystem::path(logFileName).replace_extension(".jarl");
}

bool readJarlSideFile(const std::filesystem::path& file, JarlSummary& summary)
{
    if (file.empty())
        return false;
    auto bytes = io::readWholeFile(file);
    if (!bytes)
        return false;
    std::string_view rest = *bytes;
    // Splits on LF and strips a trailing CR, so CR LF and bare LF files both read, and a last line
    // without a line end is still read.
    while (!rest.empty()) {
        const std::size_t lf = rest.find('\n');
        std::string_view line = rest.substr(0, lf);
        rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        // The key must match exactly, including case; unknown keys are ignored, a repeated key
        // leaves the later value, and the value is everything after the first '=', so it may
        // itself hold '='.
        const std::string_view key = line.substr(0, equals);
        for (const SideKey& k : kSideKeys)
            if (key == k.key)
                summary.*k.value = unescaped(text::fromCp932(line.substr(equals + 1)));
    }
    // True once the file was read, even when no key matched; keys that are absent leave their
    // fields untouched.
    return true;
}

bool writeJarlSideFile(const std::filesystem::path& file, const JarlSummary& summary)
{
    if (file.empty())
        return false;
    std::string text = std::string(kSideFileSection) + "\n";
    for (const SideKey& k : kSideKeys)
        text += std::string(k.key) + "=" + escaped(summary.*k.value) + "\n";
    // The text is built in UTF-8, then converted to CP932, then given CR LF line ends.
    return io::writeFileAtomically(file.string(), formats::toCrLf(text::toCp932(text)), nullptr, false);
}

std::vector<std::string> jarlEntryWarnings(const JarlSummary& s)
{
    std::vector<std::string> warnings;
    // A code made only of blanks counts as missing.
    if (categoryCodeOfChoice(s.categoryCode).empty())
        warnings.push_back("参加部門コードがありません。コードのないログは失格になることがあります。");
    if (s.callsign.find_first_not_of(" \t\r\n") == std::string::npos)
        warnings.push_back("コールサインがありません。");
    // Check logs are exempt; a negative total also warns.
    if (!s.isCheckLog() && s.totalScore <= 0)
        warnings.push_back("総得点が0点です。チェックログなら参加部門コードを CHECKLOG にしてください。");
    return warnings;
}

bool runJarlDialog(CHantoDoc& doc)
{
    // `kept` is what gets restored on cancel, merged with the side file and the remembered values.
    JarlSummary kept = doc.jarl;
    readJarlSideFile(jarlSideFile(doc.fileName()), kept);
    fillRemembered(doc, kept);

    JarlDialog d;
    // Code and description are joined with two spaces, which `categoryCodeOfChoice` splits again
    // on the first blank.
    for (const CategoryChoice& c : doc.rules.categories())
        d.categoryChoices.push_back(text::fromCp932(c.description.empty() ? c.code
                                                                          : c.code + "  " + c.description));
    d.categoryCode = kept.categoryCode;
    d.callsign = kept.callsign.empty() ? text::fromCp932(doc.header.stationCallsign) : kept.callsign;
    d.opCallsign = kept.opCallsign;
    d.name = kept.name;
    d.address = kept.address;
    d.email = kept.email;
    d.power = kept.power;
    d.operators = kept.multiOpList;
    // With no stored date, the signing date is today's from the host clock.
    d.date = kept.date.empty() ? signingDate(doc.host().now()) : kept.date;
    d.signature = kept.signature.empty() ? kept.name : kept.signature;
    d.oath = kept.oath.empty() ? std::string(kJarlOath) : kept.oath;
    // Captures `doc` by reference; it is only called while the dialog below runs.
    d.openHelp = [&doc] { doc.host().openHelp((doc.paths().manual() / JarlDialog::kHelpPage).string()); };

    for (;;) {
        // What the file will say, with the values as they stand now.
        doc.jarl = summaryOf(d);
        const JarlSummary written = jarlSummaryToWrite(doc);
        d.contestName = written.contestName;
        d.totalScore = written.isCheckLog() ? 0 : written.totalScore;
        d.coefficientText = written.fdCoefficient ? std::to_string(*written.fdCoefficient) : "";
        // A cancel restores the values from before the dialog, even after several passes have
        // overwritten `doc.jarl`.
        if (!doc.host().runDialog(d)) {
            doc.jarl = kept;
            return false;
        }
        doc.jarl = summaryOf(d);
        const JarlSummary s = jarlSummaryToWrite(doc);
        if (const auto refused = jarlSummaryProblems(s); !refused.empty()) {
            doc.host().messageBox(joined(refused), Buttons::Ok, Icon::Warning);
            // A refusal reopens the dialog with the operator's edits still in it.
            continue;
        }
        std::vector<std::string> warnings = jarlEntryWarnings(s);
        const auto sheet = jarlLogSheetProblems(doc.qsos());
        // At most five sheet problems are listed; with eight, five lines are followed by a line
        // counting the other 3.
        warnings.insert(warnings.end(), sheet.begin(), sheet.begin() + std::min<std::size_t>(sheet.size(), 5));
        if (sheet.size() > 5)
            warnings.push_back(formats::cformat("ほかに %zu件のQSOも書き換えて書き出します。", sheet.size() - 5));
        if (!warnings.empty() &&
            doc.host().messageBox(joined(warnings) + "\n\nこのまま書き出しますか?", Buttons::YesNo,
                                  Icon::Warning) != Answer::Yes)
            continue;
        break;
    }
    // For an untitled log the side-file path is empty and nothing is written, but the remembered
    // values below are still stored.
    writeJarlSideFile(jarlSideFile(doc.fileName()), doc.jarl);
    remember(doc.settings(), doc.jarl);
    return true;
}

} // namespace hanto
