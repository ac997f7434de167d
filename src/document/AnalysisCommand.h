#pragma once
// "交信データの解析": the analysis settings dialog and the preparation of the
// log. Texts are UTF-8 as shown.
#include "document/AnalysisFiles.h"
#include "platform/Host.h"

#include <array>
#include <filesystem>
#include <string>

namespace hanto {

class CHantoDoc;

struct AnalysisDialog : Dialog {
    static constexpr int kOutputFiles = 8;
    // The twelve choices in dialog order: the eight output files, then the options.
    static constexpr std::array<const char*, 12> kChoiceTexts = {
        "ZA&Fファイル [結果表, 時間・バンドごとの交信局数、マルチ獲得状況]",
        "ZA&Aファイル [バンド別、時間・JAエリアごとの交信局数]",
        "ZA&Gファイル [バンド別、時間ごとの交信局数の簡易グラフ]",
        "ZA&Mファイル [バンド別、時間ごとの取得マルチプライヤー]",
        "ZA&Qファイル [バンド・時間ごとの横形タイムチャート]",
        "ZA&Dファイル [バンド別の獲得マルチ、マルチマップ]",
        "ZC&Nファイル [大陸・バンドごとの交信局数]",
        "ZO&Pファイル [オペレータごとの交信局数、取得マルチ]",
        "総得点を&2倍に",
        "交信局数\"&0\"の時間帯を出力に含める",
        "累計を出力する(&S)",
        "&CWの内数を出力する",
    };
    static constexpr const char* kMultiplierFileLabel = "マルチデータファイル (*.DA&T)";
    // Filter of the browse button's file dialog.
    static constexpr const char* kMultiplierFileFilter = "マルチデータファイル (*.DAT)|*.DAT||";

    std::array<bool, 12> choices{};
    std::string multiplierFile;   // UTF-8 path
    const char* dialogName() const override { return "AnalysisDialog"; }
};

// Tools, settings, "交信データ解析(&Z)...": the dialog alone; OK stores the
// choices in the document. False on cancel.
bool runAnalysisSettings(CHantoDoc& doc);

// Tools, list output, "交信データの解析(&Z)...": the dialog, the checks
// ("解析すべきデータがありません。", "出力ファイルが選択されていません。"), the
// question before sorting the log into time order, then the chosen files
// beside the log ("LOG.ZAF" ...; "untitled.ZAF" in the program folder for a
// log without a name) and a message that lists them or says which one could
// not be written. True when the log was prepared.
bool analyseLog(CHantoDoc& doc);

// The analysis files the document's choices ask for, in dialog order.
std::vector<AnalysisFile> chosenAnalysisFiles(const std::array<bool, 12>& choices);

// Writes `files` for the document's log as `stem` + ".ZAF" ..., with the
// document's analysis options and multiplier data file (the contest's own
// multiplier table when that file names nothing readable) and the continent
// table "continent.dat" of the program's dat folder. Reads the log, never
// reorders it.
AnalysisWriteResult writeAnalysisFiles(const CHantoDoc& doc, std::span<const AnalysisFile> files,
                                       const std::filesystem::path& stem);

// All eight files into `folder`, named after the log (for a script after the
// contest: hanto-convert LOG OUTDIR --analysis).
AnalysisWriteResult writeAllAnalysisFiles(const CHantoDoc& doc,
                                          const std::filesystem::path& folder);

} // namespace hanto
