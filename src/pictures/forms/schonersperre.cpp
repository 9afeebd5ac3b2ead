/*
 * Asks the desktop's screen saver service over D-Bus to hold off blanking for as long as the
 * object lives. The constructor sends Inhibit without waiting and, when the answer comes, stores
 * the cookie in m_kennung and emits erteilt, or emits abgelehnt on an error or a zero cookie. The
 * destructor sends UnInhibit through aufheben. When the object is gone before the answer comes,
 * the reply handler sends UnInhibit itself.
 */
#include "pictures/forms/schonersperre.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

namespace
{

QDBusMessage aufruf(const QString& methode)
{
    // Every call goes to the same service, object path and interface; only the method differs.
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                          QStringLiteral("/org/freedesktop/ScreenSaver"),
                                          QStringLiteral("org.freedesktop.ScreenSaver"), methode);
}

} // namespace

namespace kelvo
{

Schonersperre::Schonersperre(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus)
{
    // Without a connection m_kennung stays 0, so aktiv() is false and neither signal is emitted.
    if (!m_bus.isConnected())
        return;
    QDBusMessage nachricht = aufruf(QStringLiteral("Inhibit"));
    nachricht << QStringLiteral("kelvo") << QStringLiteral("Diashow läuft");
    // Asked without waiting: a slow or missing service must not hold up the show's start. A
    // show that has ended before the answer came lifts the inhibition at once.
    auto* beobachter = new QDBusPendingCallWatcher(m_bus.asyncCall(nachricht));
    // The watcher has no parent, so the reply can arrive after this object is destroyed; the
    // guarded pointer tells the handler whether it is still there.
    QPointer<Schonersperre> selbst(this);
    // The lambda keeps a copy of the connection so it can still send UnInhibit after m_bus is gone
    // with the object.
    QDBusConnection verbindung = m_bus;
    connect(beobachter, &QDBusPendingCallWatcher::finished, beobachter,
            [selbst, verbindung](QDBusPendingCallWatcher* b) {
                const QDBusPendingReply<uint> antwort = *b;
                b->deleteLater();
                // A zero cookie counts as a refusal, because 0 is what m_kennung uses for "no
                // inhibition held".
                if (antwort.isError() || antwort.value() == 0) {
                    if (selbst)
                        emit selbst->abgelehnt();
                    return;
                }
                if (!selbst) {
                    QDBusMessage ende = aufruf(QStringLiteral("UnInhibit"));
                    ende << antwort.value();
                    QDBusConnection(verbindung).send(ende);
                    return;
                }
                selbst->m_kennung = antwort.value();
                emit selbst->erteilt();
            });
}

Schonersperre::~Schonersperre()
{
    aufheben();
}

void Schonersperre::aufheben()
{
    // Makes a second call harmless: a cookie is only released once, and never when none was
    // granted.
    if (m_kennung == 0)
        return;
    QDBusMessage nachricht = aufruf(QStringLiteral("UnInhibit"));
    nachricht << m_kennung;
    m_bus.send(nachricht);
    m_kennung = 0;
}

} // namespace kelvo
