#pragma once
// The help menu's routines: the index of all menus and the three test pictures.

#include <QString>

class QAction;
class QColor;
class QWidget;

// The entries of a menu bar or a menu, numbered "1", "   1_2", "   1_2_3", each after a CR;
// deeper levels are left out.
QString Menueindex(const QWidget* menue);
// The caption without its "&" and with blanks for "_"; a separator is a line of 51 dashes.
QString Menueeintrag_Text(const QAction* eintrag);
// The whole index: the main window's menus, the picture windows' and the editor's.
QString Menueindex_Text();

// Draws, turns (the second) and saves the test picture name ("testbild01" ...) in the folder
// "test" of the program folder and shows it in the preview. A picture saved before is shown
// from its file and not drawn again.
void Testbild_erzeugen(const QString& name, const QColor& farbe);

// The lesson shown with the test pictures.
QString Testbilder_Lektion();
