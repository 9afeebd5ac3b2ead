#pragma once
// The links of the editor's page in a list that stays on top: local files checked on disk,
// pages looked at in the browser one after the other (the user answers whether each was
// shown), the pages of a web folder collected for a sitemap, lists exchanged through the
// clipboard.
//
// The web check and the sitemap walk go page by page without a nested event loop: each page
// is first fetched (its answer is shown in L_antwort), then shown and asked about; the list's
// buttons rest until the walk ends, and "Abbrechen" or closing the window ends it. A fetch
// only learns the server's answer: it stops at the headers and never keeps a page's body.

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;

class TForm3links : public QDialog
{
    Q_OBJECT
public:
    explicit TForm3links(QWidget* parent = nullptr);
    ~TForm3links() override;

    QPushButton* Button1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* B_oeffnen = nullptr;
    QPushButton* B_Zwischenablage = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* B_sitemap = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* B_ZA2 = nullptr;
    // Ends a running web check or sitemap walk, also while a page is being fetched.
    QPushButton* B_abbrechen = nullptr;
    // What the server answered for the page asked about last.
    QLabel* L_antwort = nullptr;
    QListWidget* ListBox1 = nullptr;

    bool Sitemap_Abbruch = false;

    // The entries in list order.
    QStringList eintraege() const;
    // Fills the list with the links and shows the window at the top of the screen.
    void zeigen(const QStringList& links);
    // A web check or sitemap walk is under way.
    bool laeuft() const { return m_laeuft; }

public slots:
    void Button1Click();
    void B_oeffnenClick();
    void B_ZwischenablageClick();
    void Button2Click();
    void Button3Click();
    void B_sitemapClick();
    void Button4Click();
    void Button5Click();
    void B_ZA2Click();

protected:
    void hideEvent(QHideEvent* e) override;

private:
    enum class Art { Web, Sitemap };
    struct Seite {
        QListWidgetItem* eintrag = nullptr; // web check: the entry that gets the answer
        QString datei;                      // sitemap: the page's file
    };
    void eintraegeSetzen(const QStringList& texte);
    void linkAnhaengen(const QString& text, const QString& link);
    // The link of every entry, as it was listed (without the marks of a check).
    QStringList links() const;
    void laufBeginnen(Art art, QList<Seite> seiten);
    void naechsteSeite();
    void abrufBeenden(QNetworkReply* abruf, const QString& adresse, const QString& antwort);
    void seiteFragen(const QString& adresse, const QString& antwort);
    void laufBeenden(bool abgebrochen);

    QNetworkAccessManager* m_netz = nullptr;
    QPointer<QNetworkReply> m_abruf;
    bool m_laeuft = false;
    // Counts the walks: a step scheduled by an ended walk does nothing in the next one.
    int m_lauf = 0;
    Art m_art = Art::Web;
    QList<Seite> m_seiten;
    qsizetype m_naechste = 0;
};

inline TForm3links* Form3links = nullptr;
