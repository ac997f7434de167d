// Qt's own buttons and file dialogs speak Japanese in the program.
#include "QtTranslations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QFileInfo>
#include <QTranslator>

#include <gtest/gtest.h>

using hanto::ui::installQtTranslations;

// For English, C and Japanese sessions alike, Japanese Qt texts are installed and "ja" is
// returned.
TEST(QtTranslations, EnglishAndCSessionsGetJapaneseQtTexts)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The test skips rather than fails where the system has no Japanese Qt catalogue.
    if (!QFileInfo::exists(folder + "/qtbase_ja.qm"))
        GTEST_SKIP() << "qtbase_ja.qm is missing (Debian: qt6-translations-l10n)";
    for (const QLocale& session : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c(),
                                   QLocale(QLocale::Japanese, QLocale::Japan)}) {
        EXPECT_EQ(installQtTranslations(*qApp, session), "ja");
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("キャンセル"));
        // The installed translators are children of the application; removing and deleting them
        // leaves the next round, and the check after the loop, with Qt's English texts.
        for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

TEST(QtTranslations, AnotherLanguageWithATranslationKeepsIt)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(folder + "/qtbase_de.qm"))
        GTEST_SKIP() << "qtbase_de.qm is missing (Debian: qt6-translations-l10n)";
    // A German session with a German catalogue keeps German, not Japanese.
    EXPECT_EQ(installQtTranslations(*qApp, QLocale(QLocale::German, QLocale::Germany)), "de");
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}
