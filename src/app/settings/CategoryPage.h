#pragma once
// The settings page "カテゴリー": the contest chosen from the definition files of
// the data folder, and the category texts. A choice is not kept as a parsed
// definition: its values become plain "Category" settings.
#include "platform/AppPaths.h"
#include "app/settings/SettingsPage.h"
#include "contest/ContestDefinition.h"

#include <array>
#include <vector>

namespace hanto {

class CategoryPage : public SettingsPage {
public:
    // Control ids of the page.
    enum Field {
        kContestCombo = 1101,
        kTxNumber = 1104,
        kContestNumber = 1105,
        kOperatorCombo = 1042,
        kModeCombo = 1043,
        kBandCombo = 1102,
    };

    static constexpr const char* kContestLabel = "コンテスト(&C)";
    static constexpr const char* kTxLabel = "TX#(&T)";
    static constexpr const char* kContestNumberLabel = "コンテストナンバー(&N)";
    static constexpr const char* kOperatorLabel = "オペレータ(&O)";
    static constexpr const char* kModeLabel = "モード(&M)";
    static constexpr const char* kBandLabel = "バンド(&B)";
    // Shown but disabled.
    static constexpr const char* kBothModesLabel = "電信・電話それぞれの交信が有効";
    static constexpr const char* kBrowseLabel = "参照(&R)...";

    // Fixed choices of the category combos (UTF-8); any text may be typed too.
    static const std::array<const char*, 10> kBandChoices;
    static const std::array<const char*, 3> kOperatorChoices;
    static const std::array<const char*, 5> kModeChoices;

    explicit CategoryPage(AppPaths paths) : paths_(std::move(paths)) {}

    // Texts as stored (CP932).
    std::string contestName;     // "Test", the combo's text
    std::string txNumber;        // "Tx", the edit's text, 0..255
    std::string sendTemplate;    // "Send", the contest number
    std::string operatorText;    // "Op"
    std::string modeText;        // "Mode"
    std::string bandText;        // "Band"
    std::string datFile;         // "DatFile", not shown
    std::string cfgFile;         // "CfgFile", the chosen definition file, not shown
    std::string nrg;             // held from the last definition, no effect
    int cut = 0;

    // The contests offered, in the order the file system listed the files.
    const std::vector<ContestChoice>& contests() const { return contests_; }
    // The operator picked contest `index`: its name becomes the contest name and
    // its definition file sets the contest number and the multiplier file. A file
    // that cannot be read changes nothing else.
    void chooseContest(int index);

    const char* title() const override { return "カテゴリー"; }
    void load(const Settings& settings) override;
    std::optional<FieldError> validate() const override;
    void apply(Settings& settings, EventSink& sink) override;

private:
    AppPaths paths_;
    std::vector<ContestChoice> contests_;
};

} // namespace hanto
