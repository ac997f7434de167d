#pragma once
// Contest definition files ("dat/*.cfg") and the sent-number template.
#include "platform/AppPaths.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hanto {

// A contest offered on the category page: the name from its "#" line and its file.
struct ContestChoice {
    std::string name;              // CP932, verbatim after the "#"
    std::filesystem::path file;
};

// The definition files of the data folder that have a name line, in the order
// the file system returns them.
std::vector<ContestChoice> listContestDefinitions(const AppPaths& paths);
// The name of one definition file; nothing when it cannot be read or has no
// name line.
std::optional<std::string> contestNameOf(const std::filesystem::path& file);

// Values a definition file sets on the category page.
struct ContestDefinitionValues {
    std::string sendTemplate;      // "Send"
    std::string datFile;           // "DatFile", a full path
    std::string nrg;               // held, no effect
    int cut = 0;                   // held, no effect
};

// Applies the lines of a definition file to `values` (later lines override
// earlier ones). False, and `values` untouched, when the file cannot be read.
bool applyContestDefinition(const std::filesystem::path& file, const AppPaths& paths,
                            ContestDefinitionValues& values);
void applyContestDefinitionText(std::string_view text, const AppPaths& paths,
                                ContestDefinitionValues& values);

// Every line of a definition text as its key (word 1) and value (word 2 cut
// before its first ";"), in file order; lines without words are skipped.
using DefinitionEntryVisitor = std::function<void(std::string_view key, std::string_view value)>;
void forEachDefinitionEntry(std::string_view text, const DefinitionEntryVisitor& visit);
// The same, with the words of the line after the value (a quoted description:
// `category CAM "電信 全バンド 100W"`); a value cut at ";" has none.
using DefinitionWordsVisitor = std::function<void(std::string_view key, std::string_view value,
                                                  const std::vector<std::string>& more)>;
void forEachDefinitionEntryWithWords(std::string_view text, const DefinitionWordsVisitor& visit);
// Keys are compared without regard to letter case.
bool definitionKeyIs(std::string_view key, std::string_view name);

// The data file a setting names: the path itself when it exists, else the file
// of that name in the data folder (a path written on another system, with "\"
// separators or another program folder, still finds the shipped file).
std::filesystem::path resolveDataFile(std::string_view setting, const AppPaths& paths);

// A template ending in "$P": received numbers carry a power letter.
bool isPowerContest(std::string_view sendTemplate);

// The sent number: every "$V" replaced by the prefecture code, every "$Q" by the
// city code, every "$P" removed.
std::string makeSentNumber(std::string_view sendTemplate, std::string_view prov,
                           std::string_view city);

// Replaces every occurrence of `from` in `text` by `to`.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

} // namespace hanto
