#pragma once
// A copy of the editor's document in a window of its own that stays on top: the user reads
// it as a template while editing the document, can search it, save it and see it in the
// browser.

#include <QDateTime>
#include <QDialog>

class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvo
{
class Editorfeld;
}

class TForm3_vorlage : public QDialog
{
    Q_OBJECT
public:
    explicit TForm3_vorlage(QWidget* parent = nullptr);

    QPushButton* Button1 = nullptr;
    QPushButton* Button3 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button4 = nullptr;
    QLabel* Label1 = nullptr;
    kelvo::Editorfeld* SynEdit1 = nullptr;

    // Takes a copy of the text with the caret at position (bytes, as in the editor) and the
    // document's path (empty or the new-document marker for a new one), and shows the window.
    void vorlageZeigen(const QString& text, long position, const QString& dokument);

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

private:
    // The file on disk when the copy was taken (or last saved from here), to tell whether
    // someone changed it since.
    struct Stand {
        bool vorhanden = false;
        QDateTime zeit;
        qint64 groesse = -1;
        bool operator==(const Stand&) const = default;
    };
    static Stand standVon(const QString& pfad);
    QString speicherpfadWaehlen();

    QString m_pfad;
    Stand m_stand;
    QFileDialog* m_speicherdialog = nullptr;
};

inline TForm3_vorlage* Form3_vorlage = nullptr;
