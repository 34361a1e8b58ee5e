/*
 * Holds the key names, captions and section names of the nomination and money-game settings, and
 * derives the names that depend on a medal class, game or series. The lists are built on first use
 * and handed out by reference, so callers share one copy. Nothing here reads or writes a setting;
 * SchalterAn only judges a text already read. Medaillenklasse supplies the class names from which
 * the template sections and limit keys are formed.
 */
#include "Einstellungsschluessel.h"

#include "FuehrendeZahl.h"
#include "RundenGerade.h"

namespace {

Einstellungsschluessel Zahl(const char* name)
{
    // Read as UTF-8 because key names may hold umlauts, as "Sieg für Alle" does.
    return {QString::fromUtf8(name), Leseregel::Zahl};
}

Einstellungsschluessel Text(const char* name)
{
    return {QString::fromUtf8(name), Leseregel::Text};
}

} // namespace

bool SchalterAn(const QString& gespeichert)
{
    // A leading number of 1.4 rounds to 1 and is on; 1.5 rounds to 2 and is off.
    return RundenGerade(FührendeZahl(gespeichert)) == 1;
}

const std::array<Benennungsart, 8>& Benennungsarten()
{
    // The first number is a bit position, not a mask: 7 means 1 << 7 = 128, the value
    // strBenennungen tests for M. Medaillen has no limit key here, since Medaillengrenze gives it
    // by class.
    static const std::array<Benennungsart, 8> arten{{
        {0, QStringLiteral("VBCheck"), QStringLiteral("VBMax"),
         QStringLiteral("Verbandsmeisterschaft"),
         QStringLiteral("( Plova = VM, Atis = V, Brikon = VB, TauRIS = 8, Unikon = V )")},
        {1, QStringLiteral("WPCheck"), QStringLiteral("WPMax"),
         QStringLiteral("Weitstreckenmeisterschaft"),
         QStringLiteral("( Plova = WM, Atis = W, Brikon = WS, TauRIS = 7, Unikon = W )")},
        {2, QStringLiteral("PPCheck"), QStringLiteral("PPMax"), QStringLiteral("Präsidentenpokal"),
         QStringLiteral("( Plova = PP, Atis = P, Brikon = PP, TauRIS = 6, Unikon = P )")},
        {3, QStringLiteral("ACheck"), QStringLiteral("AMax"),
         QStringLiteral("1. RV-interne Benennung"),
         QStringLiteral("( Plova = VI1 / A, Atis = R1, Brikon = B1, TauRIS = 4, Unikon = A )")},
        {4, QStringLiteral("BCheck"), QStringLiteral("BMax"),
         QStringLiteral("2. RV-interne Benennung"),
         QStringLiteral("( Plova = VI2 / B, Atis = R2, Brikon = B2, TauRIS = 3, Unikon = B )")},
        {5, QStringLiteral("CCheck"), QStringLiteral("CMax"),
         QStringLiteral("3. RV-interne Benennung"),
         QStringLiteral("( Plova = VI3 / C, Atis = R3, Brikon = B3, TauRIS = 2, Unikon = C )")},
        {6, QStringLiteral("DCheck"), QStringLiteral("DMax"),
         QStringLiteral("4. RV-interne Benennung"),
         QStringLiteral("( nur eine Variante von Plova = D, TauRIS = 1, Unikon = D )")},
        {7, QStringLiteral("MEDCheck"), QString(), QStringLiteral("Medaillen"),
         QStringLiteral("( Plova = MED, Atis = M, Brikon = MD, TauRIS = 5, Unikon = M )")},
    }};
    return arten;
}

const QList<Einstellungsschluessel>& Benennungsschluessel()
{
    // The order differs from Benennungsarten: the medal keys stand between PPMax and Sportuhr's
    // successor ACheck, not at the end.
    static const QList<Einstellungsschluessel> schlüssel{
        Zahl("VBCheck"), Zahl("VBMax"),    Zahl("WPCheck"), Zahl("WPMax"),  Zahl("PPCheck"),
        Zahl("PPMax"),   Zahl("MEDCheck"), Zahl("MEDMax"),  Zahl("Bronze"), Zahl("Silber"),
        Zahl("Gold"),    Zahl("Sportuhr"), Zahl("ACheck"),  Zahl("AMax"),   Zahl("BCheck"),
        Zahl("BMax"),    Zahl("CCheck"),   Zahl("CMax"),    Zahl("DCheck"), Zahl("DMax"),
    };
    return schlüssel;
}

QString Medaillenklasse(qint64 klasse)
{
    switch (klasse) {
    case 1:
        return QStringLiteral("Bronze");
    case 2:
        return QStringLiteral("Silber");
    case 3:
        return QStringLiteral("Gold");
    case 4:
        return QStringLiteral("Sportuhr");
    default:
        return QStringLiteral("Keine");
    }
}

QStringList Medaillenklassen()
{
    QStringList namen;
    // The loop starts at 0 so that a position in the list equals the class number.
    for (int klasse = 0; klasse <= 4; ++klasse)
        namen.append(Medaillenklasse(klasse));
    return namen;
}

QString Benennungsvorlage(qint64 klasse)
{
    // The range is tested here because Medaillenklasse answers "Keine" for other classes, which
    // would otherwise yield a section "BenennungenKeine". Class 3 gives "BenennungenGold".
    return klasse >= 1 && klasse <= 4 ? BenennungenAbschnitt + Medaillenklasse(klasse) : QString();
}

QString Medaillengrenze(qint64 klasse)
{
    // Class 0 needs its own case: its limit key is not its class name "Keine".
    if (klasse == 0)
        return QStringLiteral("MEDMax");
    return klasse >= 1 && klasse <= 4 ? Medaillenklasse(klasse) : QString();
}

QString Geldspielabschnitt(int spiel)
{
    // The number is appended unchecked, so keeping it within 1 to 5 is up to the caller.
    return QStringLiteral("Geldspiel") + QString::number(spiel);
}

const QList<Einstellungsschluessel>& Geldspielschluessel()
{
    // These spellings, blanks and umlauts included, must match the key constants in the header,
    // such as SiegFuerAlleSchluessel.
    static const QList<Einstellungsschluessel> schlüssel{
        Text("Klasse1"), Text("Klasse2"),       Text("Klasse3"),       Text("Klasse4"),
        Text("Klasse5"), Text("Klasse6"),       Text("Klasse7"),       Text("Klasse8"),
        Text("Klasse9"), Text("Poul1"),         Text("Sieg1"),         Text("Poul2"),
        Text("Sieg2"),   Text("Poul3"),         Text("Sieg3"),         Text("Poul4"),
        Text("Sieg4"),   Text("Toto"),          Text("SerienA"),       Text("SerienB"),
        Text("TaubenA"), Text("TaubenB"),       Zahl("SerienCheck"),   Text("Korbgeld"),
        Text("Liste"),   Zahl("Sieg für Alle"), Zahl("Toto für Alle"),
    };
    return schlüssel;
}

QString Serientauben(char serie)
{
    // The letter is appended as given: 'A' yields "TaubenA", a small 'a' would yield "Taubena".
    return QStringLiteral("Tauben") + QLatin1Char(serie);
}
