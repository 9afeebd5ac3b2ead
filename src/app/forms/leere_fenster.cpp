#include "app/forms/leere_fenster.h"

TForm3exe::TForm3exe(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3exe"));
}

TForm3bild::TForm3bild(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3bild"));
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
