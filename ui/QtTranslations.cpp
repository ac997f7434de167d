/*
 * Loads Qt's own translation for the first candidate locale that has a qtbase file, installs it on
 * the application and returns the text before the first underscore of its language.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace hanto::ui {

QString installQtTranslations(QCoreApplication& app, const QLocale& system)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QList<QLocale> candidates;
    // An English or "C" desktop gets Japanese: the program's own texts are.
    if (system.language() != QLocale::English && system.language() != QLocale::C)
        candidates << system;
    candidates << QLocale(QLocale::Japanese, QLocale::Japan);
    // A German desktop tries German and then Japanese, while an English one tries only Japanese. A
    // translator that fails to load is deleted at once.
    for (const QLocale& locale : candidates) {
        auto* translator = new QTranslator(&app);
        if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            app.installTranslator(translator);
            return translator->language().section('_', 0, 0);
        }
        delete translator;
    }
    return {};
}

} // namespace hanto::ui
