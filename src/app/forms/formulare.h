#pragma once
// The program's windows: one object of each class, created at start in a fixed order.
#include <QList>
class QWidget;

class TForm1;
class TForm9frage;
class TForm2bild;
class TForm2HTML;
class TForm99test;
class TForm2kl;
class TForm2Ini;
class TForm2schwarz;
class TForm3exe;
class TForm9info;
class TForm3Bildspeichern;
class TForm3_internet;
class TForm3Favoriten;
class TForm3bild;
class TForm9eingabe;
class TForm9loeschen;
class TForm3Favoriten_w;
class TForm3links;
class TForm9Farbe;
class TForm4umbenennen;
class TForm3Bildspeichernalle;
class TForm9suchen;
class TForm2abild;
class TForm2reinerText;
class TForm2drucken;
class TForm3ausschneiden;
class TForm9version;
class TForm9zwischen;
class TForm9binaer;
class TForm1hilfe;
class Tform2_zuaufwendig;
class TForm3auffestplatte;
class TForm2papierkorb;
class TForm2_addition;
class TForm9_Merkzettel;
class TForm9_Rechner;
class TForm9einblenden;
class TForm4uebersicht;
class TForm9frage_abbruch;
class TForm3_vorlage;
class TForm9loeschpuffer;
class TForm9gleicheZeilen;

inline TForm1* Form1 = nullptr;
inline TForm9frage* Form9frage = nullptr;
inline TForm2bild* Form2bild = nullptr;
inline TForm2HTML* Form2HTML = nullptr;
inline TForm99test* Form99test = nullptr;
inline TForm2kl* Form2kl = nullptr;
inline TForm2Ini* Form2Ini = nullptr;
inline TForm2schwarz* Form2schwarz = nullptr;
inline TForm3exe* Form3exe = nullptr;
inline TForm9info* Form9info = nullptr;
inline TForm3Bildspeichern* Form3Bildspeichern = nullptr;
inline TForm3_internet* Form3_internet = nullptr;
inline TForm3Favoriten* Form3Favoriten = nullptr;
inline TForm3bild* Form3bild = nullptr;
inline TForm9eingabe* Form9eingabe = nullptr;
inline TForm9loeschen* Form9loeschen = nullptr;
inline TForm3Favoriten_w* Form3Favoriten_w = nullptr;
inline TForm3links* Form3links = nullptr;
inline TForm9Farbe* Form9Farbe = nullptr;
inline TForm4umbenennen* Form4umbenennen = nullptr;
inline TForm3Bildspeichernalle* Form3Bildspeichernalle = nullptr;
inline TForm9suchen* Form9suchen = nullptr;
inline TForm2abild* Form2abild = nullptr;
inline TForm2reinerText* Form2reinerText = nullptr;
inline TForm2drucken* Form2drucken = nullptr;
inline TForm3ausschneiden* Form3ausschneiden = nullptr;
inline TForm9version* Form9version = nullptr;
inline TForm9zwischen* Form9zwischen = nullptr;
inline TForm9binaer* Form9binaer = nullptr;
inline TForm1hilfe* Form1hilfe = nullptr;
inline Tform2_zuaufwendig* form2_zuaufwendig = nullptr;
inline TForm3auffestplatte* Form3auffestplatte = nullptr;
inline TForm2papierkorb* Form2papierkorb = nullptr;
inline TForm2_addition* Form2_addition = nullptr;
inline TForm9_Merkzettel* Form9_Merkzettel = nullptr;
inline TForm9_Rechner* Form9_Rechner = nullptr;
inline TForm9einblenden* Form9einblenden = nullptr;
inline TForm4uebersicht* Form4uebersicht = nullptr;
inline TForm9frage_abbruch* Form9frage_abbruch = nullptr;
inline TForm3_vorlage* Form3_vorlage = nullptr;
inline TForm9loeschpuffer* Form9loeschpuffer = nullptr;
inline TForm9gleicheZeilen* Form9gleicheZeilen = nullptr;

// Creates the 42 windows in their fixed order, the main window first.
void Fenster_erzeugen();

// Every window object in creation order.
QList<QWidget*> alle_Fenster();
