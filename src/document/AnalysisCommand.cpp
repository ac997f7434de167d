#include "document/AnalysisCommand.h"

#include "document/CHantoDoc.h"
#include "log/SortOrders.h"

#include <algorithm>

namespace hanto {

bool runAnalysisSettings(CHantoDoc& doc)
{
    AnalysisDialog d;
    d.choices = doc.output.analysisChoices;
    d.multiplierFile = doc.output.analysisMultiplierFile;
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
        sortForDuplicateSearch(doc.qsoListForReorder());
        doc.setModified();
    }
    doc.updateAllViews();
    return true;
}

} // namespace hanto
