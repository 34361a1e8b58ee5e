#include "Flugdatenimport.h"
#include "Taubenflugdaten.h"
#include "Uebergabedatei.h"
#include "Vorpruefung.h"
#include "Zuechterflugdaten.h"

#include <QStringList>

using namespace Übergabedatei;

namespace {

char Satzart(QByteArrayView zeile)
{
    return zeile.isEmpty() ? ' ' : zeile.at(0);
}

// A last line without line end of this program's file: cut unless it is the closing message
// record or as long as the longest form of its record; a record of free length (the whole
// weather texts "90", "91", the complaint deadline "92") or of no known type is always
// followed by CR LF.
bool EigeneZeileAbgeschnitten(QByteArrayView zeile)
{
    if (zeile.startsWith("93"))
        return false;
    int länge = 0;
    switch (Satzart(zeile)) {
    case '0':
        länge = Kopf::Satzlänge;
        break;
    case '1':
        länge = Züchter::Satzlänge;
        break;
    case '2':
        länge = Uhr::Satzlänge;
        break;
    case '3':
        länge = Taube::Satzlänge;
        break;
    case '4':
        länge = Geld::Satzlänge;
        break;
    case '5':
        länge = Folgeflug::Satzlänge;
        break;
    case '6':
    case '7':
        länge = 1 + Wetterkurz;
        break;
    case '8':
        länge = Verein::Satzlänge;
        break;
    case 'F':
        länge = Übergabedatei::Reiseplan::Satzlänge;
        break;
    default:
        return true;
    }
    return zeile.size() < länge;
}

// A last line without line end of a transfer file that another program wrote: cut when it is
// shorter than the shortest form of a fancier, clock, pigeon or stake record.
bool FremdeZeileAbgeschnitten(QByteArrayView zeile)
{
    const QByteArrayView satz = GetrimmteAnsicht(zeile);
    switch (Satzart(satz)) {
    case '1':
        return satz.size() < Züchter::Kurzlänge;
    case '2':
        return satz.size() < Uhr::Satzlänge - 1;
    case '3':
        return satz.size() < Taube::ERing.von - 1;
    case '4':
        return satz.size() < Geld::Satzlänge;
    default:
        return false;
    }
}

// The stakes of the five games in a pigeon record, in their order.
QList<Feld> Einsatzfelder()
{
    QList<Feld> felder;
    for (int spiel = 0; spiel < Taubenflugdaten::Spiele; ++spiel)
        for (int spalte = 0; spalte < static_cast<int>(Taubenflugdaten::Einsatzspalten.size());
             ++spalte)
            felder << Taube::Einsatz(spiel, spalte);
    return felder;
}

// The twenty amounts of a stake record.
QList<Feld> Betragsfelder()
{
    QList<Feld> felder;
    for (int i = 0; i < Züchterflugdaten::Geldfelder; ++i)
        felder << Geld::Betrag(i);
    return felder;
}

// The fields of a record that the import reads, in their order, and how many of them a record
// holds at the least: the key and what the record is about.
struct Satzaufbau
{
    QList<Feld> felder;
    qsizetype pflicht;
};

// Nothing for a record the import does not take apart. Formed once: the check runs per line.
const Satzaufbau* Aufbau(char art)
{
    static const Satzaufbau züchter{{Vereinsnummer, Züchternummer, Züchter::Gesetzt, Züchter::Name,
                                     Züchter::Breite, Züchter::Länge, Züchter::Eins,
                                     Züchter::Mitgliedschaft, Züchter::MGNummer},
                                    2};
    static const Satzaufbau uhr{{Vereinsnummer, Züchternummer, Uhr::Uhrnummer, Uhr::Gestellt,
                                 Uhr::Kontrolltag, Uhr::Kontrollschlag, Uhr::Kontrollzeit,
                                 Uhr::Fernabschlag},
                                3};
    // The electronic ring, a text at its end, may be shorter or missing.
    static const Satzaufbau taube{
        QList<Feld>{Vereinsnummer, Züchternummer, Taube::Ring, Taube::Geschlecht, Taube::Uhrnummer,
                    Taube::Ankunft, Taube::Benennungen, Taube::AktionSK, Taube::Sonderserie} +
            Einsatzfelder(),
        4};
    static const Satzaufbau geld{
        QList<Feld>{Vereinsnummer, Züchternummer, Geld::SpielNr} + Betragsfelder(), 3};
    switch (art) {
    case '1':
        return &züchter;
    case '2':
        return &uhr;
    case '3':
        return &taube;
    case '4':
        return &geld;
    default:
        return nullptr;
    }
}

// The import fills a short record with "0", so a record may end after any of its fields from
// the last it must hold on, but not inside one, where a character was lost. A signed field with
// its sign takes a column more and moves the ends after it; a number wider than its field, which
// the writer writes whole, makes the whole record longer.
QList<Längenbereich> Feldenden(QByteArrayView zeile, const Satzaufbau& aufbau)
{
    QList<Längenbereich> enden;
    enden.reserve(aufbau.felder.size());
    int versatz = 0;
    for (qsizetype i = 0; i < aufbau.felder.size(); ++i) {
        const Feld& feld = aufbau.felder[i];
        const qsizetype anfang = feld.von - 1 + versatz;
        if (feld.vorzeichen && anfang < zeile.size() && zeile[anfang] == '-')
            ++versatz;
        if (i + 1 >= aufbau.pflicht)
            enden.append({feld.bis + versatz, feld.bis + versatz});
    }
    enden.back().bis = OhneGrenze;
    return enden;
}

// The number fields the import reads; the pigeon's arrival has its reader's own rule for a
// faulty value, and so have the clock record's times for an impossible date or time.
QList<Feld> Zahlenfelder(const QByteArray& zeile, const Importdialekt& dialekt)
{
    static const QList<Feld> züchter{Vereinsnummer, Züchternummer, Züchter::Gesetzt,
                                     Züchter::Breite, Züchter::Länge};
    static const QList<Feld> züchterMitNummer = züchter + QList<Feld>{Züchter::MGNummer};
    static const QList<Feld> uhr{Vereinsnummer,    Züchternummer,    Uhr::Uhrnummer,
                                 Uhr::Gestellt,    Uhr::Kontrolltag, Uhr::Kontrollschlag,
                                 Uhr::Kontrollzeit};
    const auto taube = [](const QList<Feld>& ring) {
        return QList<Feld>{Vereinsnummer, Züchternummer, Taube::Jahrgang} + ring +
               QList<Feld>{Taube::Uhrnummer, Taube::AktionSK, Taube::Sonderserie} + Einsatzfelder();
    };
    static const QList<Feld> taubeMitVerband = taube({Taube::Verband, Taube::LfdNr});
    static const QList<Feld> taubeOhneVerband = taube({Taube::LfdNrOhneVerband});
    static const QList<Feld> geld =
        QList<Feld>{Vereinsnummer, Züchternummer, Geld::SpielNr} + Betragsfelder();
    switch (Satzart(zeile)) {
    case '1':
        // The transfer files' short record has no membership number.
        return dialekt.züchterlänge >= Züchter::MGNummer.bis ? züchterMitNummer : züchter;
    case '2':
        return uhr;
    case '3':
        return RingMitVerband(Spaltentext(zeile, Taube::Kennung.von, Taube::Kennung.bis).toUpper())
                   ? taubeMitVerband
                   : taubeOhneVerband;
    case '4':
        return geld;
    default:
        return {};
    }
}

} // namespace

