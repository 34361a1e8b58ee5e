/*
 * Guards one device exchange and judges its reply. The step object keeps the main window disabled
 * for its lifetime, AntwortPrüfen lets a command go on with data alone, and PortSchließer closes
 * the port on scope exit.
 */
#include "Geraeteschritt.h"

#include "MsgBox.h"
#include "Plovaverbindung.h"

Geräteschritt::Geräteschritt(const QString& statustext)
    : m_statustext(statustext), m_fenster(HauptfensterHolen())
{
    // Without a main window the step still runs, just without the disabling.
    if (m_fenster)
        m_fenster->FreigegebenSetzen(false);
}

Geräteschritt::~Geräteschritt()
{
    if (m_fenster)
        m_fenster->FreigegebenSetzen(true);
}

Antwortart AntwortEinordnen(const QByteArray& antwort)
{
    // Whole texts are compared, so data that merely contain such a word stay data.
    if (antwort == Plovaverbindung::Fehlerantwort)
        return Antwortart::Verweigert;
    if (antwort == Plovaverbindung::Zeitüberschreitung)
        return Antwortart::Zeitüberschreitung;
    return antwort.isEmpty() ? Antwortart::Leer : Antwortart::Daten;
}

bool AntwortPrüfen(const QByteArray& antwort, const QString& fehlermeldung,
                   const QString& zeitmeldung)
{
    switch (AntwortEinordnen(antwort)) {
    case Antwortart::Verweigert:
        MsgBox(fehlermeldung, vbExclamation);
        return false;
    case Antwortart::Zeitüberschreitung:
        MsgBox(zeitmeldung + QStringLiteral("\nPrüfen Sie die Kommunikation zum Bediengerät."),
               vbExclamation);
        return false;
    case Antwortart::Leer:
        return false;
    case Antwortart::Daten:
        break;
    }
    return true;
}

PortSchließer::~PortSchließer()
{
    m_verbindung.PortSchließen();
}
