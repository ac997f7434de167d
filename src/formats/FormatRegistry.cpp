/*
 * Holds the single table of file formats and answers every lookup from it: by export kind number
 * or name, by detection result, by file extension and by Save name. The readers and writers here
 * are thin adapters that unpack ReadInput or ExportInput for each format's own functions. This
 * lets each one fit the plain function-pointer types FormatReader and FormatWriter. The dialog
 * filter builders join filterEntry pieces from the same rows, so table order decides filter order.
 */
#include "formats/FormatRegistry.h"

#include "formats/AdifReader.h"
#include "formats/AdifWriter.h"
#include "formats/CabrilloWriter.h"
#include "formats/HamlogWriters.h"
#include "formats/LogTaroWriter.h"
#include "formats/SuperCheckWriter.h"
#include "formats/ZlogDosTextWriter.h"
#include "formats/ZlogWinTextWriter.h"
#include "log/BinaryLog.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>

namespace hanto {
namespace {

TextLogHeader readBinary(const ReadInput& in, const QsoSink& add)
{
    // The first record is the header, and a file shorter than one record gives a shorter head. It
    // is decoded only when opening, since append and merge leave openedHeader null.
    std::string_view head = in.bytes.substr(0, std::min(in.bytes.size(), kRecordSize));
    if (in.openedHeader)
        decodeHeader(head, *in.openedHeader);
    // QSO records start after the header and stop at the last whole record. The bytes of a
    // trailing partial record are reported as tornBytes, and no other field of the result is set.
    const std::size_t end = wholeRecordsLength(in.bytes);
    for (std::size_t at = kRecordSize; at < end; at += kRecordSize)
        add(decodeQso(in.bytes.substr(at, kRecordSize)));
    TextLogHeader found;
    found.tornBytes = in.bytes.size() - end;
    return found;
}

TextLogHeader readWinText(const ReadInput& in, const QsoSink& add)
{
    return readWinTextLog(in.bytes, add);
}

TextLogHeader readDosText(const ReadInput& in, const QsoSink& add)
{
    return readDosTextLog(in.bytes, in.fileYear, add);
}

TextLogHeader readCabrillo(const ReadInput& in, const QsoSink& add)
{
    return readCabrilloLog(in.bytes, add);
}

// The file's UTC times become the zone of the log they go into.
TextLogHeader readAdif(const ReadInput& in, const QsoSink& add)
{
    return readAdifLog(in.bytes, in.utcLog, add);
}

std::string writeBinary(const ExportInput& in) { return encodeBinaryLog(in.header, in.qsos); }
std::string writeWinText(const ExportInput& in) { return writeWinTextLog(in.qsos); }
std::string writeDosText(const ExportInput& in) { return writeDosTextLog(in.qsos); }
std::string writeCabrilloFile(const ExportInput& in)
{
    // The header is copied so the caller's stays unchanged. createdBy becomes the program name,
    // plus a blank and the version when one is given.
    CabrilloHeader header = in.cabrillo;
    header.createdBy = std::string(kProgramName) + (in.programVersion.empty() ? "" : " " + in.programVersion);
    return writeCabrillo(in.qsos, header);
}
std::string writeSuperCheck(const ExportInput& in) { return writeSuperCheckFile(in.qsos); }
std::string writeLogTaro(const ExportInput& in) { return writeLogTaroCsv(in.qsos); }

// Each instantiation bakes its layout into the function, so each is a plain function usable as a
// FormatWriter pointer.
template <HamlogLayout Layout>
std::string writeHamlog(const ExportInput& in)
{
    return writeHamlogCsv(in.qsos, Layout, in.header.utc);
}

std::string writeJarlFile(const ExportInput& in)
{
    // The static default lives as long as the program, so the reference handed on never dangles.
    static const JarlSummary kEmpty;
    return writeJarlLog(in.qsos, in.jarl ? *in.jarl : kEmpty, in.header.utc);
}

std::string writeAdifFile(const ExportInput& in)
{
    AdifExportHeader header;
    header.utcLog = in.header.utc;
    header.stationCallsign = in.header.stationCallsign;
    header.programVersion = in.programVersion;
    header.createdUtc = in.nowUtc;
    return writeAdif(in.qsos, header);
}

// Row order is the export menu order. It also decides the lookups that stop at their first match:
// formatDetectedAs, exportFormatForExtension and logLayoutForName. Flags left out of a row are
// false.
const FileFormat kFormats[] = {
    {.name = "zLog for Windows binary",
     .extensionSlots = {"ZLO", nullptr},
     .detectedAs = kFormatZlogBinary,
     .read = readBinary,
     .write = writeBinary,
     .kind = kExportZlogBinary,
     .kindName = "zlo",
     .menuText = "zLog for Windowsﾊﾞｲﾅﾘファイル(&Z)",
     .typeName = "zLog for Windows ﾊﾞｲﾅﾘﾌｧｲﾙ",
     .logLayout = true,
     .carriesScore = true,
     .inOpenDialog = true},
    {.name = "zLog for Windows text",
     .extensionSlots = {"ALL", nullptr},
     .detectedAs = kFormatZlogWinText,
     .read = readWinText,
     .write = writeWinText,
     .kind = kExportZlogWinText,
     .kindName = "all",
     .menuText = "zLog for Windowsテキストファイル(&A)",
     .typeName = "zLog for Windows ﾃｷｽﾄﾌｧｲﾙ",
     .logLayout = true,
     .carriesScore = true,
     .inOpenDialog = true},
    {.name = "zLog for DOS text",
     .extensionSlots = {"TXT", nullptr},
     .detectedAs = kFormatZlogDosText,
     .read = readDosText,
     .write = writeDosText,
     .kind = kExportZlogDosText,
     .kindName = "dos",
     .menuText = "zLog for DOS ﾃｷｽﾄﾌｧｲﾙ(&T)",
     .typeName = "zLog for DOS ﾃｷｽﾄﾌｧｲﾙ",
     .logLayout = true,
     .carriesScore = true,
     .inOpenDialog = true},
    {.name = "Cabrillo",
     .extensionSlots = {"CBR", nullptr},
     .detectedAs = kFormatCabrillo,
     .read = readCabrillo,
     .write = writeCabrilloFile,
     .kind = kExportCabrillo,
     .kindName = "cabrillo",
     .menuText = "Cabrilloﾌｫｰﾏｯﾄﾌｧｲﾙ(&C)",
     .typeName = "Cabrilloﾌｫｰﾏｯﾄﾌｧｲﾙ",
     .asksCabrilloHeader = true},
    // Callsign and number only: nothing a log could be read back from.
    {.name = "zLog super check",
     .extensionSlots = {"SPC", nullptr},
     .detectedAs = kFormatUnreadable,
     .read = nullptr,
     .write = writeSuperCheck,
     .kind = kExportSuperCheck,
     .kindName = "spc",
     .menuText = "zLogｽｰﾊﾟｰﾁｪｯｸ用ﾌｧｲﾙ(&S)",
     .typeName = "zLogｽｰﾊﾟｰﾁｪｯｸ用ﾌｧｲﾙ"},
    // The CSV layouts are for other loggers to read; points, multipliers and
    // the header do not survive them, so they are not read back as a log.
    {.name = "Turbo HAMLOG CSV, old layout",
     .extensionSlots = {"TXT", nullptr},
     .detectedAs = kFormatCommaSeparated,
     .read = nullptr,
     .write = writeHamlog<HamlogLayout::Old>,
     .kind = kExportHamlogOld,
     .kindName = "hamlog-old",
     .menuText = "Turbo HAMLOG用 CSVﾌｧｲﾙ (旧式) (&H)",
     .typeName = "Turbo HAMLOG用 CSVﾌｧｲﾙ"},
    {.name = "Turbo HAMLOG CSV, 4.45 and later",
     .extensionSlots = {"TXT", nullptr},
     .detectedAs = kFormatCommaSeparated,
     .read = nullptr,
     .write = writeHamlog<HamlogLayout::V445>,
     .kind = kExportHamlog445,
     .kindName = "hamlog-445",
     .menuText = "Turbo HAMLOG用 CSVﾌｧｲﾙ (Ver4.45以降) (&H)",
     .typeName = "Turbo HAMLOG用 CSVﾌｧｲﾙ"},
    {.name = "Turbo HAMLOG CSV, 5.00 and later",
     .extensionSlots = {"TXT", nullptr},
     .detectedAs = kFormatCommaSeparated,
     .read = nullptr,
     .write = writeHamlog<HamlogLayout::V500>,
     .kind = kExportHamlog500,
     .kindName = "hamlog-500",
     .menuText = "Turbo HAMLOG用 CSVﾌｧｲﾙ (Ver5.00以降) (&H)",
     .typeName = "Turbo HAMLOG用 CSVﾌｧｲﾙ"},
    {.name = "ログ太郎のパパ v8 CSV",
     .extensionSlots = {"CSV", nullptr},
     .detectedAs = kFormatCommaSeparated,
     .read = nullptr,
     .write = writeLogTaro,
     .kind = kExportLogTaro8,
     .kindName = "logtaro",
     .menuText = "ログ太郎のパパv8用 CSVﾌｧｲﾙ (&P)",
     .typeName = "ログ太郎のパパv8用 CSVﾌｧｲﾙ"},
    {.name = "ADIF",
     .extensionSlots = {"ADI", "ADIF"},
     .detectedAs = kFormatAdif,
     .read = readAdif,
     .write = writeAdifFile,
     .kind = kExportAdif,
     .kindName = "adif",
     .menuText = "ADIFﾌｧｲﾙ(&D)",
     .typeName = "ADIFﾌｧｲﾙ",
     .inOpenDialog = true},
    // The submission to JARL's contests: a summary sheet and the log sheet.
    // Nothing a log could be read back from (no seconds, no power, no memo).
    {.name = "JARL electronic log",
     .extensionSlots = {"TXT", nullptr},
     .detectedAs = kFormatUnreadable,
     .read = nullptr,
     .write = writeJarlFile,
     .kind = kExportJarl,
     .kindName = "jarl",
     .menuText = "JARL電子ログ(&J)",
     .typeName = "JARL電子ログ",
     .asksJarlSummary = true},
};

bool sameText(std::string_view a, std::string_view b)
{
    // Lengths are compared first, so strncasecmp never reads past either view and a prefix never
    // counts as equal.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// "*.ZLO;*.ALL" for the given extensions.
std::string patternList(const std::vector<std::string_view>& extensions)
{
    std::string patterns;
    for (std::string_view e : extensions) {
        if (!patterns.empty())
            patterns += ';';
        patterns += "*.";
        patterns += e;
    }
    return patterns;
}

std::string filterEntry(std::string_view description, const std::string& patterns)
{
    // E.g. description D with "*.ADI;*.ADIF" gives "D (*.ADI;*.ADIF)|*.ADI;*.ADIF|"; the callers
    // close the whole filter with one more "|".
    return std::string(description) + " (" + patterns + ")|" + patterns + "|";
}

std::string filterEntry(const FileFormat& f) { return filterEntry(f.typeName, patternList(f.extensions())); }

std::string allFilesEntry() { return filterEntry("すべてのﾌｧｲﾙ", "*.*"); }

std::vector<const FileFormat*> logLayouts()
{
    std::vector<const FileFormat*> rows;
    for (const FileFormat& f : kFormats)
        if (f.logLayout)
            rows.push_back(&f);
    return rows;
}

// Rows that share a dialog name (the HAMLOG layouts) are named once.
std::string joinTypeNames(const std::vector<const FileFormat*>& rows, std::string_view separator)
{
    std::vector<std::string_view> seen;
    std::string names;
    for (const FileFormat* f : rows) {
        // Names are compared by content, so the three HAMLOG rows, which hold the same text, add
        // it once.
        if (std::find(seen.begin(), seen.end(), f->typeName) != seen.end())
            continue;
        seen.emplace_back(f->typeName);
        if (!names.empty())
            names += separator;
        names += f->typeName;
    }
    return names;
}

} // namespace

std::vector<std::string_view> FileFormat::extensions() const
{
    std::vector<std::string_view> list;
    // Null slots are skipped, so a row with one extension returns a list of one.
    for (const char* e : extensionSlots)
        if (e)
            list.emplace_back(e);
    return list;
}

std::span<const FileFormat> fileFormats() { return kFormats; }

const FileFormat* formatOfKind(int kind)
{
    for (const FileFormat& f : kFormats)
        if (f.kind != 0 && f.kind == kind)
            return &f;
    return nullptr;
}

const FileFormat* formatOfKindName(std::string_view name)
{
    for (const FileFormat& f : kFormats)
        if (f.kind != 0 && (sameText(name, f.kindName) || name == std::to_string(f.kind)))
            return &f;
    return nullptr;
}

const FileFormat* formatDetectedAs(int detected)
{
    // Several rows answer kFormatUnreadable, so it is excluded rather than answered with the first
    // of them.
    if (detected == kFormatUnreadable)
        return nullptr;
    for (const FileFormat& f : kFormats)
        if (f.detectedAs == detected)
            return &f;
    return nullptr;
}

const FileFormat* exportFormatForExtension(std::string_view fileName)
{
    const std::string dotted = std::filesystem::path(fileName).extension().string();
    // The extension includes its dot; fewer than two characters means nothing follows the dot.
    if (dotted.size() < 2)
        return nullptr;
    std::string_view ext = std::string_view(dotted).substr(1);
    // The extension each row proposes wins over the others it also takes.
    for (bool proposedOnly : {true, false})
        for (const FileFormat& f : kFormats) {
            // Rows that cannot be written or are not exports are never chosen.
            if (f.kind == 0 || !f.write)
                continue;
            for (std::string_view e : f.extensions()) {
                if (sameText(e, ext))
                    return &f;
                if (proposedOnly)
                    break;
            }
        }
    return nullptr;
}

const FileFormat& logLayoutForName(std::string_view name)
{
    std::vector<const FileFormat*> layouts = logLayouts();
    for (const FileFormat* f : layouts) {
        std::string_view ext = f->extension();
        // Only the name's last characters are compared, with no dot required: "contest.all" and
        // "contestALL" both give the Windows text layout.
        if (name.size() >= ext.size() && sameText(name.substr(name.size() - ext.size()), ext))
            return *f;
    }
    // Falls back to the first log layout row, the binary one.
    return *layouts.front();
}

std::vector<const FileFormat*> readableFormats()
{
    std::vector<const FileFormat*> rows;
    for (const FileFormat& f : kFormats)
        if (f.read)
            rows.push_back(&f);
    return rows;
}

std::string readableTypeNames(std::string_view separator)
{
    return joinTypeNames(readableFormats(), separator);
}

std::string typeNamesDetectedAs(int detected, std::string_view separator)
{
    std::vector<const FileFormat*> rows;
    for (const FileFormat& f : kFormats)
        if (f.detectedAs == detected)
            rows.push_back(&f);
    return joinTypeNames(rows, separator);
}

std::string openDialogFilter()
{
    // The combined zLog entry, e.g. "*.ZLO;*.ALL;*.TXT", comes first. Then come one entry per
    // inOpenDialog row and the all-files entry, with a final "|" closing the list.
    std::vector<std::string_view> zlog;
    for (const FileFormat* f : logLayouts())
        zlog.push_back(f->extension());
    std::string filter = filterEntry("zLog関連のﾌｧｲﾙ", patternList(zlog));
    for (const FileFormat& f : kFormats)
        if (f.inOpenDialog)
            filter += filterEntry(f);
    return filter + allFilesEntry() + "|";
}

std::string saveAsDialogFilter()
{
    // Save As lists all files first and then each log layout, the reverse of the open filter's
    // order.
    std::string filter = allFilesEntry();
    for (const FileFormat* f : logLayouts())
        filter += filterEntry(*f);
    return filter + "|";
}

std::string exportDialogFilter(const FileFormat& format)
{
    // Only the proposed extension is offered, so the ADIF export shows *.ADI alone.
    return filterEntry(format.typeName, patternList({format.extension()})) + "|";
}

} // namespace hanto
