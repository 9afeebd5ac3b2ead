#pragma once
// Renaming a set of files of one folder in one go: the numbered series, the new paths of the
// typed names and the two-step rename that lets a batch take its own old names.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace kelvo
{

// The start of a numbered series typed as text: its signs and digits read as one integer (no
// such character gives 0; characters that form no number give ersatz), raised to the next
// multiple of 10 (24 -> 30, -15 -> -10).
qint64 startnummer(const QString& text, qint64 ersatz);

// anzahl names praefix + number, stepping by 10 from the typed start: two digits while the
// series stays within 100, three within 1000, four above (with the fallback start 10, 100 or
// 1000 of that width when the text forms no number).
QStringList durchnummerieren(const QString& praefix, const QString& starttext, int anzahl);

// The path a typed name takes in ordner: the extension line gets a "." in front when it has
// none (an empty line stays empty, so a name without extension keeps none), separators count
// as ordinary characters, and the file name is simplified with Pfad_vereinfachen.
QString neuerPfad(const QString& ordner, const QString& name, const QString& endungszeile);

struct Umbenennung {
    QString alt;
    QString neu;
};

// One rename per old name: old path from the kept extension, new path from the typed name
// and the extension line of the same line. Empty with *fehler set when there are fewer new
// names or extension lines than old names; lines beyond that are ignored.
QList<Umbenennung> umbenennungsplan(const QString& ordner, const QStringList& alteNamen,
                                    const QStringList& behalteneEndungen,
                                    const QStringList& neueNamen, const QStringList& endungszeilen,
                                    QString* fehler);

// Renames the files of the plan; an equal path is skipped. Every target is decided first,
// with the overwrite question (freier_Zielname) where a name is taken by a file outside the
// batch, so nothing changes while a question is open. Then the plan (old, temporary and new
// names) is written to "umbenennen-" + process id + ".plan" in programmordner; every file goes
// to a hidden temporary name in its folder, so the names the batch gives up count as free;
// then each takes its new name, never replacing a file. A file that cannot take its new name
// gets its old one back (or, when that was taken in the meantime, the first free name made
// from it). The plan is removed at the end. fortschritt, when given, is called before every
// rename with the renames done and the renames of the whole batch. Returns the failures, one
// line each: old + " nicht umbenannt nach " + new.
QString
umbenennenInZweiSchritten(const QList<Umbenennung>& plan, const QString& programmordner,
                          const std::function<void(int getan, int gesamt)>& fortschritt = {});

// At start: the plans of batches whose instance ended before they were done. A batch killed
// before all its files were hidden is rolled back, one killed later is completed, so each file
// ends under its old or its new name (under the first free name made from one of them when
// both were taken meanwhile). A plan whose folder cannot be reached (a drive not mounted) is
// kept for the next start. Returns the message for the user, empty when nothing was done.
QString unterbrocheneUmbenennungenAbschliessen(const QString& programmordner);

} // namespace kelvo
