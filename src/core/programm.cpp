#include "core/programm.h"

#include "core/dateisystem.h"
#include "core/papierkorb.h"
#include "platform/plattform.h"

#include <QFileInfo>

QString Programmdatei()
{
    return kelvo::plattform().programmdatei();
}

QString Programmordner()
{
    QString ordner = QFileInfo(Programmdatei()).absolutePath();
    if (!ordner.endsWith(QLatin1Char('/')))
        ordner += QLatin1Char('/');
    return ordner;
}

QString Programmname()
{
    return QFileInfo(Programmdatei()).completeBaseName();
}

QString Instanzdatei()
{
    return Programmordner() + QStringLiteral("kelvo_gestartet.ini");
}

void Aufraeumen_beim_Start()
{
    const QDateTime jetzt = kelvo::plattform().jetzt();
    kelvo::alteTemporaerdateienEntfernen(Programmordner(), jetzt);
    kelvo::alteTemporaerdateienEntfernen(Papierkorb_Ordner(), jetzt);
    kelvo::papierkorbSeitendateienAufraeumen(jetzt);
}
