/*
 * Finds an outside tool through the program ini and starts it. Starten takes the path from Pfad,
 * looks for the file on disk and launches it; either failure ends in a message from Melden.
 */
#include "Hilfsprogramme.h"

#include "Aussenprogramm.h"
#include "Dateitests.h"
#include "Globale.h"
#include "MsgBox.h"
#include "Programmordner.h"

#include <QDir>

namespace Hilfsprogramme {

namespace {

void Melden(const Werkzeug& werkzeug, const QString& was, const QString& pfad)
{
    MsgBox(QStringLiteral("%1 %2:\n%3\n\nDen Pfad des Programms legt der Eintrag \"%4\" im "
                          "Abschnitt [%5] der Datei \"Brevolux.ini\" fest.")
               .arg(werkzeug.bezeichnung, was, pfad, werkzeug.schlüssel, Abschnitt),
           vbExclamation);
}

} // namespace

QString Pfad(const Werkzeug& werkzeug)
{
    // Trimmed, so a value of blanks counts as unset and the default applies.
    const QString eingestellt = ProgrammIni.StringValue(Abschnitt, werkzeug.schlüssel).trimmed();
    if (eingestellt.isEmpty())
        return Programmordner::VorhandeneDatei(werkzeug.vorgabe);
    return QDir::isAbsolutePath(eingestellt) ? eingestellt
                                             : Programmordner::VorhandeneDatei(eingestellt);
}

void Starten(const Werkzeug& werkzeug)
{
    const QString pfad = Pfad(werkzeug);
    // The file as the folder spells it: the test for it matches without regard to case.
    const QString datei = DateiFinden(pfad);
    // The first message names the path searched for, as no file name was found; the second names
    // the file as found on disk.
    if (datei.isEmpty())
        Melden(werkzeug, QStringLiteral("wurde nicht gefunden"), pfad);
    else if (!Außenprogramm::Starten(datei))
        Melden(werkzeug, QStringLiteral("konnte nicht gestartet werden"), datei);
}

} // namespace Hilfsprogramme
