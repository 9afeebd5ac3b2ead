#pragma once
// Keeps the screen saver and the screen blanking away while a slideshow runs, through the
// desktop's org.freedesktop.ScreenSaver service. Where there is no session bus or no such
// service nothing happens and nothing is reported: the show runs as it would.

#include <QDBusConnection>
#include <QObject>

namespace kelvo
{

class Schonersperre : public QObject
{
    Q_OBJECT
public:
    explicit Schonersperre(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                           QObject* parent = nullptr);
    // Lifts the inhibition.
    ~Schonersperre() override;
    // The service has granted the inhibition.
    bool aktiv() const { return m_kennung != 0; }

signals:
    void erteilt();
    // No service answered (the show runs all the same).
    void abgelehnt();

private:
    void aufheben();
    QDBusConnection m_bus;
    uint m_kennung = 0;
};

} // namespace kelvo
