/*
 * Gives the empty Form2abild dialog its object name.
 */
#include "app/forms/leere_fenster.h"

TForm2abild::TForm2abild(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2abild"));
}
