#pragma once
// Copying the newer files of the current folder tree onto another drive (a mounted volume),
// keeping the folder structure; nothing is ever deleted. The copy runs on its own thread; the
// window shows the file in work, the counters and the report, and "Stop" or "Zurück" end it.

#include "files/forms/fensterlauf.h"
#include "files/sicherung.h"

#include <QDialog>
#include <QStorageInfo>

#include <atomic>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TForm3auffestplatte : public QDialog
{
    Q_OBJECT
public:
    explicit TForm3auffestplatte(QWidget* parent = nullptr);
    ~TForm3auffestplatte() override;

    QPushButton* Button1 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* L_ordner = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* L_start = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* E_zusatzordner = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* E_weglassen = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* E_alt = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* E_neu = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* E_alt_d = nullptr;
    QLineEdit* E_neu_d = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* E_nr_alt = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* E_nr_neu = nullptr;
    QListWidget* ListBox1 = nullptr;

    // What the menu entry does before showing the window: the drive list from the mounted
    // volumes (pseudo file systems left out) and the folder.
    void Fuellen(const QList<QStorageInfo>& laufwerke, const QString& ordner);
    // The volumes a backup can go to.
    static QList<QStorageInfo> Laufwerke();
    bool laeuft() const { return m_lauf->laeuft(); }

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();

signals:
    // A run has ended ("Fertig" or "Abbruch" shown).
    void laufBeendet();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void standZeigen();
    void laufAbschliessen();

    QButtonGroup* m_laufwerke = nullptr;
    QString m_ordner;
    std::atomic<bool> m_stopp{false};
    Fensterlauf* m_lauf = nullptr;
    std::unique_ptr<kelvo::Sicherungsstand> m_stand;
    kelvo::Sicherungsauftrag m_auftrag;
    bool m_ganz = false;
};

// Created once at start with the other windows, in their fixed order.
inline TForm3auffestplatte* Form3auffestplatte = nullptr;
