#pragma once
// The two favourite editors ("Favoriten bearbeiten"): one favourite a line, stored in the
// settings and shown as entries of the main window's menus "Fav. lokal" and "Fav. Web".

#include "core/internetzuordnung.h"

#include <QDialog>

class QAction;
class QFileDialog;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

class TForm3FavoritenBasis : public QDialog
{
    Q_OBJECT
public:
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* Label1 = nullptr;

    // The main window's menu whose entries after the first are the favourites.
    void menueSetzen(QMenu* menue) { m_menue = menue; }
    // Fills the memo and appends one menu entry per stored favourite; the entry's data is
    // the favourite as stored, its caption the same text shown as written.
    void Favoriten_laden();
    // Opening the menu fills it the first time.
    void menueOeffnet();
    // "Favoriten verwalten": the stored favourites in the memo, shown modally.
    void verwalten();

public slots:
    // "OK": stores the lines and rebuilds the menu; more than 100 favourites store nothing
    // and say so, the window stays open.
    void Button1Click();
    void Button2Click();

protected:
    TForm3FavoritenBasis(kelvo::Favoritenart art, QWidget* parent);
    // The layout: the memo, the kind's own row of controls, OK and Abbrechen.
    void aufbauen(QWidget* eigenes);
    // A favourite entry was chosen; its data is the stored favourite.
    virtual void eintragGewaehlt(const QString& favorit) = 0;

private:
    void menueNeuAufbauen();
    QAction* eintragAnhaengen(const QString& favorit);
    kelvo::Favoritenart m_art;
    QMenu* m_menue = nullptr;
};

class TForm3Favoriten : public TForm3FavoritenBasis
{
    Q_OBJECT
public:
    explicit TForm3Favoriten(QWidget* parent = nullptr);
    QPushButton* Button4 = nullptr;
    QLabel* Label2 = nullptr;
    QFileDialog* OpenDialog1 = nullptr;

public slots:
    void Button4Click();

protected:
    // MI_dummyLokalClick
    void eintragGewaehlt(const QString& favorit) override;
};

class TForm3Favoriten_w : public TForm3FavoritenBasis
{
    Q_OBJECT
public:
    explicit TForm3Favoriten_w(QWidget* parent = nullptr);
    QPushButton* Button3 = nullptr;

public slots:
    void Button3Click();

protected:
    // MI_dummyWebClick
    void eintragGewaehlt(const QString& favorit) override;
};

// Created once at start with the other windows, in their fixed order.
inline TForm3Favoriten* Form3Favoriten = nullptr;
inline TForm3Favoriten_w* Form3Favoriten_w = nullptr;
