#pragma once
// Building the text exports: the layouts are C format strings, so lines are
// formatted with printf rules into a growing byte string; text files end their
// lines with CR LF.
#include <string>
#include <string_view>

namespace hanto::formats {

// Appends printf-formatted text to `out`.
void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
std::string cformat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Pads `line` with blanks up to `column` characters; a longer line is left alone.
void padTo(std::string& line, std::size_t column);

// A value may hold control characters (a line feed in a memo read from a
// binary or ADIF log, or in a header typed into a dialog); written as they
// stand they would start lines of their own, which in a Cabrillo file reads as
// forged QSOs. Each one becomes a blank so a line stays one line.
std::string oneLine(std::string_view text);
// The same in place, from byte `from` on.
void blankControls(std::string& text, std::size_t from = 0);
// Appends a printf-formatted line with its control characters blanked, then a
// line feed.
void appendLinef(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Every LF becomes CR LF, as a file written in text mode gets it.
std::string toCrLf(std::string_view text);

} // namespace hanto::formats
