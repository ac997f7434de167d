#pragma once
// Qt's own texts (file dialogs, standard buttons, context menus) in the
// language of the program: the system's language when Qt has it, Japanese
// otherwise, so an English or "C" session does not mix English into the
// Japanese windows.
#include <QLocale>
#include <QString>

class QCoreApplication;

namespace hanto::ui {

// Installs the "qtbase" translation for the locale; returns the name of the
// file's language ("ja", "de", ...) or an empty text when none was found.
QString installQtTranslations(QCoreApplication& app, const QLocale& system = QLocale::system());

} // namespace hanto::ui
