// The folder tree's context menu, acting on the current folder, and the rename window of the
// two lists.

#include "app/forms/form1.h"
#include "app/forms/formulare.h"
#include "core/dateisystem.h"
#include "core/dialoge.h"
#include "core/hilfen.h"
#include "core/ordner.h"
#include "core/ordnerbefehle.h"
#include "core/programm.h"
#include "editor/forms/tform2html.h"
#include "files/forms/tform3auffestplatte.h"
#include "files/forms/tform4umbenennen.h"
#include "files/forms/tform9suchen.h"
#include "platform/plattform.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace
{

// Removes one trailing "/" unless the string is a single character, so "C:/Bilder/" becomes
// "C:/Bilder" while "/" stays "/".
QString ohneTrenner(const QString& ordner)
{
    return ordner.size() > 1 && ordner.endsWith(QLatin1Char('/')) ? ordner.chopped(1) : ordner;
}

// Keeps everything up to and including the last "/" of the path once its trailing separator is
// gone. For example, "C:/Bilder/2020/" becomes "C:/Bilder/2020", then "C:/Bilder/".
QString elternVon(const QString& ordner)
{
    const QString f = ohneTrenner(ordner);
    return f.left(std::max<qsizetype>(f.lastIndexOf(QLatin1Char('/')), 0) + 1);
}

} // namespace

// Each entry is looked up by its object name through menuEintrag, enabled, and tied to its
// handler. A name that matches no entry trips the assertion.
void TForm1::ordnerbefehleVerbinden()
{
    // The handler is a member-function pointer, so every listed slot must take no arguments.
    const auto verbinden = [this](const char* name, void (TForm1::*handler)()) {
        QAction* a = menuEintrag(QLatin1String(name));
        Q_ASSERT(a);
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, handler);
    };
    verbinden("MI1_neuer_ordner", &TForm1::MI1_neuer_ordnerClick);
    verbinden("MI1_leeerenordnerloeschen", &TForm1::MI1_leeerenordnerloeschenClick);
    verbinden("MI1_umbennen", &TForm1::MI1_umbennenClick);
    verbinden("MI1_anzahl", &TForm1::MI1_anzahlClick);
    verbinden("MI1_suchen", &TForm1::MI1_suchenClick);
    verbinden("MI1_aufFestplatte", &TForm1::MI1_aufFestplatteClick);
    verbinden("MI_seite_pruefen", &TForm1::MI_seite_pruefenClick);
    verbinden("MI_groesse", &TForm1::MI_groesseClick);
    verbinden("MI1_ae_etc", &TForm1::MI1_ae_etcClick);
    verbinden("MI_schreibschutzweg", &TForm1::MI_schreibschutzwegClick);
    verbinden("MI_jahreszahlen", &TForm1::MI_jahreszahlenClick);
    verbinden("MI2_Bildumbenennen", &TForm1::MI2_BildumbenennenClick);
    verbinden("MI3_textumbenennen", &TForm1::MI3_textumbenennenClick);
}

// The name is checked in this order: name rules first, then an existing folder, then creating it.
// Whatever the outcome after the input, the tree is shown again. Cancelling the input returns
// before anything is touched.
void TForm1::MI1_neuer_ordnerClick()
{
    QString name = QStringLiteral("xyz");
    if (!Eingabe(name,
                 QStringLiteral("Ein Unterordner wird erstellt.\r\nGeben Sie einen Namen ein!")))
        return;
    const QString ordner = aktueller_Ordner();
    const QString falsch = kelvo::ordnernameFehler(name);
    // The name is appended directly, so aktueller_Ordner is expected to end with a separator.
    const QString p = ordner + name;
    if (!falsch.isEmpty())
        Fehler(falsch);
    else if (QFileInfo(p).isDir())
        Fehler(QStringLiteral("Ordner mit diesem Namen existiert schon."));
    else if (!QDir().mkdir(p))
        Fehler(QStringLiteral("Kann den Ordner \"") + p + QStringLiteral("\" nicht erstellen."));
    // The tree stays on the current folder, which now shows the new subfolder.
    Ordner_zeigen(ordner);
}

// rmdir fails on a folder that still holds entries, which is what limits this command to empty
// folders. A drive is refused before rmdir is tried. On success the tree moves to the parent
// folder; on failure it stays on the folder.
void TForm1::MI1_leeerenordnerloeschenClick()
{
    const QString ordner = aktueller_Ordner();
    if (kelvo::istLaufwerk(ordner) || !QDir().rmdir(ohneTrenner(ordner))) {
        Fehler(QStringLiteral("Ordner nicht gelöscht."));
        Ordner_zeigen(ordner);
        return;
    }
    Ordner_zeigen(elternVon(ordner));
}

