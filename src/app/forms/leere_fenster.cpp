#include "app/forms/leere_fenster.h"

TForm99test::TForm99test(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form99test"));
}

TForm2Ini::TForm2Ini(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2Ini"));
}

TForm3bild::TForm3bild(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3bild"));
}

TForm2abild::TForm2abild(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2abild"));
}

TForm1hilfe::TForm1hilfe(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form1hilfe"));
}
