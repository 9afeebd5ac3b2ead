/*
 * Checks that after kelvo::qtTexteAufDeutsch Qt's own widgets speak German: the cancel button of a
 * button box, the standard context menu of a line edit, a label in Qt's widget file dialog and,
 * when its catalogue is installed, QScintilla's editor menu. The test skips itself when Qt's
 * German base catalogue is missing from Qt's translations folder, so such a machine reports a skip
 * and not a failure.
 */
#include "app/forms/uebersetzungen.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// The entries of a menu without their accelerator marks and shortcuts, joined by "|".
std::string eintraege(QMenu* menue)
{
    // Separators carry no text and are left out; each '&' is removed and the text is cut at the
    // first tab, so "E&infügen\tCtrl+V" becomes "Einfügen".
    QStringList texte;
    for (QAction* a : menue->actions())
        if (!a->isSeparator())
            texte << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    return texte.join(QLatin1Char('|')).toStdString();
}

bool uebersetzungDa(const char* name)
{
    // Only Qt's installed translations folder is looked at: "qtbase_de" is found as
    // <TranslationsPath>/qtbase_de.qm.
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QLatin1Char('/') +
                             QLatin1String(name) + QLatin1String(".qm"));
}

TEST(QtTexte, SprechenDeutsch)
{
    if (!uebersetzungDa("qtbase_de"))
        GTEST_SKIP() << "qtbase_de.qm is not installed (Debian: qt6-translations-l10n)";
    // A new button box on each call, so its text comes from the translators installed at the
    // moment of the call.
    const auto abbrechen = [] {
        return QDialogButtonBox(QDialogButtonBox::Cancel)
            .button(QDialogButtonBox::Cancel)
            ->text()
            .toStdString();
    };
    // Without the translations Qt says "Cancel"; a repeated run finds them installed already.
    kelvo::qtTexteAufDeutsch(*qApp);
    EXPECT_EQ(abbrechen(), "Abbrechen");

    QLineEdit feld;
    const std::unique_ptr<QMenu> feldmenue(feld.createStandardContextMenu());
    EXPECT_EQ(eintraege(feldmenue.get()),
              "Rückgängig|Wiederherstellen|Ausschneiden|Kopieren|Einfügen|Löschen|Alles auswählen");

    // Qt's own file dialog, as the program shows it where the desktop offers none.
    QFileDialog dialog;
    // Forces Qt's widget-based dialog, whose label is then found below by its object name.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* suchenIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_NE(suchenIn, nullptr);
    EXPECT_EQ(suchenIn->text().toStdString(), "Suchen in:");

    // QScintilla's catalogue is a separate file; without it the editor menu is not checked at all.
    // The expected menu differs from the line edit's only in "Alle auswählen".
    if (uebersetzungDa("qscintilla_de")) {
        QsciScintilla editor;
        const std::unique_ptr<QMenu> editormenue(editor.createStandardContextMenu());
        EXPECT_EQ(eintraege(editormenue.get()),
                  "Rückgängig|Wiederherstellen|Ausschneiden|Kopieren|Einfügen|Löschen|Alle "
                  "auswählen");
    }
}

} // namespace
