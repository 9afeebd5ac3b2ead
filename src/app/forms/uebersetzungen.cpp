/*
 * Installs German translators for Qt's base texts and QScintilla from Qt's translations folder.
 * The translators are children of the application and go with it, and a file that fails to load is
 * deleted at once.
 */
#include "app/forms/uebersetzungen.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kelvo
{

void qtTexteAufDeutsch(QCoreApplication& app)
{
    const QString ordner = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase_de", "qscintilla_de"}) {
        auto* uebersetzer = new QTranslator(&app);
        if (uebersetzer->load(QLatin1String(name), ordner))
            app.installTranslator(uebersetzer);
        else
            delete uebersetzer;
    }
}

} // namespace kelvo
