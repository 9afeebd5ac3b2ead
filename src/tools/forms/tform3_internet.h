#pragma once
// The mapping table "Zuordnung Lokaler Ordner -> URL des Servers": twelve rows of a local
// homepage folder and the server address it is published under, kept in the settings. The
// editor fills it for its document (Internetzuordnung_laden) and shows it modally.

#include "core/internetzuordnung.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class TForm3_internet : public QDialog
{
    Q_OBJECT
public:
    explicit TForm3_internet(QWidget* parent = nullptr);
    ~TForm3_internet() override;

    QLabel* Label4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button3 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* E_url = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* B_lokale_seite = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    std::array<QLineEdit*, 12> Edita{};
    std::array<QLineEdit*, 12> Editb{};

    // The document's path and its address, and the rows from the settings.
    void Internetzuordnung_laden(const QString& editordatei);

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void B_lokale_seiteClick();

private:
    // The rows as the fields hold them now.
    kelvo::Internetzuordnung tabelle() const;
    QString m_editordatei;
};

// Created once at start with the other windows, in their fixed order.
inline TForm3_internet* Form3_internet = nullptr;
