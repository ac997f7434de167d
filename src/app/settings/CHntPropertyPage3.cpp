#include "app/settings/CHntPropertyPage3.h"

#include "platform/Messages.h"
#include "platform/Settings.h"
#include "text/Cp932.h"

namespace hanto {

const std::array<const char*, 10> CHntPropertyPage3::kBandChoices = {
    "マルチ", "1.9MHz", "3.5MHz", "7MHz", "14MHz", "21MHz", "28MHz", "50MHz", "144MHz", "430MHz"};
const std::array<const char*, 3> CHntPropertyPage3::kOperatorChoices = {"シングル", "マルチ",
                                                                        "マルチ2波"};
const std::array<const char*, 5> CHntPropertyPage3::kModeChoices = {"電信電話", "電信", "電話",
                                                                    "RTTY", "その他"};

void CHntPropertyPage3::load(const Settings& settings)
{
    txNumber = std::to_string(settings.getInt("Profile", "Tx", 1));
    sendTemplate = settings.getString("Category", "Send", "$V$P");
    operatorText = settings.getString("Category", "Op", "");
    contestName = settings.getString("Category", "Test", text::toCp932("ALLJAコンテスト"));
    modeText = settings.getString("Category", "Mode", "");
    bandText = settings.getString("Category", "Band", "");
    // Without a stored file the page offers the document's own default, so that
    // confirming the page without choosing a contest keeps the ALL JA table
    // instead of writing an empty name that would leave the next log without one.
    datFile = settings.getString("Category", "DatFile", (paths_.dat() / "aja.dat").string());
    cfgFile = settings.getString("Category", "CfgFile", "");
    nrg.clear();
    cut = 0;
    contests_ = listContestDefinitions(paths_);
}

void CHntPropertyPage3::chooseContest(int index)
{
    if (index < 0 || index >= static_cast<int>(contests_.size()))
        return;
    const ContestChoice& choice = contests_[static_cast<std::size_t>(index)];
    contestName = choice.name;
    ContestDefinitionValues values{sendTemplate, datFile, nrg, cut};
    if (!applyContestDefinition(choice.file, paths_, values))
        return;
    sendTemplate = values.sendTemplate;
    datFile = values.datFile;
    // Recorded so that the contest's rules can be built again at the next start.
    cfgFile = choice.file.string();
    nrg = values.nrg;
    cut = values.cut;
}

std::optional<FieldError> CHntPropertyPage3::validate() const
{
    return checkInteger(kTxNumber, kTxLabel, txNumber, 0, 255);
}

void CHntPropertyPage3::apply(Settings& settings, MessageSink& sink)
{
    settings.setInt("Profile", "Tx", *parseInteger(txNumber));
    settings.setString("Category", "Send", sendTemplate);
    settings.setString("Category", "Op", operatorText);
    settings.setString("Category", "Test", contestName);
    settings.setString("Category", "Mode", modeText);
    settings.setString("Category", "Band", bandText);
    settings.setString("Category", "DatFile", datFile);
    settings.setString("Category", "CfgFile", cfgFile);
    sink.postMessage(UM_SETTINGS_CHANGED, 6, 0);
}

} // namespace hanto
