#include "tools/forms/tform2ini.h"

#include "core/dialoge.h"
#include "core/einstellungen.h"
#include "core/signaltoene.h"
#include "widgets/fenstereinpassen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

TForm2Ini::TForm2Ini(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2Ini"));
    setWindowTitle(QStringLiteral("INI-Datei"));
    resize(900, 640);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("So abspeichern"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton* b : {Button1, Button2})
        b->setAutoDefault(false);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // "Courier New" is found as its metric twin Liberation Mono where it is not installed.
    QFont schrift(QStringLiteral("Courier New"));
    schrift.setStyleHint(QFont::TypeWriter);
    schrift.setFixedPitch(true);
    schrift.setPointSize(12);
    Memo1->setFont(schrift);

    CB_gps_behalten = new QCheckBox(QStringLiteral("Ortsangaben in Kopien behalten"), this);
    CB_gps_behalten->setObjectName(QStringLiteral("CB_gps_behalten"));
    CB_gps_behalten->setToolTip(
        QStringLiteral("Verkleinerte Kopien und Bildergalerien behalten GPS-Position, Besitzer "
                       "und Seriennummern der Kamera"));

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(Button1);
    knoepfe->addWidget(Button2);
    knoepfe->addSpacing(24);
    knoepfe->addWidget(CB_gps_behalten);
    knoepfe->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(knoepfe);
    layout->addWidget(Memo1, 1);

    connect(Button1, &QPushButton::clicked, this, &TForm2Ini::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2Ini::Button2Click);
    connect(CB_gps_behalten, &QCheckBox::clicked, this, &TForm2Ini::CB_gps_behaltenClick);
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TForm2Ini::boxAbgleichen);
}

void TForm2Ini::boxAbgleichen()
{
    const QString anfang = schluesselOrtsangabenBehalten + QLatin1Char('=');
    bool an = false;
    for (const QString& zeile : zeilen()) {
        if (zeile.startsWith(anfang)) {
            an = zeile.mid(anfang.size()) == QLatin1String("1");
            break;
        }
    }
    CB_gps_behalten->setChecked(an);
}

void TForm2Ini::CB_gps_behaltenClick(bool an)
{
    const QString anfang = schluesselOrtsangabenBehalten + QLatin1Char('=');
    QStringList neu;
    for (const QString& zeile : zeilen()) {
        if (!zeile.startsWith(anfang))
            neu.append(zeile);
    }
    if (an)
        neu.append(anfang + QLatin1Char('1'));
    // Through a cursor, so that the change can be undone and marks the memo changed.
    QTextCursor c(Memo1->document());
    c.select(QTextCursor::Document);
    c.insertText(neu.join(QLatin1Char('\n')));
}

void TForm2Ini::zeigen()
{
    setWindowTitle(QStringLiteral("INI-Datei"));
    m_zurueckgehalten.clear();
    QStringList gezeigt;
    for (qsizetype i = 0; i < Einstellungen.size(); ++i) {
        if (kelvo::trenntZeilen(Einstellungen[i]))
            m_zurueckgehalten.append({i, Einstellungen[i]});
        else
            gezeigt.append(Einstellungen[i]);
    }
    Memo1->setPlainText(gezeigt.join(QLatin1Char('\n')));
    Memo1->document()->setModified(false);
    kelvo::nachVorne(this);
    if (!m_zurueckgehalten.isEmpty()) {
        QString text;
        for (const auto& zurueck : std::as_const(m_zurueckgehalten))
            text += QStringLiteral("\r\"") + kelvo::einzeilig(zurueck.second) + QLatin1Char('"');
        Fehler(QStringLiteral("Diese Zeilen enthalten einen Zeilenumbruch und werden hier nicht "
                              "gezeigt; sie bleiben beim Speichern, wie sie sind:") +
               text);
    }
}

QStringList TForm2Ini::zeilen() const
{
    // toPlainText() would give a pasted U+2028 back as a line break and a no-break space as a
    // blank; the raw text keeps both and separates the memo's lines by U+2029.
    const QString text = Memo1->document()->toRawText();
    QStringList z = text.isEmpty() ? QStringList() : text.split(QChar::ParagraphSeparator);
    if (!z.isEmpty() && z.last().isEmpty())
        z.removeLast();
    return z;
}

bool TForm2Ini::nachfragen()
{
    if (!Memo1->document()->isModified() || !Frage(QStringLiteral("So abspeichern?"), QString()))
        return true;
    return Button2Click();
}

void TForm2Ini::Button1Click()
{
    if (nachfragen())
        QDialog::reject();
}

bool TForm2Ini::Button2Click()
{
    Signalton();
    QStringList neu = zeilen();
    for (const QString& zeile : std::as_const(neu)) {
        if (kelvo::trenntZeilen(zeile)) {
            Fehler(kelvo::umbruchAbgelehnt(zeile));
            return false;
        }
    }
    // Back where they stood, as far as the edited list still reaches there.
    for (const auto& [stelle, zeile] : std::as_const(m_zurueckgehalten))
        neu.insert(std::min(stelle, neu.size()), zeile);
    if (!kelvo::einstellungenDirektSchreiben(neu)) {
        Fehler(QStringLiteral("Die Einstellungen konnten nicht in \"") + Ini_Dateiname() +
               QStringLiteral("\" gespeichert werden."));
        return false;
    }
    // Saved as shown: a following "OK" asks only about changes made after this.
    Memo1->document()->setModified(false);
    return true;
}

void TForm2Ini::reject()
{
    // Closed by its frame or by Esc the window asks like "OK", so that edits are not lost.
    if (nachfragen())
        QDialog::reject();
}
