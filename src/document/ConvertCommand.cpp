/*
 * runConvert parses the arguments into Options and, when --definition is given, writes that
 * contest's files into in-memory settings. It then opens IN through a console host whose messages
 * go to err. With --analysis, it writes the analysis files into the folder OUT. Otherwise, it
 * fills the Cabrillo and JARL summary values from the options or from the log and writes one
 * export kind. The usage text is built from the file format table, so the kinds, names and
 * extensions it lists follow that table. Argument errors return kConvertUsage, any later failure
 * kConvertFailed.
 */
#include "document/ConvertCommand.h"

#include "contest/ContestDefinition.h"
#include "platform/AppPaths.h"
#include "platform/SettingsSchema.h"
#include "platform/Settings.h"
#include "platform/ConsoleHost.h"
#include "document/AnalysisCommand.h"
#include "document/CabrilloDialog.h"
#include "document/ExportFlow.h"
#include "document/CHantoDoc.h"
#include "text/AsciiCase.h"
#include "text/Cp932.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <optional>

namespace hanto {
namespace {

// The extensions of OUT that choose this export by themselves.
std::string extensionsChoosing(const FileFormat& format)
{
    // An extension counts for this format only when a dummy name "x.<ext>" maps back to this very
    // format. An extension that another format claims first is left out.
    std::string list;
    for (std::string_view e : format.extensions()) {
        if (exportFormatForExtension("x." + std::string(e)) != &format)
            continue;
        // The result reads ".a .b", with a space before every entry after the first.
        list += list.empty() ? "." : " .";
        list += e;
    }
    // A format that no extension selects can only be chosen by --kind.
    return list.empty() ? "--kind only" : list;
}

std::string usage()
{
    std::string text =
        "usage: hanto-convert IN OUT [--kind N|NAME] [--definition FILE] [--contest X]\n"
        "                     [--callsign X] [--category X] [--name X] [--address X]\n"
        "                     [--opcall X] [--email X] [--power X] [--operators X]\n"
        "                     [--date X] [--signature X] [--oath X]\n"
        "       hanto-convert IN OUTDIR --analysis   (the eight analysis files .ZAF ... .ZOP)\n"
        "--definition: the contest's definition (dat/*.cfg, a path or a name in the data\n"
        "  folder) for the points, multipliers and total score; ALL JA without it.\n"
        "--contest, --callsign, --category, --name, --address fill the Cabrillo header and\n"
        "  the JARL summary sheet; the other values are the summary sheet's\n"
        "  (--category CHECKLOG writes a check log).\n"
        "kinds (--kind N or NAME, or else OUT's extension):\n";
    // Entries of kind 0 and formats without a writer are not exports, so they are skipped here and
    // in the name list.
    for (const FileFormat& f : fileFormats()) {
        if (f.kind == 0 || !f.write)
            continue;
        std::string number = std::to_string(f.kind);
        // The kind number is right-aligned in four columns, so "12" is printed as "  12".
        text += std::string(4 - number.size(), ' ') + number + " " + f.extension() + " (" + f.name +
                "): " + extensionsChoosing(f) + "\n";
    }
    text += "kind names (--kind NAME):";
    for (const FileFormat& f : fileFormats())
        if (f.kind != 0 && f.write)
            text += " " + std::string(f.kindName) + "=" + std::to_string(f.kind);
    return text + "\n";
}

// Holds the parsed command line; `kind` stays empty for --analysis.
struct Options {
    std::string in;
    std::string out;
    std::optional<int> kind;
    std::string definition;
    std::map<std::string, std::string> values;   // option name to UTF-8 value
    bool analysis = false;                       // OUT is a folder for the analysis files
};

// Options that give a header or summary value.
const char* const kValueOptions[] = {"--contest", "--callsign", "--category", "--name",
                                     "--address", "--opcall", "--email", "--power",
                                     "--operators", "--date", "--signature", "--oath"};

bool isValueOption(const std::string& a)
{
    for (const char* o : kValueOptions)
        if (a == o)
            return true;
    return false;
}

// Only what formatOfKindName accepts becomes a kind; anything else gives nullopt, which parse
// reports as unknown.
std::optional<int> parseKind(const std::string& text)
{
    const FileFormat* format = formatOfKindName(text);
    if (!format)
        return std::nullopt;
    return format->kind;
}

// Returns an error text, empty when the arguments are usable.
std::string parse(const std::vector<std::string>& args, Options& o)
{
    std::vector<std::string> files;
    // Options and file names may be interleaved. A word that takes a value consumes the next
    // argument, even one starting with "--".
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool takesValue = a == "--kind" || a == "--definition" || isValueOption(a);
        // This check comes before any args[++i], so the value is never read past the end.
        if (takesValue && i + 1 >= args.size())
            return a + " needs a value";
        if (a == "--kind") {
            o.kind = parseKind(args[++i]);
            if (!o.kind)
                return "unknown export kind: " + args[i];
        } else if (a == "--definition") {
            o.definition = args[++i];
        } else if (takesValue) {
            // Values are keyed by option name, so a repeated option keeps its last value.
            o.values[a] = args[++i];
        } else if (a == "--analysis") {
            o.analysis = true;
        } else if (a.starts_with("--")) {
            return "unknown option: " + a;
        } else {
            files.push_back(a);
        }
    }
    // Exactly two file names are needed, whatever their order among the options.
    if (files.size() != 2)
        return "IN and OUT are needed";
    o.in = files[0];
    o.out = files[1];
    if (o.analysis) {
        // --definition is not kept in `values`, so it is still accepted together with --analysis.
        if (o.kind || !o.values.empty())
            return "--analysis writes the analysis files only; it takes no export options";
        return {};
    }
    // --kind wins; only without it does OUT's extension choose the kind.
    if (!o.kind)
        if (const FileFormat* byName = exportFormatForExtension(o.out))
            o.kind = byName->kind;
    if (!o.kind)
        return "the extension of " + o.out + " names no export kind; give --kind";
    return {};
}

// A given value arrives as UTF-8 and is converted to CP932. The fallback is returned as it is,
// because it is already CP932.
std::string option(const Options& o, const char* name, const std::string& fallbackCp932)
{
    auto it = o.values.find(name);
    return it == o.values.end() ? fallbackCp932 : text::toCp932(it->second);
}

// Missing options give an empty text.
std::string utf8Option(const Options& o, const char* name)
{
    auto it = o.values.find(name);
    return it == o.values.end() ? std::string() : it->second;
}

// The summary sheet from the options; the rest comes from the log when written.
JarlSummary summaryOf(const Options& o)
{
    // The summary keeps UTF-8 texts, and options not given stay empty.
    JarlSummary s;
    s.contestName = utf8Option(o, "--contest");
    s.callsign = utf8Option(o, "--callsign");
    s.categoryCode = utf8Option(o, "--category");
    s.name = utf8Option(o, "--name");
    s.address = utf8Option(o, "--address");
    s.opCallsign = utf8Option(o, "--opcall");
    s.email = utf8Option(o, "--email");
    s.power = utf8Option(o, "--power");
    s.multiOpList = utf8Option(o, "--operators");
    s.date = utf8Option(o, "--date");
    s.signature = utf8Option(o, "--signature");
    s.oath = utf8Option(o, "--oath");
    return s;
}

// The contest named by --definition: its rules and its multiplier table, as
// choosing it on the category page records them.
bool chooseDefinition(const std::string& given, const AppPaths& paths, Settings& settings,
                      std::ostream& err)
{
    // `given` may be a path or a name in the data folder; resolveDataFile turns it into a file.
    const std::filesystem::path file = resolveDataFile(given, paths);
    ContestDefinitionValues values;
    // These defaults stand until applyContestDefinition replaces them from the file.
    values.datFile = paths.defaultMultiplierFile().string();
    values.sendTemplate = "$V$P";
    if (!applyContestDefinition(file, paths, values)) {
        err << "hanto-convert: cannot read the contest definition " << given << '\n';
        return false;
    }
    write(settings, keys::ContestDefinitionFile, file.string());
    write(settings, keys::MultiplierFile, values.datFile);
    write(settings, keys::SendTemplate, values.sendTemplate);
    // The contest name is recorded only when the definition supplies one.
    if (auto name = contestNameOf(file))
        write(settings, keys::ContestName, *name);
    return true;
}

// The eight analysis files into the folder OUT; what was written goes to `out`,
// what could not be to `err`, with the files written before it.
int writeAnalysis(const CHantoDoc& doc, const Options& o, std::ostream& out, std::ostream& err)
{
    const std::filesystem::path folder(o.out);
    std::error_code ec;
    // Errors land in `ec` instead of throwing. The directory test that follows decides, so an
    // existing folder passes.
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder)) {
        err << "hanto-convert: " << o.out << " is not a folder that can be written"
            << (ec ? ": " + ec.message() : std::string()) << "; no analysis file written\n";
        return kConvertFailed;
    }
    const AnalysisWriteResult result = writeAllAnalysisFiles(doc, folder);
    // On failure, the list of files already written goes to err together with the error, not to
    // out.
    std::ostream& listing = result.ok() ? out : err;
    listing << o.in << ": " << doc.count() << " QSO, " << result.written.size()
            << " analysis files written";
    // The colon is printed only when a list of paths follows.
    listing << (result.written.empty() ? "\n" : ":\n");
    for (const auto& path : result.written)
        listing << "  " << path.string() << "\n";
    if (!result.ok()) {
        err << "hanto-convert: could not write " << result.failed.string() << ": " << result.error
            << "\n";
        return kConvertFailed;
    }
    return kConvertOk;
}

} // namespace

int runConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options o;
    // A parse error prints the problem and then the full usage, both to err.
    if (std::string problem = parse(args, o); !problem.empty()) {
        err << "hanto-convert: " << problem << '\n' << usage();
        return kConvertUsage;
    }
    ConsoleHost host(err);
    Settings settings;   // in memory: a conversion leaves Hanto.ini alone
    const AppPaths paths = AppPaths::fromEnvironment();
    // The definition goes into the settings before the document is made from them.
    if (!o.definition.empty() && !chooseDefinition(o.definition, paths, settings, err))
        return kConvertFailed;
    CHantoDoc doc(host, settings, paths);
    if (!doc.load(o.in, LoadMode::Open))
        return kConvertFailed;
    // A log without QSOs is reported through the console host, which writes to err, and counts as
    // a failure.
    if (doc.empty()) {
        host.messageBox("データがありません。", Buttons::Ok, Icon::Information, 0);
        return kConvertFailed;
    }
    if (o.analysis)
        return writeAnalysis(doc, o, out, err);
    // The contest and callsign fall back to the log's values. Category, name and address are empty
    // unless given, and the claimed score is always the log's total.
    doc.cabrillo.contest = option(o, "--contest", defaultCabrilloContest(doc));
    doc.cabrillo.callsign = text::upperAscii(option(o, "--callsign", doc.header.stationCallsign));
    doc.cabrillo.category = option(o, "--category", "");
    doc.cabrillo.name = option(o, "--name", "");
    doc.cabrillo.address = option(o, "--address", "");
    doc.cabrillo.claimedScore = std::to_string(doc.totalScore());
    doc.jarl = summaryOf(o);
    // By this point, parse has set the kind from a known name or an extension.
    const FileFormat& format = *formatOfKind(*o.kind);
    // Only formats that carry the JARL summary have it checked; every problem is printed before
    // the run fails.
    if (format.asksJarlSummary) {
        // A value the file cannot hold is refused rather than written as "?".
        const auto problems = jarlSummaryProblems(doc.jarl);
        for (const std::string& p : problems)
            err << "hanto-convert: " << p << '\n';
        if (!problems.empty())
            return kConvertFailed;
    }
    if (!writeExportFile(doc, format, o.out))
        return kConvertFailed;
    // Only a successful export prints the one-line summary to out.
    out << o.in << ": " << doc.count() << " QSO -> " << o.out << " (" << format.typeName << ")\n";
    return kConvertOk;
}

} // namespace hanto