// The path is split into the parent with its trailing "/" and the last name. For example,
// "C:/A/B/" gives eltern "C:/A/" and alt "B". The typed name is simplified and confirmed before
// namenAendern is called.
void TForm1::MI1_umbennenClick()
{
    const QString f = ohneTrenner(aktueller_Ordner());
    const QString eltern = elternVon(f);
    const QString alt = f.mid(eltern.size());
    if (kelvo::istLaufwerk(f)) {
        Fehler(QStringLiteral("Das Laufwerk kann nicht umbenannt werden."));
        return;
    }
    QString s = alt;
    if (!Eingabe(s, QStringLiteral("Ordner wird umbenannt.\r\nÄndern Sie den Namen")))
        return;
    if (s.trimmed().isEmpty()) {
        Fehler(
            QStringLiteral("Ordner nicht umbenannt\rBitte geben Sie mindestens ein Zeichen ein!"));
        return;
    }
    s = Name_vereinfachen(s);
    if (!Frage(QStringLiteral("Soll der Ordner nun wirklich so umbenannt werden?"), s))
        return;
    const QString neu = eltern + s;
    // On failure the parent folder is opened in the system's file manager, and the tree stays on
    // the old path.
    if (!kelvo::namenAendern(f, neu)) {
        Fehler(QStringLiteral("Nicht umbenannt. Bitte im Windowsexplorer versuchen."));
        kelvo::plattform().dokumentOeffnen(QUrl::fromLocalFile(eltern).toString());
        Ordner_zeigen(f);
        return;
    }
    Ordner_zeigen(neu);
}

void TForm1::MI1_anzahlClick()
{
    Info(QStringLiteral("Anzahl der Bilder: ") + QString::number(ListBox_Bild->anzahl()) +
         QStringLiteral("\r") + QStringLiteral("Anzahl der restlichen Dateien ") +
         QString::number(ListBox_Text->anzahl()));
}

void TForm1::MI_groesseClick()
{
    const QString ordner = aktueller_Ordner();
    // This runs before the report starts, whether or not the report can begin.
    fenstereintragFreigeben(false);
    // A text that should have been saved and was not stays as it is, under its own name.
    if (!Form2HTML->Bericht_beginnen(QStringLiteral("Speicherverbrauch")))
        return;
    Form2HTML->Bericht_setzen(kelvo::unterordnerGroessen(ordner));
}

void TForm1::MI1_ae_etcClick()
{
    const QString ordner = aktueller_Ordner();
    // Simplifying may rename entries, so the folder is shown again afterwards.
    Ordner_vereinfachen(ordner);
    Ordner_zeigen(ordner);
}

void TForm1::MI_schreibschutzwegClick()
{
    kelvo::schreibschutzEntfernen(aktueller_Ordner());
}

void TForm1::MI_jahreszahlenClick()
{
    const QString ordner = aktueller_Ordner();
    const QString fehler = kelvo::jahreszahlenVoranstellen(ordner);
    if (!fehler.isEmpty())
        Fehler(fehler);
    else
        Info(QStringLiteral("Fertig"));
    Ordner_zeigen(ordner);
}

// The selected names of the picture list or the other list go to the rename dialog, which runs
// modally. The folder is then read in again so the lists show the new names.
void TForm1::umbenennen(bool bilder)
{
    Form4umbenennen->Fuellen(aktueller_Ordner(), liste(bilder)->ausgewaehlteDateinamen());
    Form4umbenennen->exec();
    Ordner_einlesen(aktueller_Ordner());
}

void TForm1::MI2_BildumbenennenClick()
{
    umbenennen(true);
}

void TForm1::MI3_textumbenennenClick()
{
    umbenennen(false);
}

void TForm1::MI1_suchenClick()
{
    // The abort flag is reset before each search so that a previous cancel does not end this one.
    Form9suchen->Suche_Abbruch = false;
    const QList<QRect> schirme = kelvo::plattform().bildschirme();
    // Only with the second-monitor mode on and at least two screens is the window moved and its
    // panel tinted light cyan. Otherwise it keeps its place and colour.
    if (Zweitmonitor_Modus && schirme.size() > 1) {
        Form9suchen->move(schirme[1].width(), Form9suchen->y());
        QPalette farben = Form9suchen->Panel1->palette();
        farben.setColor(QPalette::Window, QColor(0xAA, 0xFF, 0xFF));
        Form9suchen->Panel1->setPalette(farben);
    }
    Form9suchen->exec();
}

void TForm1::MI1_aufFestplatteClick()
{
    Form3auffestplatte->Fuellen(TForm3auffestplatte::Laufwerke(), aktueller_Ordner());
    Form3auffestplatte->exec();
}

void TForm1::MI_seite_pruefenClick()
{
    Form3seitenpruefung->pruefen(aktueller_Ordner());
}
