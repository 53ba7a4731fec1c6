/*
 * Loads Qt's own message catalogue for the program's locale and installs it in the application,
 * which owns the translator.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "ApplicationSetUp.h"

bool installRussianQtTranslations(QCoreApplication &application)
{
    QTranslator *translator = new QTranslator(&application);
    if (!translator->load(programLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
        // Deleted at once, or it would stay with the application unused.
        delete translator;
        return false;
    }
    return application.installTranslator(translator);
}
