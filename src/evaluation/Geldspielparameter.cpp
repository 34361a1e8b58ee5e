/*
 * Normalises amount texts, checks series sizes and carries the game sections from a working ini
 * over to the program ini. The copy's values are all read first, gathered into one list and handed
 * over in a single write.
 */
#include "Geldspielparameter.h"

#include "Einstellungsschluessel.h"
#include "Fehler.h"
#include "FuehrendeZahl.h"
#include "Inifile.h"
#include "Kommazahl.h"
#include "Programmordner.h"

namespace Geldspielparameter {

QString Arbeitskopie()
{
    return Programmordner::VorhandeneDatei(QStringLiteral("geld.ini"));
}

std::optional<QString> Betrag(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Only a Fehler from reading or formatting counts as "no amount"; other exceptions pass
    // through to the caller.
    try {
        return Dezimal(KommazahlLesenDoppelt(text), 2);
    } catch (const Fehler&) {
        return std::nullopt;
    }
}

bool SerienVollständig(bool serienCheck, const QString& taubenA, const QString& taubenB)
{
    return !serienCheck || (FührendeZahl(taubenA) != 0 && FührendeZahl(taubenB) != 0);
}

void Zurückschreiben(const Inifile& kopie, Inifile& programm)
{
    QStringList abschnitte;
    for (int spiel = 1; spiel <= 5; ++spiel)
        abschnitte << Geldspielabschnitt(spiel);
    const QList<Iniabschnitt> werte = kopie.Abschnitte(abschnitte);
    QList<Inieintrag> einträge;
    // Index i picks both the section name and its values, so the two lists must keep the same
    // order.
    for (qsizetype i = 0; i < abschnitte.size(); ++i)
        for (const Einstellungsschluessel& schlüssel : Geldspielschluessel())
            einträge.append({abschnitte[i], schlüssel.name, werte[i].StringValue(schlüssel.name)});
    programm.Schreiben(einträge);
}

} // namespace Geldspielparameter
