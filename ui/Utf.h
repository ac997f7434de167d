#pragma once
// QString at the edge of the core: record data is CP932, UI texts are UTF-8.
#include "text/Cp932.h"

#include <QString>
#include <string>

namespace hanto::ui {

inline QString fromUtf8(const std::string& s) { return QString::fromStdString(s); }
inline std::string toUtf8(const QString& s) { return s.toStdString(); }
inline QString fromCp932(const std::string& s) { return QString::fromStdString(text::fromCp932(s)); }
inline std::string toCp932(const QString& s) { return text::toCp932(s.toStdString()); }

} // namespace hanto::ui
