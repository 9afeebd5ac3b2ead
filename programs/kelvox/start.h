#pragma once
// How kelvox was called, and what the web engine needs where it cannot use its defaults.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kelvox
{

enum class Modus { Heller, Erweitert, Beschriften, Seite, Browser, Unbekannt };

struct Aufruf {
    Modus modus = Modus::Unbekannt;
    QString adresse; // browser only: the path or address given, may be empty
    QString wurzel;  // browser only: the root folder of the page's site, may be empty
};

// argumente without the program name: none (compose a page), "heller", "erweitert",
// "beschriften", or "browser" with at most one path or address and after it at most the root
// folder of its site.
Aufruf Aufruf_lesen(const QStringList& argumente);

struct Webumgebung {
    QByteArray sandbox_aus;    // value for QTWEBENGINE_DISABLE_SANDBOX; empty: leave alone
    QByteArray chromium_flags; // value for QTWEBENGINE_CHROMIUM_FLAGS
    QByteArray quick_backend;  // value for QT_QUICK_BACKEND; empty: leave alone
};

// Chromium refuses to run as root with its sandbox, and without a GPU it looks for one and
// the page's view stays blank without OpenGL: as root the sandbox goes off; without a GPU
// "--disable-gpu" is added to the flags the user set and the view is drawn by Qt Quick's
// software renderer. The user's own settings of the sandbox and renderer are kept.
Webumgebung Webumgebung_bestimmen(bool root, bool gpu, const QByteArray& sandbox,
                                  const QByteArray& flags, const QByteArray& quick);

// Whether the machine has a render node a GPU process could use.
bool Gpu_vorhanden();

} // namespace kelvox
