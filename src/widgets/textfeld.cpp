/*
 * Creates a named line edit whose length limit is raised to the int maximum.
 */
#include "widgets/textfeld.h"

#include <QLineEdit>

#include <limits>

QLineEdit* textfeld(QWidget* eltern, const QString& name)
{
    auto* e = new QLineEdit(eltern);
    e->setObjectName(name);
    e->setMaxLength(std::numeric_limits<int>::max());
    return e;
}
