#pragma once
// The findings of the local HTML check, one a line; choosing one puts the editor's caret on
// its line.

#include "editor/vorschau.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QListWidgetItem;

class TForm9pruefung : public QDialog
{
    Q_OBJECT
public:
    explicit TForm9pruefung(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QListWidget* ListBox1 = nullptr;

    void meldungenZeigen(const QString& datei, const QList<kelvo::Pruefmeldung>& meldungen);

signals:
    // 1-based line and column (0: none named).
    void stelleGewaehlt(int zeile, int spalte);

private:
    void eintragGewaehlt(QListWidgetItem* eintrag);
};
