#include "app/forms/leere_fenster.h"

TForm99test::TForm99test(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form99test"));
}

TForm2Ini::TForm2Ini(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2Ini"));
}

TForm3exe::TForm3exe(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3exe"));
}

TForm2abild::TForm2abild(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2abild"));
}

TForm9version::TForm9version(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form9version"));
}

TForm9zwischen::TForm9zwischen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form9zwischen"));
}

TForm1hilfe::TForm1hilfe(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form1hilfe"));
}
