#pragma once
// Every file format the program reads or writes, one row each. Detection,
// Open / Append / Merge, Save, the export flow and its menu, the file dialogs
// and hanto-convert all take their formats from this table, so a new format is
// one new row (and its reader or writer) and nothing else.
#include "formats/CabrilloHeader.h"
#include "formats/JarlLogWriter.h"
#include "formats/LogReaders.h"
#include "log/CQso.h"
#include "log/LogFormatDetect.h"
#include "log/LogHeader.h"

#include <cstdint>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hanto {

// The numbers of the export kinds, as hanto-convert's --kind takes them.
enum ExportKind : int {
    kExportZlogBinary = 1,
    kExportZlogWinText = 2,
    kExportZlogDosText = 3,
    kExportZlogRelated = 4,   // the open dialogs' zLog group; no file is written as it
    kExportCabrillo = 5,
    kExportSuperCheck = 6,
    kExportHamlogOld = 7,
    kExportHamlog445 = 8,
    kExportHamlog500 = 9,
    kExportLogTaro8 = 10,
    kExportAdif = 11,
    kExportJarl = 12,
};

// What a reader gets besides the file's bytes.
struct ReadInput {
    std::string_view bytes;
    int fileYear = 1970;       // local year of the file's last change (the DOS text holds none)
    bool utcLog = false;       // the zone of the log the QSOs go into
    // Set when the file is opened: the binary layout's header record replaces
    // the log's header values here. Null for append and merge.
    LogHeader* openedHeader = nullptr;
};

// What a writer writes from.
struct ExportInput {
    const std::vector<std::unique_ptr<CQso>>& qsos;
    const LogHeader& header;
    const CabrilloHeader& cabrillo;
    std::string programVersion;
    std::int64_t nowUtc = 0;
    // The summary sheet of the JARL electronic log; null writes an empty one.
    const JarlSummary* jarl = nullptr;
};

using FormatReader = TextLogHeader (*)(const ReadInput& input, const QsoSink& add);
using FormatWriter = std::string (*)(const ExportInput& input);

struct FileFormat {
    const char* name;                               // hanto-convert's list (ASCII)
    std::array<const char*, 2> extensionSlots;      // the first is the one proposed
    // What detection says of a file of this format. Formats that share an
    // answer (the CSV layouts) share the reader of the first of them.
    LogFormat detectedAs;
    FormatReader read;          // null: files of this format cannot be opened
    FormatWriter write;         // null: never written
    int kind;                   // export kind number; 0 when not an export
    const char* kindName;       // hanto-convert's --kind NAME (ASCII); null when not an export
    const char* menuText;       // File, データ書き出し (UTF-8); null when not on the menu
    const char* typeName;       // file-type name in the file dialogs
    bool logLayout = false;     // a Save writes the log in it (the zLog group of Open)
    // Its records carry points and multipliers of their own (the zLog layouts);
    // QSOs read from any other file are scored by the contest's rules.
    bool carriesScore = false;
    bool inOpenDialog = false;  // an entry of its own in the Open / Append / Merge filter
    bool asksCabrilloHeader = false;   // the export runs the Cabrillo dialog first
    // The export runs the JARL summary dialog first; an empty log is written
    // (a summary sheet and an empty log sheet) after a question.
    bool asksJarlSummary = false;

    // Extensions without the leading dot, in upper case.
    std::vector<std::string_view> extensions() const;
    const char* extension() const { return extensionSlots[0]; }
};

// The table, in export menu order.
std::span<const FileFormat> fileFormats();

const FileFormat* formatOfKind(int kind);
// The export named `name` ("jarl", "adif", ...; letter case ignored), or
// numbered by it ("12"): hanto-convert's --kind takes either.
const FileFormat* formatOfKindName(std::string_view name);
// The row whose reader takes a file that detection answered `detected` for;
// null for kFormatUnreadable.
const FileFormat* formatDetectedAs(int detected);
// The export that a file name's extension asks for (case-insensitive); a
// shared extension ("TXT") goes to the first row that proposes it.
const FileFormat* exportFormatForExtension(std::string_view fileName);
// The layout a Save writes a log named `name` in: the log layout whose
// extension the name's last characters are, the first (binary) otherwise.
const FileFormat& logLayoutForName(std::string_view name);

// The rows that can be opened, and their dialog names joined for a message.
std::vector<const FileFormat*> readableFormats();
std::string readableTypeNames(std::string_view separator);
// The dialog names of the rows detection answers `detected` for, each once.
std::string typeNamesDetectedAs(int detected, std::string_view separator);

// File dialog filters ("description (*.EXT)|*.EXT|...", closed by "|").
std::string openDialogFilter();
std::string saveAsDialogFilter();
std::string exportDialogFilter(const FileFormat& format);

} // namespace hanto
