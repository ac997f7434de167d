/*
 * Connects the document to the analysis writer. runAnalysisSettings stores the dialog's choices in
 * the document; analyseLog checks them, asks before sorting, sorts and commits the log, then
 * writes the chosen files beside it and reports. writeAnalysisFiles gathers an AnalysisLog from
 * the document (QSO pointers, header names with the profile as fallback, multiplier names,
 * continent table) and passes it to the writer that builds the files.
 */
#include "document/AnalysisCommand.h"

#include "contest/MultiplierTable.h"
#include "document/CHantoDoc.h"
#include "log/SortOrders.h"

#include <algorithm>

namespace hanto {

namespace {

constexpr const char* kContinentFile = "continent.dat";

// The log's name without its extension; a log without a name writes beside
// the program, as the check list does.
std::filesystem::path stemOf(const CHantoDoc& doc)
{
    // Example: a log named "contest/LOG.ext" gives "contest/LOG", to which the writer appends
    // ".ZAF" and the other extensions.
    if (doc.fileName().empty())
        return doc.paths().programFolder() / "untitled";
    return std::filesystem::path(doc.fileName()).replace_extension();
}

std::vector<AnalysisMultiplier> namesOf(const MultiplierTable& table)
{
    std::vector<AnalysisMultiplier> list;
    list.reserve(table.size());
    for (const auto& entry : table.entries())
        list.push_back({entry->code, entry->name});
    return list;
}

// The dialog's multiplier data file when it can be read, else the contest's
// own table. A bare file name is looked for in the dat folder too.
std::vector<AnalysisMultiplier> multipliersFor(const CHantoDoc& doc)
{
    const std::string& chosen = doc.output.analysisMultiplierFile;
    if (!chosen.empty()) {
        const std::filesystem::path file(chosen);
        // Tries the path as given, then its file name in the dat folder; the first that loads with
        // more than zero entries wins, so an empty table counts as unreadable.
        for (const auto& candidate : {file, doc.paths().dat() / file.filename()}) {
            MultiplierTable table;
            if (table.load(candidate) > 0)
                return namesOf(table);
        }
    }
    return namesOf(doc.tally.multipliers);
}

std::string writtenMessage(const AnalysisWriteResult& result)
{
    if (!result.ok())
        return "ファイル " + result.failed.string() + " を保存できませんでした。\n" + result.error;
    std::string message = "交信データの解析\n\n";
    for (const auto& path : result.written)
        message += "  " + path.string() + "\n";
    return message + "\nを出力しました。";
}

} // namespace

std::vector<AnalysisFile> chosenAnalysisFiles(const std::array<bool, 12>& choices)
{
    std::vector<AnalysisFile> files;
    // Choice i selects kAnalysisFiles[i]; only the first kAnalysisFileCount choices are read, and
    // the later ones are options.
    for (std::size_t i = 0; i < kAnalysisFileCount; ++i)
        if (choices[i])
            files.push_back(kAnalysisFiles[i]);
    return files;
}

AnalysisWriteResult writeAnalysisFiles(const CHantoDoc& doc, std::span<const AnalysisFile> files,
                                       const std::filesystem::path& stem)
{
    // continents lives on this frame and log.continents points at it, so it has to stay alive
    // until the writer below returns.
    ContinentTable continents;
    continents.load(doc.paths().dat() / kContinentFile);
    AnalysisLog log;
    log.qsos.reserve(doc.count());
    // The AnalysisLog holds pointers to the document's QSOs, so the document must not change while
    // the files are written.
    for (const auto& q : doc.qsos())
        log.qsos.push_back(q.get());
    log.contestName = doc.header.contestName.empty() ? doc.profile.contestName
                                                     : doc.header.contestName;
    log.stationCallsign = doc.header.stationCallsign.empty() ? doc.profile.callsign
                                                             : doc.header.stationCallsign;
    log.utc = doc.header.utc;
    log.multipliers = multipliersFor(doc);
    log.continents = &continents;
    return writeAnalysisFiles(log, AnalysisOptions::fromChoices(doc.output.analysisChoices), files,
                              stem);
}

AnalysisWriteResult writeAllAnalysisFiles(const CHantoDoc& doc, const std::filesystem::path& folder)
{
    // Only the file name of the stem is kept, so the files go into folder, not beside the log:
    // ".../LOG" becomes folder/"LOG".
    return writeAnalysisFiles(doc, kAnalysisFiles, folder / stemOf(doc).filename());
}

bool runAnalysisSettings(CHantoDoc& doc)
{
    AnalysisDialog d;
    d.choices = doc.output.analysisChoices;
    d.multiplierFile = doc.output.analysisMultiplierFile;
    // On cancel the document's choices stay as they were.
    if (!doc.host().runDialog(d))
        return false;
    doc.output.analysisChoices = d.choices;
    doc.output.analysisMultiplierFile = d.multiplierFile;
    return true;
}

bool analyseLog(CHantoDoc& doc)
{
    if (!runAnalysisSettings(doc))
        return false;
    Host& host = doc.host();
    if (doc.empty()) {
        host.messageBox("解析すべきデータがありません。");
        return false;
    }
    const auto& choices = doc.output.analysisChoices;
    // Only the first kOutputFiles choices are files; options switched on alone do not count.
    if (std::none_of(choices.begin(), choices.begin() + AnalysisDialog::kOutputFiles,
                     [](bool on) { return on; })) {
        host.messageBox("出力ファイルが選択されていません。");
        return false;
    }
    if (host.messageBox("前処理のためデータをソートします。\nよろしいですか?", Buttons::OkCancel,
                        Icon::Question) != Answer::Ok)
        return false;
    {
        BusyCursor busy(host);
        // The sort reorders the log itself, so the document is marked modified and the new order
        // committed before anything is written.
        sortForDuplicateSearch(doc.qsoListForReorder());
        doc.setModified();
        doc.commit();
    }
    // The views are refreshed after the busy cursor of the sort has ended.
    doc.updateAllViews();
    AnalysisWriteResult result;
    {
        BusyCursor busy(host);
        result = writeAnalysisFiles(doc, chosenAnalysisFiles(choices), stemOf(doc));
    }
    // True is returned even when a file failed, since the log was prepared; the message then
    // carries the error icon.
    host.messageBox(writtenMessage(result), Buttons::Ok, result.ok() ? Icon::None : Icon::Error);
    return true;
}

} // namespace hanto
