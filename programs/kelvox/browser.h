#pragma once
// kelvo's own browser: shows a page, lets the user go on from there and print, and writes the
// address it shows into "kelvoy.ini", from where the editor opens the page's source.

#include <QMainWindow>
#include <QUrl>

#include <memory>

class QLineEdit;
class QPrinter;
class QWebEngineView;

namespace kelvox
{

class TBrowser : public QMainWindow
{
    Q_OBJECT
public:
    // ordner (with a trailing separator) receives "kelvoy.ini". wurzel, when given, is the
    // root folder of the page's site: its pages may load the files below it, other pages
    // those of their own folder (see seitenschutz.h).
    TBrowser(const QString& ordner, const QUrl& adresse, const QString& wurzel = QString(),
             QWidget* eltern = nullptr);
    ~TBrowser() override;

private:
    void adresseGezeigt(const QUrl& adresse);
    void drucken();

    QString m_ordner;
    QWebEngineView* m_ansicht = nullptr;
    QLineEdit* m_adresse = nullptr;
    std::unique_ptr<QPrinter> m_drucker;
};

} // namespace kelvox
