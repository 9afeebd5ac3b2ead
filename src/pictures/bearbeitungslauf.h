#pragma once
// One run of the picture editor program "kelvox" on a picture. The picture goes in as
// "tmp1.png" in the program's own folder, an old "tmp2.png" there is removed first, and the
// program is started with one argument per switch, without a shell. It ends by itself; only
// when it ended with status 0 and "tmp2.png" then loads is that picture the result.
//
// The run never waits inside an event loop of its own: the caller learns the end through
// beendet() and keeps its windows disabled meanwhile.

#include <QImage>
#include <QObject>
#include <QStringList>

class QProcess;

namespace kelvo
{

class Bearbeitungslauf : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~Bearbeitungslauf() override;

    // Writes bild, clears the old result and starts the program. False, with nothing started,
    // when a run is still on, the input cannot be written or the old result not removed;
    // a program that then fails to start ends the run with beendet() as well.
    bool starten(const QImage& bild, const QStringList& argumente);
    bool laeuft() const { return m_prozess != nullptr; }

signals:
    // The edited picture, or a null picture when the run gave none.
    void beendet(const QImage& ergebnis);

private:
    void ende(bool ok);

    QProcess* m_prozess = nullptr;
    QString m_ausgabe;
};

} // namespace kelvo
