#pragma once

class QWidget;

// Gives the control the input focus if it can take it; nothing happens otherwise.
void fokussieren(QWidget* steuerelement);
