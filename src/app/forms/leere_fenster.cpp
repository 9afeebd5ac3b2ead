#include "app/forms/leere_fenster.h"

TForm3bild::TForm3bild(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3bild"));
}

TForm2abild::TForm2abild(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2abild"));
}
