#include "app/settings/CategoryPage.h"

#include "platform/Events.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

namespace hanto {

const std::array<const char*, 10> CategoryPage::kBandChoices = {
    "マルチ", "1.9MHz", "3.5MHz", "7MHz", "14MHz", "21MHz", "28MHz", "50MHz", "144MHz", "430MHz"};
const std::array<const char*, 3> CategoryPage::kOperatorChoices = {"シングル", "マルチ",
                                                                        "マルチ2波"};
const std::array<const char*, 5> CategoryPage::kModeChoices = {"電信電話", "電信", "電話",
                                                                    "RTTY", "その他"};

void CategoryPage::load(const Settings& settings)
{
    txNumber = std::to_string(readInt(settings, keys::TxNumber));
    sendTemplate = readText(settings, keys::SendTemplate);
    operatorText = readText(settings, keys::CategoryOperator);
    contestName = readText(settings, keys::ContestName);
    modeText = readText(settings, keys::CategoryMode);
    bandText = readText(settings, keys::CategoryBand);
    // Without a stored file the page offers the document's own default, so that
    // confirming the page without choosing a contest keeps the ALL JA table
    // instead of writing an empty name that would leave the next log without one.
    datFile = readText(settings, keys::MultiplierFile, paths_.defaultMultiplierFile().string());
    cfgFile = readText(settings, keys::ContestDefinitionFile);
    nrg.clear();
    cut = 0;
    contests_ = listContestDefinitions(paths_);
}

void CategoryPage::chooseContest(int index)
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

std::optional<FieldError> CategoryPage::validate() const
{
    return checkInteger(kTxNumber, kTxLabel, txNumber, keys::TxNumber);
}

void CategoryPage::apply(Settings& settings, EventSink& sink)
{
    write(settings, keys::TxNumber, *parseInteger(txNumber));
    write(settings, keys::SendTemplate, sendTemplate);
    write(settings, keys::CategoryOperator, operatorText);
    write(settings, keys::ContestName, contestName);
    write(settings, keys::CategoryMode, modeText);
    write(settings, keys::CategoryBand, bandText);
    write(settings, keys::MultiplierFile, datFile);
    write(settings, keys::ContestDefinitionFile, cfgFile);
    sink.post(SettingsApplied{SettingsSheetPage::Category});
}

} // namespace hanto
