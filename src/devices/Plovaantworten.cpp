#include "Plovaantworten.h"

#include "Globale.h"
#include "Mindestversion.h"
#include "Plovabefehle.h"
#include "Plovaverbindung.h"

namespace Plovaantworten {

namespace {

// `länge` characters from `versatz` after the first `marke` in the reply; empty without one.
QString Nach(const QByteArray& antwort, const QByteArray& marke, int versatz, int länge)
{
    const qsizetype stelle = antwort.indexOf(marke);
    return stelle < 0 ? QString() : QString::fromLatin1(antwort.mid(stelle + versatz, länge));
}

} // namespace

std::optional<QByteArray> Nutzdaten(const QByteArray& antwort)
{
    const qsizetype ende = antwort.indexOf(Plova::EOT, 1);
    if (antwort.isEmpty() || ende < 0)
        return std::nullopt;
    return antwort.mid(1, ende - 1);
}

Verbindungsantwort VerbindungsantwortLesen(const QByteArray& achtzehn)
{
    return {achtzehn.left(10), achtzehn.mid(10, 8)};
}

Versionsantwort VersionsantwortLesen(const QByteArray& antwort)
{
    Versionsantwort version;
    version.uhr = antwort.contains("BRD");
    version.erkannt = version.uhr || antwort.contains("V5.0") || antwort.contains("V4.0");
    version.mitUhrenzeiten = version.uhr || antwort.contains("V5.04");
    version.versionstext = antwort.mid(1, 14);
    if (version.mitUhrenzeiten)
        version.transponder = antwort.mid(15, 8);
    version.versionsnummer =
        version.uhr ? Nach(antwort, "BRD 1.", 4, 3) : Nach(antwort, "V5.", 1, 4);
    return version;
}

bool ZweiteAbfrageNötig(const QByteArray& antwort)
{
    if (antwort.isEmpty())
        return false;
    return antwort == Plovaverbindung::Fehlerantwort || !VersionsantwortLesen(antwort).erkannt;
}

QByteArray VersionAbfragen(Plovaverbindung& verbindung)
{
    const QByteArray antwort = verbindung.PlovaBefehl(Plova::BefehlVersion);
    return ZweiteAbfrageNötig(antwort) ? verbindung.PlovaBefehl(Plova::BefehlVersion2) : antwort;
}

bool VersionAusreichend(const Versionsantwort& version)
{
    const QString minimum = VersionenIni.StringValue(
        Mindestversion::Abschnitt, version.uhr ? Mindestversion::Uhr : Mindestversion::Steuergerät);
    return Mindestversion::Erfüllt(version.versionsnummer, minimum);
}

std::optional<Zuechternummernantwort> ZuechternummerLesen(const QByteArray& antwort)
{
    const auto daten = Nutzdaten(antwort);
    if (!daten || daten->size() != 11)
        return std::nullopt;
    return Zuechternummernantwort{*daten, *daten == QByteArray(11, '\0')};
}

std::optional<QByteArray> SeriennummerLesen(const QByteArray& antwort)
{
    return Nutzdaten(antwort);
}

std::optional<Uhrenzeiten> UhrenzeitenLesen(const QByteArray& antwort)
{
    const auto daten = Nutzdaten(antwort);
    if (!daten || daten->size() != 42)
        return std::nullopt;
    Uhrenzeiten zeiten{daten->left(14), daten->mid(14, 14), daten->mid(28, 14), false};
    const QByteArray letzte26 = daten->right(26);
    zeiten.ohneKontrollschlag =
        daten->right(28) == "0000200000000000002000000000" || letzte26 == QByteArray(26, '0');
    return zeiten;
}

QList<Flugdatenstück> FlugdatenLesen(const QByteArray& antwort)
{
    const auto daten = Nutzdaten(antwort);
    if (!daten || daten->isEmpty())
        return {};
    return FlugdatenTeilen(*daten);
}

QList<Flugdatenstück> FlugdatenTeilen(const QByteArray& daten)
{
    QList<Flugdatenstück> stücke;
    for (const QByteArray& text : daten.split(Plova::TAB)) {
        Flugdatenstück stück{text, std::nullopt};
        if (text.size() == 69)
            stück.satz =
                Flugdatensatz{text.left(8),    text.mid(8, 6),   text.mid(14, 2), text.mid(16, 24),
                              text.mid(40, 4), text.mid(58, 10), text.at(68)};
        stücke.append(stück);
    }
    return stücke;
}

} // namespace Plovaantworten
