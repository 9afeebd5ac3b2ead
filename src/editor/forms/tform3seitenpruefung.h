#pragma once
// "Webseite prüfen": the report of the site check in a list. The check runs on a thread of its
// own and reports by queued signals; "Stop" ends it. A double click shows the page in the
// editor at the line of the link, an orphan in the preview or by its class.

#include "editor/seitenpruefung.h"

#include <QDialog>

#include <atomic>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QThread;

// The check on its own thread: started once, it reports and ends.
class Seitenpruefer : public QObject
{
    Q_OBJECT
public:
    Seitenpruefer(kelvo::Seitenpruefungsauftrag auftrag, const std::atomic<bool>& stopp)
        : m_auftrag(std::move(auftrag)), m_stopp(stopp)
    {
    }
    void laufen();

signals:
    void fortschritt(int gelesen, int seiten);
    void fertig(const kelvo::Seitenpruefung& ergebnis);

private:
    const kelvo::Seitenpruefungsauftrag m_auftrag;
    const std::atomic<bool>& m_stopp;
};

class TForm3seitenpruefung : public QDialog
{
    Q_OBJECT
public:
    explicit TForm3seitenpruefung(QWidget* parent = nullptr);
    ~TForm3seitenpruefung() override;

    QLabel* L_wurzel = nullptr;
    QLabel* L_stand = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* B_stop = nullptr;
    QPushButton* B_neu = nullptr;
    QPushButton* Button1 = nullptr;

    // Shows the window and checks the site ordner belongs to (the mapping table's local root
    // that holds it, else ordner itself). Returns at once.
    void pruefen(const QString& ordner);
    bool laeuft() const { return m_lauf != nullptr; }
    QString wurzel() const { return m_wurzel; }

signals:
    // The report of a run is in the list.
    void berichtGezeigt();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void fortschrittZeigen(int gelesen, int seiten);
    void berichtZeigen(const kelvo::Seitenpruefung& ergebnis);
    void eintragGewaehlt(QListWidgetItem* eintrag);
    void laufAbwarten();

    QString m_wurzel;
    QThread* m_lauf = nullptr;
    std::atomic<bool> m_stopp{false};
    int m_laufnummer = 0;
};

// Created once at start with the other windows.
inline TForm3seitenpruefung* Form3seitenpruefung = nullptr;
