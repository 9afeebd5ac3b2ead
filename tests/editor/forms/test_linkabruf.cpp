// The link overview's web check and sitemap walk against a server on this machine that sends
// more than any page should hold: an endless body, a body that claims 2 GB, and no answer at
// all. The check learns the status, keeps no body, and "Abbrechen" ends a fetch under way.

#include "core/einstellungen.h"
#include "core/ordner.h"
#include "editor/forms/tform3links.h"
#include "editorfenster.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace
{

// The process's resident memory in bytes.
qint64 speicher()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& zeile : status.readAll().split('\n')) {
        if (zeile.startsWith("VmRSS:"))
            return zeile.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

// Answers "/endlos…" with a body without end, "/gross…" with one that claims 2 GB, and
// "/stumm…" not at all. A body is sent as fast as the client takes it, up to a cap that ends
// even a run gone wrong.
class Flutserver : public QTcpServer
{
public:
    Flutserver()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection())
                annehmen(s);
        });
        listen(QHostAddress::LocalHost);
    }

    QString adresse(const char* pfad) const
    {
        return QStringLiteral("http://127.0.0.1:%1/").arg(serverPort()) + QLatin1String(pfad);
    }

    int anfragen = 0;
    int getrennt = 0;

private:
    static constexpr qint64 obergrenze = qint64(8) << 30;

    void annehmen(QTcpSocket* s)
    {
        s->setParent(this);
        auto anfrage = std::make_shared<QByteArray>();
        auto gesendet = std::make_shared<qint64>(0);
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            ++getrennt;
            s->deleteLater();
        });
        const auto nachfuellen = [s, gesendet] {
            static const QByteArray stueck(256 * 1024, 'x');
            while (s->bytesToWrite() < stueck.size() && *gesendet < obergrenze) {
                s->write(stueck);
                *gesendet += stueck.size();
            }
        };
        connect(s, &QTcpSocket::readyRead, this, [this, s, anfrage, nachfuellen] {
            const bool neu = !anfrage->contains("\r\n\r\n");
            *anfrage += s->readAll();
            if (!neu || !anfrage->contains("\r\n\r\n"))
                return;
            ++anfragen;
            const QByteArray zeile = anfrage->left(anfrage->indexOf('\r'));
            if (zeile.contains(" /stumm"))
                return;
            s->write(zeile.contains(" /gross")
                         ? "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                           "Content-Length: 2147483648\r\n\r\n"
                         : "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: "
                           "close\r\n\r\n");
            connect(s, &QTcpSocket::bytesWritten, s, nachfuellen);
            nachfuellen();
        });
    }
};

class Linkabruf : public kelvo::test::Editorfenster
{
protected:
    void TearDown() override
    {
        Form3links->close();
        Editorfenster::TearDown();
    }

    // The link overview of a page, its list then holding the server's pages of those names.
    void listeMit(std::initializer_list<const char*> seiten)
    {
        laden("web/a.html", "<p>a</p>\r\n");
        ausloesen("MI_uebersicht");
        QStringList adressen;
        for (const char* seite : seiten)
            adressen << server.adresse(seite);
        QGuiApplication::clipboard()->setText(adressen.join("\r\n"));
        Form3links->Button5->click();
    }

    // Runs until the walk has ended and returns the most memory it took above the start.
    qint64 bisZumEnde(QPushButton* knopf)
    {
        const qint64 vorher = speicher();
        qint64 hoechstens = vorher;
        knopf->click();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                hoechstens = std::max(hoechstens, speicher());
                return !Form3links->laeuft();
            },
            30000))
            << "the walk did not end";
        return hoechstens - vorher;
    }

    Flutserver server;
};

TEST_F(Linkabruf, WebprobeUndSitemapLesenNurDenStatus)
{
    ASSERT_TRUE(server.isListening());
    listeMit({"endlos.html", "gross.html"});

    p.abbruchAntworten = {0, 0};
    EXPECT_LT(bisZumEnde(Form3links->Button3), 20 << 20);
    EXPECT_EQ(p.abbruchFragen.size(), 2);
    const QStringList eintraege = Form3links->eintraege();
    ASSERT_EQ(eintraege.size(), 2);
    for (const QString& e : eintraege)
        EXPECT_TRUE(e.endsWith(" OK")) << e.toStdString();
    EXPECT_TRUE(Form3links->L_antwort->text().contains("200 OK"))
        << Form3links->L_antwort->text().toStdString();
    // Both connections are given up, none is read on behind the question.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.getrennt == 2; }, 20000));

    // The sitemap walk fetches its pages the same way.
    Einstellung_schreiben(QStringLiteral("URLa1"), t.pfad("web"));
    Einstellung_schreiben(QStringLiteral("URLb1"), server.adresse(""));
    t.datei("web/endlos.html", "x");
    QFile::remove(t.pfad("web/a.html"));
    Ordner_zeigen(t.pfad("web/"));
    p.abbruchFragen.clear();
    p.frageAntworten = {true};
    p.abbruchAntworten = {0};
    EXPECT_LT(bisZumEnde(Form3links->B_sitemap), 20 << 20);
    EXPECT_EQ(Form3links->eintraege(), QStringList{server.adresse("endlos.html")});
    EXPECT_EQ(p.meldungstexte().last(), "Alle Dateien sind erfaßt worden.");
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.getrennt == 3; }, 20000));
}

TEST_F(Linkabruf, AbbrechenBeendetEinenLaufendenAbruf)
{
    ASSERT_TRUE(server.isListening());
    listeMit({"stumm.html", "zweite.html"});
    EXPECT_FALSE(Form3links->B_abbrechen->isEnabled());

    Form3links->Button3->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.anfragen == 1; }, 20000));
    ASSERT_TRUE(Form3links->laeuft());
    ASSERT_TRUE(Form3links->B_abbrechen->isEnabled());
    Form3links->B_abbrechen->click();
    EXPECT_FALSE(Form3links->laeuft());
    EXPECT_FALSE(Form3links->B_abbrechen->isEnabled());
    EXPECT_TRUE(Form3links->Button3->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.getrennt == 1; }, 20000));
    // Nothing was asked, nothing marked, and the second page is never fetched.
    EXPECT_TRUE(p.abbruchFragen.isEmpty());
    EXPECT_EQ(Form3links->eintraege(),
              QStringList({server.adresse("stumm.html"), server.adresse("zweite.html")}));
    EXPECT_EQ(server.anfragen, 1);
}

} // namespace
