#include "document/ConvertCommand.h"

#include "platform/AppPaths.h"
#include "platform/Settings.h"
#include "platform/ConsoleHost.h"
#include "document/ExportFlow.h"
#include "document/CHantoDoc.h"
#include "text/AsciiCase.h"
#include "text/Cp932.h"

#include <charconv>
#include <map>
#include <optional>

namespace hanto {
namespace {

// The extensions of OUT that choose this export by themselves.
std::string extensionsChoosing(const FileFormat& format)
{
    std::string list;
    for (std::string_view e : format.extensions()) {
        if (exportFormatForExtension("x." + std::string(e)) != &format)
            continue;
        list += list.empty() ? "." : " .";
        list += e;
    }
    return list.empty() ? "--kind only" : list;
}

std::string usage()
{
    std::string text =
        "usage: hanto-convert IN OUT [--kind N] [--contest X] [--callsign X] [--category X]\n"
        "                     [--name X] [--address X]\n"
        "kinds (--kind N, or else OUT's extension):\n";
    for (const FileFormat& f : fileFormats()) {
        if (f.kind == 0 || !f.write)
            continue;
        std::string number = std::to_string(f.kind);
        text += std::string(4 - number.size(), ' ') + number + " " + f.extension() + " (" + f.name +
                "): " + extensionsChoosing(f) + "\n";
    }
    return text;
}

struct Options {
    std::string in;
    std::string out;
    std::optional<int> kind;
    std::map<std::string, std::string> cabrillo;   // option name to UTF-8 value
};

const char* const kCabrilloOptions[] = {"--contest", "--callsign", "--category", "--name",
                                        "--address"};

bool isCabrilloOption(const std::string& a)
{
    for (const char* o : kCabrilloOptions)
        if (a == o)
            return true;
    return false;
}

std::optional<int> parseKind(const std::string& text)
{
    int kind = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), kind);
    if (ec != std::errc() || end != text.data() + text.size() || !formatOfKind(kind))
        return std::nullopt;
    return kind;
}

// Returns an error text, empty when the arguments are usable.
std::string parse(const std::vector<std::string>& args, Options& o)
{
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool takesValue = a == "--kind" || isCabrilloOption(a);
        if (takesValue && i + 1 >= args.size())
            return a + " needs a value";
        if (a == "--kind") {
            o.kind = parseKind(args[++i]);
            if (!o.kind)
                return "unknown export kind: " + args[i];
        } else if (takesValue) {
            o.cabrillo[a] = args[++i];
        } else if (a.starts_with("--")) {
            return "unknown option: " + a;
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2)
        return "IN and OUT are needed";
    o.in = files[0];
    o.out = files[1];
    if (!o.kind)
        if (const FileFormat* byName = exportFormatForExtension(o.out))
            o.kind = byName->kind;
    if (!o.kind)
        return "the extension of " + o.out + " names no export kind; give --kind";
    return {};
}

std::string option(const Options& o, const char* name, const std::string& fallbackCp932)
{
    auto it = o.cabrillo.find(name);
    return it == o.cabrillo.end() ? fallbackCp932 : text::toCp932(it->second);
}

} // namespace

int runConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options o;
    if (std::string problem = parse(args, o); !problem.empty()) {
        err << "hanto-convert: " << problem << '\n' << usage();
        return kConvertUsage;
    }
    ConsoleHost host(err);
    Settings settings;   // in memory: a conversion leaves Hanto.ini alone
    CHantoDoc doc(host, settings, AppPaths::fromEnvironment());
    if (!doc.load(o.in, LoadMode::Open))
        return kConvertFailed;
    if (doc.empty()) {
        host.messageBox("データがありません。", Buttons::Ok, Icon::Information, 0);
        return kConvertFailed;
    }
    doc.cabrillo.contest = option(o, "--contest", doc.header.contestName);
    doc.cabrillo.callsign = text::upperAscii(option(o, "--callsign", doc.header.stationCallsign));
    doc.cabrillo.category = option(o, "--category", "");
    doc.cabrillo.name = option(o, "--name", "");
    doc.cabrillo.address = option(o, "--address", "");
    const FileFormat& format = *formatOfKind(*o.kind);
    if (!writeExportFile(doc, format, o.out))
        return kConvertFailed;
    out << o.in << ": " << doc.count() << " QSO -> " << o.out << " (" << format.typeName << ")\n";
    return kConvertOk;
}

} // namespace hanto
