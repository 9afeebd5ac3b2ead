/*
 * Builds the small frameless notice shown when the picture for the preview is too large to load at
 * once. It shows the size threshold in megabytes in a spin box, places itself just right of the
 * explorer window, and closes on a click anywhere, on Escape or on "Nicht zeigen". "Bild zeigen"
 * loads grosse_Datei into the preview anyway and raises the threshold by one megabyte.
 */
#include "pictures/forms/tform2_zuaufwendig.h"

#include "core/explorer.h"
#include "pictures/aktuelles_bild.h"
#include "pictures/forms/tform2kl.h"
#include "widgets/fenstereinpassen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

Tform2_zuaufwendig::Tform2_zuaufwendig(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("form2_zuaufwendig"));
    // Fixed size with no frame: the dialog has no title bar and cannot be resized.
    setFixedSize(376, 149);
    setAutoFillBackground(true);
    QPalette farben = palette();
    // A light beige (colour number 14478065, blue in the high byte).
    farben.setColor(QPalette::Window, QColor(0xF1, 0xEA, 0xDC));
    setPalette(farben);

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(6, 6, 6, 6);
    spalte->setSpacing(3);

    auto* reihe = new QHBoxLayout;
    Label4 = new QLabel(QStringLiteral("   Bild wird sofort gezeigt, wenn Größe kleiner"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(1, 1000000);
    SpinEdit1->setValue(4);
    SpinEdit1->setFixedWidth(48);
    Label5 = new QLabel(QStringLiteral("MB"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    reihe->setSpacing(3);
    reihe->addWidget(Label4);
    reihe->addWidget(SpinEdit1);
    reihe->addWidget(Label5);
    reihe->addStretch(1);
    spalte->addLayout(reihe);

    // Creates each label, names it and adds it to the column in call order, which sets the
    // top-to-bottom order of the three rows.
    auto beschriftung = [this, spalte](QLabel*& l, const char* name, const QString& text) {
        l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        spalte->addWidget(l);
    };
    beschriftung(Label1, "Label1", QString());
    beschriftung(Label2, "Label2", QString());
    beschriftung(Label3, "Label3",
                 QStringLiteral("   Das Lades des Bildes erfordert etwas Geduld"));

    auto* unten = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Bild zeigen"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // With autoDefault off, Enter does not press "Bild zeigen".
    Button1->setAutoDefault(false);
    Label6 = new QLabel(QStringLiteral("Nicht zeigen"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    QFont gross = Label6->font();
    gross.setPointSizeF(gross.pointSizeF() * 1.4);
    Label6->setFont(gross);
    Label6->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so presses on it are caught in eventFilter.
    Label6->installEventFilter(this);
    unten->addWidget(Button1);
    unten->addSpacing(20);
    unten->addWidget(Label6);
    unten->addStretch(1);
    spalte->addLayout(unten);

    connect(Button1, &QPushButton::clicked, this, &Tform2_zuaufwendig::Button1Click);
}

QString Tform2_zuaufwendig::megabyteText(qint64 bytes)
{
    // Rounds to thousandths of a decimal megabyte (1,000,000 bytes). The whole part fills the
    // pattern's digit places from the right, every space in the pattern is kept, and digits beyond
    // the pattern go in front. Trailing zeros are dropped from the thousandths. For example,
    // 12,345,678 bytes gives 12346 thousandths, whole "12" and rest "346", so the text is "
    // 12,346".
    const qint64 tausendstel = qRound64(double(bytes) / 1000.0);
    const QString ziffern = QString::number(tausendstel / 1000);
    const QString muster = QStringLiteral("### ### ##0");
    QString text;
    qsizetype z = ziffern.size();
    for (qsizetype m = muster.size() - 1; m >= 0; --m) {
        if (muster[m] == QLatin1Char(' '))
            text.prepend(QLatin1Char(' '));
        else if (z > 0)
            text.prepend(ziffern[--z]);
    }
    text.prepend(ziffern.left(z));
    QString rest = QStringLiteral("%1").arg(tausendstel % 1000, 3, 10, QLatin1Char('0'));
    while (rest.endsWith(QLatin1Char('0')))
        rest.chop(1);
    if (!rest.isEmpty())
        text += QLatin1Char(',') + rest;
    return text;
}

void Tform2_zuaufwendig::showEvent(QShowEvent* e)
{
    // The dialog sits at the top of the free area, 25 pixels right of the explorer window's width,
    // or of the left edge when there is no explorer.
    const QRect frei = kelvo::verfuegbareFlaeche(this);
    move(frei.left() + (kelvo::explorer() ? kelvo::explorer()->fensterbreite() : 0) + 25,
         frei.top());
    QDialog::showEvent(e);
}

void Tform2_zuaufwendig::Button1Click()
{
    // The path is copied from grosse_Datei before the preview is loaded at the size of Form2kl's
    // picture area.
    close();
    SpinEdit1->setValue(SpinEdit1->value() + 1);
    const QString pfad = grosse_Datei;
    const QSize flaeche = Form2kl->bildflaeche();
    kelvo::Bild_laden_fuer_Vorschau(pfad, flaeche.width(), flaeche.height());
    Form2kl->zeigenMitGroesse(kelvo::vorschauBild(), kelvo::bildGroesse(), pfad);
}

void Tform2_zuaufwendig::Label6Click()
{
    close();
}

void Tform2_zuaufwendig::FormClick()
{
    close();
}

// A press anywhere on the dialog's own background closes it.
void Tform2_zuaufwendig::mousePressEvent(QMouseEvent*)
{
    FormClick();
}

void Tform2_zuaufwendig::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape)
        close();
    else
        QDialog::keyPressEvent(e);
}

bool Tform2_zuaufwendig::eventFilter(QObject* o, QEvent* e)
{
    // Returning true keeps the press from reaching the label itself.
    if (o == Label6 && e->type() == QEvent::MouseButtonPress) {
        Label6Click();
        return true;
    }
    return QDialog::eventFilter(o, e);
}
