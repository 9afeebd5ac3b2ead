/*
 * Builds the manual dialog entirely in code. A fixed-height top panel holds the OK button and two
 * captions, and a fixed-height middle panel holds the context-menu explanation. Below them, a
 * vertical splitter holds three sections, each a centred heading label over a read-only memo. The
 * file-local helpers create these pieces: beschriftung for every label, panel for the headings,
 * memo for the texts, and abschnitt to stack a heading on its memo. The OK button closes the
 * window.
 */
#include "app/forms/tform1hilfe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace
{

// The text is copied before the CR-LF pairs become single line feeds, which are the line breaks a
// QLabel shows; the caller's string is left unchanged.
QLabel* beschriftung(const char* name, const QString& text, QWidget* eltern)
{
    auto* l =
        new QLabel(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), eltern);
    l->setObjectName(QLatin1String(name));
    return l;
}

// A panel with its caption centred, as a heading over the memo below it.
QLabel* panel(const char* name, const QString& text, int hoehe, QWidget* eltern)
{
    QLabel* p = beschriftung(name, text, eltern);
    p->setAlignment(Qt::AlignCenter);
    p->setFrameShape(QFrame::StyledPanel);
    // Together with the fixed vertical policy, the given height is the heading's minimum and the
    // layout does not stretch it.
    p->setMinimumHeight(hoehe);
    p->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return p;
}

QPlainTextEdit* memo(const char* name, const QStringList& zeilen, int hoehe, QWidget* eltern)
{
    // The lines are joined with line feeds, and an empty line in the list becomes a blank line.
    auto* m = new QPlainTextEdit(zeilen.join(QLatin1Char('\n')), eltern);
    m->setObjectName(QLatin1String(name));
    m->setReadOnly(true);
    // Without wrapping, long lines scroll sideways instead of breaking.
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Half the nominal height is the least the splitter may shrink the memo to. For example,
    // Memo1's 169 allows 84.
    m->setMinimumHeight(hoehe / 2);
    return m;
}

// A heading panel and its memo, one pane of the splitter.
QWidget* abschnitt(QLabel* kopf, QPlainTextEdit* text)
{
    // The section has no parent yet; adding it to the splitter adopts it, and the heading and memo
    // move into it.
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    // Zero margins and spacing place the heading directly on top of its memo.
    l->setSpacing(0);
    kopf->setParent(w);
    text->setParent(w);
    l->addWidget(kopf);
    // Stretch 1 gives the memo any extra height of the section.
    l->addWidget(text, 1);
    return w;
}

} // namespace

