#pragma once
// What other windows use of the explorer (the main window): the current folder, navigation,
// the selected picture and file. The routines are declared with the rules in app/ordner.h;
// the main window (TForm1 in form1.h) carries them out on its tree and lists.
//
// The two lists are Form1->ListBox_Bild and Form1->ListBox_Text (kelvo::Dateiliste in
// app/forms/dateiliste.h): eintraege(), anzahl(), itemIndex(), ausgewaehlteEintraege() ...

#include "core/ordner.h"

#include <QString>
#include <functional>

// Shows a picture in the preview window; set by the preview window when it is created.
// The picture list's click calls it with the full path of an existing file, neu_laden set.
inline std::function<void(const QString&)> Bildvorschau_anzeigen;

// Applies the explorer's font size to the editor text (0 means the editor's 10); set by the
// editor window when it is created.
inline std::function<void(int)> Editorschrift_setzen;
