#pragma once
// What the bin manager does with the files in the bin: list them, pictures apart, and delete
// or restore a choice of them. The window only shows the lists and passes on the selection.

#include <QList>
#include <QString>

namespace kelvo
{

struct Papierkorbeintrag {
    // The shown name: the former full path with the hour of deletion, or the bare name the
    // picture windows store.
    QString gezeigt;
    // The file in the bin. Kept instead of re-encoding the shown name, which misses names
    // that hold a colon (the picture windows' form keeps it as it is).
    QString datei;
    bool bild = false;
};

struct Papierkorbinhalt {
    QList<Papierkorbeintrag> bilder;
    QList<Papierkorbeintrag> texte;
};

// The files of the bin, pictures apart, by their stored names (a missing bin is empty).
// Names are skipped as in the folder lists: no ".ht" in them and a folder or a leading dot.
Papierkorbinhalt papierkorbAuflisten();

// Where a shown name is restored to: a full path is restored to itself; a bare name from
// the picture windows, which no longer holds its folder, goes into ordner. A name with "."
// or ".." among its parts could lead anywhere: its file name alone goes into ordner (empty
// when even that is "." or "..", which is not restored).
QString wiederherstellungsziel(const QString& gezeigt, const QString& ordner);

// Deletes the entries from the bin, one tone each; a failure is reported and the next entry
// follows.
void papierkorbEintraegeLoeschen(const QList<Papierkorbeintrag>& eintraege);

// Restores the entries by renaming them out of the bin, one tone each. Pictures, and bare
// names going into ordner, are first shown with their target. No folder is created and no
// file replaced: such a restore is reported and the file stays in the bin.
void papierkorbEintraegeWiederherstellen(const QList<Papierkorbeintrag>& eintraege,
                                         const QString& ordner);

// An entry is selected by a search exactly when the text occurs in it (case matters); an
// empty text selects nothing.
bool papierkorbTreffer(const QString& gezeigt, const QString& suchtext);

} // namespace kelvo
