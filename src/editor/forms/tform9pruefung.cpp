/*
 * Shows the findings of a tidy check in a list under a summary label. Each call to meldungenZeigen
 * replaces the list and stores each finding's line and column on its item. Choosing an item emits
 * stelleGewaehlt with them, unless the finding names no line.
 */
#include "editor/forms/tform9pruefung.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TForm9pruefung::TForm9pruefung(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form9pruefung"));
    setWindowTitle(QStringLiteral("HTML-Prüfung"));
    setWindowFlags(Qt::Window);
    resize(760, 420);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ListBox1, 1);
    // Both a single click and an activation from the keyboard choose an entry.
    connect(ListBox1, &QListWidget::itemActivated, this, &TForm9pruefung::eintragGewaehlt);
    connect(ListBox1, &QListWidget::itemClicked, this, &TForm9pruefung::eintragGewaehlt);
}

void TForm9pruefung::meldungenZeigen(const QString& datei,
                                     const QList<kelvo::Pruefmeldung>& meldungen)
{
    ListBox1->clear();
    Label1->setText(meldungen.isEmpty()
                        ? QStringLiteral("Die Prüfung mit tidy fand in \"%1\" nichts.").arg(datei)
                        : QStringLiteral("Die Prüfung mit tidy fand in \"%1\" %2 Stellen. Ein "
                                         "Klick zeigt die Zeile im Editor.")
                              .arg(datei)
                              .arg(meldungen.size()));
    for (const kelvo::Pruefmeldung& m : meldungen) {
        const QString text =
            m.zeile > 0
                ? QStringLiteral("Zeile %1, Spalte %2: %3").arg(m.zeile).arg(m.spalte).arg(m.text)
                : m.text;
        auto* eintrag = new QListWidgetItem(text, ListBox1);
        // Line and column are kept on the item itself, so eintragGewaehlt needs no copy of
        // meldungen.
        eintrag->setData(Qt::UserRole, m.zeile);
        eintrag->setData(Qt::UserRole + 1, m.spalte);
    }
}

void TForm9pruefung::eintragGewaehlt(QListWidgetItem* eintrag)
{
    if (!eintrag)
        return;
    const int zeile = eintrag->data(Qt::UserRole).toInt();
    // Findings without a line stay in the list, but choosing one emits nothing.
    if (zeile > 0)
        emit stelleGewaehlt(zeile, eintrag->data(Qt::UserRole + 1).toInt());
}
