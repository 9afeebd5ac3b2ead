#pragma once
// Saving a document without ever losing the version on disk.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

namespace kelvo
{

// Writes inhalt to pfad:
// 1. into a temporary file in pfad's folder, checked complete on disk (a full disk or a
//    failed write stops here, and pfad is untouched);
// 2. if a file exists at pfad, its old version goes into the recycle bin under
//    Papierkorb_Name(pfad, true), but only if no bin file of that name exists yet (so the
//    first version of each hour is kept): as a hard link where the bin is on the same file
//    system, else as a complete copy keeping its modification time. If that fails, nothing is
//    saved, so the old version is never lost;
// 3. the temporary file is renamed over pfad (a symbolic link at pfad is followed, so the link
//    stays and its target is replaced). The new file keeps the old one's permissions.
// On failure false is returned, fehler holds a German reason, and the file at pfad is the old
// one; the window then keeps the text modified and shows the error.
bool dokumentSicherSchreiben(const QString& pfad, const QByteArray& inhalt,
                             QString* fehler = nullptr);
// The same with the content made while it is written: erzeugen hands the pieces one after
// the other to the function it gets (which returns false once a write failed) and returns
// false when it stopped early; nothing is replaced then.
using Inhaltserzeuger = std::function<bool(const std::function<bool(QByteArrayView)>& schreiben)>;
bool dokumentSicherSchreiben(const QString& pfad, const Inhaltserzeuger& erzeugen,
                             QString* fehler = nullptr);

} // namespace kelvo