TForm1hilfe::TForm1hilfe(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form1hilfe"));
    setWindowTitle(QStringLiteral("Anleitung"));
    resize(726, 672);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(48);
    QFont fett = Panel1->font();
    fett.setBold(true);
    fett.setPixelSize(19);
    // Children inherit this bold 19-pixel font unless they set their own.
    Panel1->setFont(fett);
    Button1 = new QPushButton(QStringLiteral("OK"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Pressing Enter in the dialog does not trigger OK through the auto-default mechanism.
    Button1->setAutoDefault(false);
    Label1 = beschriftung("Label1", QStringLiteral("Anleitung"), Panel1);
    Label5 = beschriftung("Label5",
                          QStringLiteral("Mit dem [+]-Knopf (siehe links oben) können Sie die "
                                         "Schrift des Dateienexolprers  vergrößern."),
                          Panel1);
    Label5->setStyleSheet(QStringLiteral("color: maroon;"));
    // This copy keeps the bold inherited from Panel1 and only changes the size to 13 pixels.
    QFont klein = Label5->font();
    klein.setPixelSize(13);
    Label5->setFont(klein);
    Label5->setWordWrap(true);
    auto* oben = new QHBoxLayout(Panel1);
    oben->setContentsMargins(6, 4, 6, 4);
    oben->addWidget(Button1);
    oben->addSpacing(12);
    oben->addWidget(Label1);
    oben->addSpacing(12);
    // Stretch 1 gives Label5 the width left over, within which it wraps.
    oben->addWidget(Label5, 1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(166);
    Label3 = beschriftung("Label3", QStringLiteral("Alle Fenster haben ein Kontextmenü"), Panel2);
    QFont kopf = Label3->font();
    kopf.setBold(true);
    // The heading is bold and a fifth larger than the inherited size.
    kopf.setPointSizeF(kopf.pointSizeF() * 1.2);
    Label3->setFont(kopf);
    Label4 = beschriftung(
        "Label4",
        QStringLiteral(
            "Fast jedes Fenster besitzt ein eigenes Menü, das Kontextmenü.\r\nSie können es "
            "aufrufen, indem Sie mit der rechten Maustaste auf das Fenster klicken.\r\n\r\nDie "
            "erste Spalte ganz links ist das Ordnerfenster. In der zweiten Spalte oben befindet "
            "\r\nsich das Fenster, in dem die Bilddateien aufgelistet werden, kurz "
            "\"Bildfenster\" genannt.\r\nKlick auf einen Bildernamen im Bildfenster zeigt das "
            "Bild im Bildervorschaufenster.\r\nIn der zweiten Spalte unten werden die übrigen "
            "Dateien aufgelistet. Reine Textdateien \r\n(TXT, HTML etc.) können hier bearbeitet "
            "werden. Bei anderen Dateien (DOC/PDF etc.) \r\nwird das dazugehörige  Programm "
            "durch Doppelklick aufgerufen."),
        Panel2);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* mitte = new QVBoxLayout(Panel2);
    mitte->setContentsMargins(8, 4, 8, 4);
    mitte->addWidget(Label3);
    mitte->addWidget(Label4, 1);

    Panel3 = panel("Panel3", QStringLiteral("Bilder suchen"), 22, this);
    Memo1 = memo("Memo1",
                 {QStringLiteral("Sie können im linken Fenster einen Ordner wählen, in dem Sie "
                                 "Ihre Bilder gespeichert haben."),
                  QStringLiteral("Bilder auf einem Stick oder auf einer angeschlossenen  Kamera "
                                 "finden Sie über den Laufwerksbuchstaben."),
                  QStringLiteral("Sollten Sie Bilder im Order \"Eigene Bilder\" gespeichert "
                                 "haben, finden Sie diesen"),
                  QStringLiteral("am besten mit Klick auf das Ordnersymbol in der zweiten Spalte "
                                 "(unter dem Menü)."),
                  QString(),
                  QStringLiteral("Alle Bilder eines Ordners werden im oberen rechten Fenster, "
                                 "dem Bildfenster, aufgelistet. "),
                  QStringLiteral("Klick auf den Bildnamen zeigt die Bildvorschau.  Mit den "
                                 "Tasten \"Pfeil nach oben/unten\""),
                  QStringLiteral("im Fenster oder auf der Tastatur können Sie dann blättern. "
                                 "Oben in der Bildvorschau sind"),
                  QStringLiteral("auch Angaben über Größe und Zeit des Bildes.")},
                 169, this);
    Panel4 =
        panel("Panel4", QStringLiteral("Bilder umbenennen, löschen oder verkleinert abspeichern"),
              32, this);
    Memo3 = memo("Memo3",
                 {QStringLiteral("Bilder auswählen: Bei gedrückter STRG-Taste (Tastatur links "
                                 "unten) auf Bildnamen klicken."),
                  QStringLiteral("Bilder umbenennen, löschen etc.: Mit Hilfe des Kontextmenüs "
                                 "des Bildfensters.")},
                 56, this);
    Panel5 = panel("Panel5", QStringLiteral("Bilder kopieren"), 20, this);
    Memo4 = memo("Memo4",
                 {QStringLiteral("1. Bilder auswählen: Bei gedrückter STRG-Taste (Tastatur links "
                                 "unten) auf Bildnamen klicken."),
                  QStringLiteral("2. Im Kontextmenü des Bildfensters \"Ausgewählte Bilder "
                                 "vormerken\" anklicken."),
                  QStringLiteral("3. Im linken Fenster den Zielordner suchen. Eventuell mit "
                                 "Kontextmenü \"neuen Unterordner erstellen\" fortfahren."),
                  QStringLiteral("4. Im Kontextmenü des Bildfensters \"Vorgemerkte Bilder hier "
                                 "einfügen\" aufrufen.")},
                 90, this);

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(5);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(abschnitt(Panel3, Memo1));
    Splitter1->addWidget(abschnitt(Panel4, Memo3));
    Splitter1->addWidget(abschnitt(Panel5, Memo4));
    // Each start size is the heading height plus the memo height: 191, 88 and 110.
    Splitter1->setSizes({22 + 169, 32 + 56, 20 + 90});
    // The last memo takes what the window grows by, as it fills the rest of the window.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 0);
    Splitter1->setStretchFactor(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Panel2);
    // Only the splitter grows with the window; both panels keep their fixed heights.
    layout->addWidget(Splitter1, 1);

    connect(Button1, &QPushButton::clicked, this, &TForm1hilfe::Button1Click);
}

void TForm1hilfe::Button1Click()
{
    // close hides the dialog; the object stays for the next showing.
    close();
}
