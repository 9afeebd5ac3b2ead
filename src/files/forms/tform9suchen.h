#pragma once
// The file search window: files below the current folder whose path and, optionally, whose
// content contain a text. The search runs on its own threads; the window shows its counters,
// and "Suche stoppen" ends it within one file.

#include "files/dateisuche.h"
#include "files/forms/fensterlauf.h"

#include <QDialog>

#include <atomic>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TForm9suchen : public QDialog
{
    Q_OBJECT
public:
    explicit TForm9suchen(QWidget* parent = nullptr);
    ~TForm9suchen() override;

    QFrame* Panel1 = nullptr;
    QPushButton* B_zurueck = nullptr;
    QPushButton* B_OK = nullptr;
    QPushButton* Button3 = nullptr;
    QLabel* L_fertig = nullptr;
    QCheckBox* CB_auch = nullptr;
    QCheckBox* CB_datum = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* B_vormerken = nullptr;
    QLabel* L_suchdatei = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* E_datei = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* E_suchtext = nullptr;
    QLabel* L_Anzahl = nullptr;
    QLabel* L_MB = nullptr;
    QLabel* Label3 = nullptr;
    // Each hit shows its path for the eye and keeps it, as it is, in Qt::UserRole.
    QListWidget* ListBox1 = nullptr;

    // The stop flag of the running search; the tree's search command clears it.
    std::atomic<bool> Suche_Abbruch{false};
    // True while a search runs.
    bool sucht() const { return m_lauf->laeuft(); }

public slots:
    void B_OKClick();
    void Button3Click();
    void B_zurueckClick();
    void ListBox1DblClick();
    void B_vormerkenClick();
    void Button1Click();

signals:
    // A search has ended (run to its end or stopped) and its hits are listed.
    void sucheBeendet();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void fortschrittZeigen();
    void sucheAbschliessen();

    Fensterlauf* m_lauf = nullptr;
    std::unique_ptr<kelvo::Suchstand> m_stand;
    kelvo::Suchergebnis m_ergebnis;
    QString m_ordner;
};

// Created once at start with the other windows, in their fixed order.
inline TForm9suchen* Form9suchen = nullptr;
