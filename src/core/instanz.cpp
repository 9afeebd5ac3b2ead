/*
 * Decides an instance's role from the text of the marker and holds two start-up rules: the
 * explorer width clamped from its setting, and whether a remembered folder lies on removable or
 * network storage and is forgotten.
 */
#include "core/instanz.h"

#include "core/dateiklassen.h"
#include "core/hilfen.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace kelvo
{

Instanzentscheidung rolleAusMarke(const QString& markentext)
{
    const QString s = markentext.trimmed();
    Instanzentscheidung e;
    const bool istDatei = !s.isEmpty() && QFileInfo(s).isFile();
    if (istDatei || s == NurTextfenster) {
        // An existing picture returns e unchanged, so it keeps its default role Erste.
        if (ist_Bilddatei(s))
            return e;
        e.rolle = Instanzrolle::Neben;
        if (s != NurTextfenster)
            e.datei = s;
        return e;
    }
    e.rolle = Instanzrolle::Weitere;
    return e;
}

int explorerBreite(const QString& einstellung)
{
    if (einstellung.isEmpty())
        return 300;
    int w = 0;
    // A damaged value ("1-2") must not stop the rest of the start-up layout.
    try {
        w = Zahl_aus_Text(einstellung);
    } catch (const Zahlfehler&) {
        w = 0;
    }
    // Worked: a value read as 150 becomes 300, 600 becomes 450 and 320 stays; an unreadable value
    // falls to 0 and so to 300.
    if (w < 200)
        w = 300;
    if (w > 450)
        w = 450;
    return w;
}

bool ordnerVergessen(const QString& ordner)
{
    // An empty path or a lone "/" is never forgotten.
    if (ordner.size() <= 1)
        return false;
    // The usual mount roots for removable media are decided by prefix alone, without touching the
    // device.
    for (const char* wurzel : {"/media/", "/run/media/", "/mnt/"}) {
        if (ordner.startsWith(QLatin1String(wurzel)))
            return true;
    }
    // A missing folder is kept, since QStorageInfo needs an existing path to report its file
    // system.
    if (!QFileInfo::exists(ordner))
        return false;
    const QByteArray typ = QStorageInfo(ordner).fileSystemType();
    static const QByteArrayList netz = {"nfs",   "nfs4",        "cifs",      "smb3", "smbfs",
                                        "sshfs", "fuse.sshfs",  "9p",        "afs",  "ncpfs",
                                        "davfs", "fuse.davfs2", "glusterfs", "ceph"};
    return netz.contains(typ);
}

} // namespace kelvo
