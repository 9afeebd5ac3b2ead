/*
 * Sets the focus only on a control that exists, is enabled, visible and focusable.
 */
#include "widgets/fokus.h"

#include <QWidget>

void fokussieren(QWidget* steuerelement)
{
    if (steuerelement && steuerelement->isEnabled() && steuerelement->isVisible() &&
        steuerelement->focusPolicy() != Qt::NoFocus)
        steuerelement->setFocus();
}
