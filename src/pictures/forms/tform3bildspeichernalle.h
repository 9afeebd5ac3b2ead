#pragma once
// The batch save dialog: copies of several pictures, reduced and converted to one format, into
// a chosen folder or the temporary folder. The originals stay untouched.

#include "pictures/forms/speicherfelder.h"

#include <QStringList>

#include <atomic>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kelvo
{
class Stapellauf;
}

class TForm3Bildspeichernalle : public TForm3Speicherbasis
{
    Q_OBJECT
public:
    explicit TForm3Bildspeichernalle(QWidget* parent = nullptr);
    ~TForm3Bildspeichernalle() override;

    QPushButton* B_normal = nullptr;
    QPushButton* B_tmp = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* E_Breite1 = nullptr;
    QLabel* Label3 = nullptr;
    QListWidget* ListBox1 = nullptr;

    // The pictures (full paths): the dialog is prepared and shown modally.
    void Stapel_oeffnen(const QStringList& liste);
    // The same preparation without showing the dialog.
    void vorbereiten(const QStringList& liste);
    // A run is going on.
    bool laeuft() const { return m_laeuft; }

public slots:
    void B_normalClick();
    void B_tmpClick();
    void BB_loeschenClick();
    void RadioGroup1Click();

protected:
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void schreiben(bool temporaer);
    void bedienungSperren(bool gesperrt);

    bool m_laeuft = false;
    std::atomic<bool> m_halt{false};
    // The run going; destroyed with the window, which lets the pictures in flight finish.
    kelvo::Stapellauf* m_lauf = nullptr;
};

// The batch dialog shown modally for the pictures.
void Stapel_oeffnen(const QStringList& liste);

// Created once at start with the other windows, in their fixed order.
inline TForm3Bildspeichernalle* Form3Bildspeichernalle = nullptr;