Dateiart Flugdatendatei(const Importdialekt& dialekt)
{
    Dateiart art{
        QStringLiteral("Übergabedatei"),
        [](const QByteArray& zeile) {
            return Satzart(zeile) == '1' && ZiffernImFeld(zeile, Schlüssel);
        },
        dialekt.eigeneZeilenenden ? EigeneZeileAbgeschnitten : FremdeZeileAbgeschnitten,
        [](const QByteArray& zeile) -> QList<std::pair<int, int>> {
            switch (Satzart(zeile)) {
            case '0':
                return {{Kopf::Ortsname.von - 1, Kopf::Ortsname.Stellen() + Kopf::Platz.Stellen()}};
            case '1':
                return {{Züchter::Name.von - 1, Züchter::Name.Stellen()}};
            default:
                return {};
            }
        },
        [&dialekt](const QByteArray& zeile) { return Zahlenfelder(zeile, dialekt); },
        [](const QByteArray& zeile) -> QList<Längenbereich> {
            const auto aufbau = Aufbau(Satzart(zeile));
            return aufbau ? Feldenden(zeile, *aufbau) : QList<Längenbereich>();
        },
        [](const QByteArray& zeile) -> QList<Feld> {
            if (Satzart(zeile) != '3')
                return {};
            return {Taube::ERing};
        }};
    art.leerInZahlen = true;
    return art;
}
