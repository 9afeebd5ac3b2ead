/*
 * Creates a named push button on eltern with autoDefault switched off.
 */
#include "widgets/knopf.h"

#include <QPushButton>

QPushButton* knopf(QWidget* eltern, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, eltern);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}
