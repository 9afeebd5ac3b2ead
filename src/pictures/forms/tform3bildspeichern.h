#pragma once
// The save dialog: one picture (the current one or an edited one) written at a chosen size and
// in a chosen format, into a chosen folder or into the temporary folder for mail copies.

#include "pictures/forms/speicherfelder.h"

#include <QImage>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TForm3Bildspeichern : public TForm3Speicherbasis
{
    Q_OBJECT
public:
    explicit TForm3Bildspeichern(QWidget* parent = nullptr);
    ~TForm3Bildspeichern() override;

    QPushButton* B_OK = nullptr;
    QPushButton* B_OK1 = nullptr;
    QLabel* L_name = nullptr;
    QLineEdit* C_name = nullptr;
    QPushButton* B_clipboard = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* E_Breite = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* E_Hoehe = nullptr;
    QLabel* L_original = nullptr;
    QListWidget* ListBox1 = nullptr;
    QListWidget* ListBox2 = nullptr;

    // The picture to save and the file it came from (empty for none): the dialog is prepared
    // and shown modally.
    void Speichern_oeffnen(const QImage& bild, const QString& quelle);
    // The same preparation without showing the dialog (what Speichern_oeffnen shows).
    void vorbereiten(const QImage& bild, const QString& quelle);

    // The picture being saved.
    const QImage& Quellbild() const { return m_quellbild; }
    // The name confirmed last, offered again by B_clipboard.
    QString letzter_Name;

public slots:
    void B_OKClick();
    void B_OK1Click();
    void B_clipboardClick();
    void BB_loeschenClick();
    void RadioGroup1Click();

private:
    void speichern(bool temporaer);
    void E_BreiteChange();
    void E_HoeheChange();
    void listenFuellen();

    QImage m_quellbild;
    QString m_quelle;
};

// Saving a picture from any window: the dialog shown modally for bild, which came from the file
// quelle (empty for none).
void Speichern_oeffnen(const QImage& bild, const QString& quelle);

// Created once at start with the other windows, in their fixed order.
inline TForm3Bildspeichern* Form3Bildspeichern = nullptr;
