#pragma once
// One page of the settings sheet "Hanto設定": the values its controls show, read
// from "Hanto.ini" when the page is first shown and written back when the sheet
// is applied. A page never interprets its values: after writing it tells the
// main frame, with SettingsApplied and its name, that its keys are to be re-read.
#include "platform/SettingsSchema.h"

#include <optional>
#include <string>
#include <string_view>

namespace hanto {

class EventSink;
class Settings;

// A value the page refuses: which field, and the message the operator sees.
struct FieldError {
    int field = 0;
    std::string message;   // UTF-8
};

class SettingsPage {
public:
    virtual ~SettingsPage() = default;

    // The page's tab label (UTF-8).
    virtual const char* title() const = 0;
    virtual void load(const Settings& settings) = 0;
    // The first field whose value cannot be written, in the order of the page.
    virtual std::optional<FieldError> validate() const { return std::nullopt; }
    // Writes the page's keys and posts SettingsApplied for the page; called only once
    // validate() found nothing.
    virtual void apply(Settings& settings, EventSink& sink) = 0;
};

// A number typed into an edit field, parsed as the operator sees it: blanks
// around it are allowed, anything else makes it no number.
std::optional<int> parseInteger(std::string_view text);
std::optional<double> parseNumber(std::string_view text);

// The value of an integer field or the refusal "「label」には min から max までの
// 整数を入力してください。"; `label` is the control's text, whose "(&X)" or "&" is left out.
std::optional<FieldError> checkInteger(int field, std::string_view label, std::string_view text,
                                       int min, int max);
// The same with the range the settings schema gives the key.
std::optional<FieldError> checkInteger(int field, std::string_view label, std::string_view text,
                                       IntKey key);
std::optional<FieldError> checkNumber(int field, std::string_view label, std::string_view text,
                                      double min, double max);

// A control's text without its keyboard mnemonic: "ポート(&P)" gives "ポート",
// "&X" gives "X", "&&" stays one "&".
std::string labelWithoutMnemonic(std::string_view label);

// "%.1lf" of the settings file, independent of the C locale.
std::string formatOneDecimal(double value);

} // namespace hanto
