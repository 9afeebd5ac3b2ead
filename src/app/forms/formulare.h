#pragma once
// The program's windows: one object of each class, created at start in a fixed order.
#include "app/forms/form1.h"
#include "app/forms/tform1hilfe.h"
#include "editor/forms/tform2_addition.h"
#include "editor/forms/tform2html.h"
#include "editor/forms/tform2reinertext.h"
#include "editor/forms/tform3_vorlage.h"
#include "editor/forms/tform3ausschneiden.h"
#include "editor/forms/tform3links.h"
#include "editor/forms/tform3seitenpruefung.h"
#include "editor/forms/tform9farbe.h"
#include "editor/forms/tform9gleichezeilen.h"
#include "editor/forms/tform9loeschpuffer.h"
#include "files/forms/tform2papierkorb.h"
#include "files/forms/tform3auffestplatte.h"
#include "files/forms/tform4umbenennen.h"
#include "files/forms/tform9loeschen.h"
#include "files/forms/tform9suchen.h"
#include "pictures/forms/tform2_zuaufwendig.h"
#include "pictures/forms/tform2bild.h"
#include "pictures/forms/tform2drucken.h"
#include "pictures/forms/tform2kl.h"
#include "pictures/forms/tform3bild.h"
#include "pictures/forms/tform3bildspeichern.h"
#include "pictures/forms/tform3bildspeichernalle.h"
#include "pictures/forms/tform4uebersicht.h"
#include "platform/forms/dialogfenster.h"
#include "tools/forms/tform2ini.h"
#include "tools/forms/tform3_internet.h"
#include "tools/forms/tform3exe.h"
#include "tools/forms/tform3favoriten.h"
#include "tools/forms/tform99test.h"
#include "tools/forms/tform9_merkzettel.h"
#include "tools/forms/tform9_rechner.h"
#include "tools/forms/tform9binaer.h"
#include "tools/forms/tform9version.h"
#include "tools/forms/tform9zwischen.h"
#include <QList>
class QWidget;

class TForm2abild;

inline TForm2abild* Form2abild = nullptr;

// Creates the 42 windows in their fixed order, the main window first.
void Fenster_erzeugen();
// Destroys them, last created first, so every window ends its background work before the
// application object goes.
void Fenster_freigeben();

// Every window object in creation order.
QList<QWidget*> alle_Fenster();
