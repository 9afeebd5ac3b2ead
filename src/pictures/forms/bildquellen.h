#pragma once
// Pictures that exist in no file yet and go straight to the crop tool: the DIN A4 page
// composed in the picture editor program, the picture on the clipboard, and a shot of the
// whole screen.

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

class QWidget;

// A white DIN A4 page (764 x 1090) goes to the picture editor program; the page it composes
// is saved as "dina4.BMP" (a free name) in the current picture's folder and opened in the
// crop tool.
void Seite_zeigen();
// The clipboard's picture in the crop tool; an empty clipboard or one holding text is
// reported.
void Bild_aus_Zwischenablage();
// A shot of the whole screen in the crop tool, one second after the call or, with
// zehnSekunden, eleven. The program's windows are hidden meanwhile.
void Bildschirmfoto(bool zehnSekunden);

namespace kelvo
{

// The folder new pictures go to: the current picture's, or the current folder when there is
// no current picture. With a trailing separator.
QString ordnerDesAktuellenBildes();
// name in ordner, or the first of name + "a", + "aa" … before the extension that nothing
// holds yet.
QString freierName(const QString& ordner, const QString& name);

// The error text for a clipboard holding text.
QString zwischenablageText(const QString& text);

// A screen shot on its way: the program's windows are hidden, a timer runs, then the screen
// is taken (on Wayland through the desktop portal) and the windows come back.
class Bildschirmaufnahme : public QObject
{
    Q_OBJECT
public:
    static Bildschirmaufnahme& instanz();
    void starten(bool zehnSekunden);
    bool laeuft() const { return m_laeuft; }
    // The wait before the shot.
    QTimer& uhr() { return m_uhr; }
    // Takes the shot now (the end of the wait).
    void aufnehmen();
    // The session bus on which the desktop portal is asked; empty for the user's own (a test
    // sets one of its own).
    static void setzeBusadresse(const QString& adresse);

private slots:
    void portalAntwort(uint antwort, const QVariantMap& ergebnis);

private:
    explicit Bildschirmaufnahme(QObject* eltern);
    bool portalAufnehmen();
    void portalEnde(const QImage& bild);
    void portalLoesen();
    void fertig(const QImage& bild);

    bool m_laeuft = false;
    QTimer m_uhr;
    QTimer m_portaluhr;
    QString m_anfrage;
    QList<QWidget*> m_versteckt;
};

} // namespace kelvo
