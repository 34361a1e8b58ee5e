#include "Flugdatenimport.h"
#include "Satzbeschreibung.h"
#include "Taubenflugdaten.h"
#include "Uebergabedatei.h"
#include "Vorpruefung.h"
#include "Zuechterflugdaten.h"

#include <algorithm>

using namespace Übergabedatei;

namespace {

char Satztyp(QByteArrayView zeile)
{
    return zeile.isEmpty() ? ' ' : zeile.at(0);
}

// A number of the W file: its readers skip blanks in it.
constexpr Satzfeld Zahlfeld(Feld feld, bool ende)
{
    return Inhaltsfeld(feld, Feldinhalt::Zahl, ende);
}

// The records as the export writes them. A record "1" to "4" may end after any of its fields
// from its key and what it is about on, as another office's program may write it: the import
// fills it up with "0". The W file's header may end after any field from the release on, since
// the import reads no more of it.
const Satzbeschreibung& Kopfbeschreibung()
{
    static const Satzbeschreibung satz{Satzart("0"),
                                       Zahlfeld(Kopf::Auflaß, true),
                                       Festfeld(Kopf::Nullen, "0000", true),
                                       Textfeld(Kopf::Ortsname, Zeichensatz::Oem, true),
                                       Textfeld(Kopf::Platz, Zeichensatz::Oem, true),
                                       Zahlfeld(Kopf::Breite, true),
                                       Zahlfeld(Kopf::Länge, true),
                                       Inhaltsfeld(Kopf::Flugleiter, Feldinhalt::Flugleiter)};
    return satz;
}

// A fancier in the race (54 characters) or, ending after his loft, one who is not (45).
const Satzbeschreibung& Züchterbeschreibung()
{
    static const Satzbeschreibung satz{
        Satzart("1"),
        Zahlfeld(Vereinsnummer, false),
        Zahlfeld(Züchternummer, true),
        Zahlfeld(Züchter::Gesetzt, true),
        Textfeld(Züchter::Name, Zeichensatz::Oem, true),
        Zahlfeld(Züchter::Breite, true),
        Zahlfeld(Züchter::Länge, true),
        Festfeld(Züchter::Eins, "1", true),
        Inhaltsfeld(Züchter::Mitgliedschaft, Feldinhalt::Mitgliedschaft, true),
        Zahlfeld(Züchter::MGNummer, true)};
    return satz;
}

// The clock record as this program writes it, or, `fremd`, as the transfer files' reader takes
// it besides: the key alone, and a letter as the clock or first in the times (clock 3, no
// times).
const Satzbeschreibung& Uhrbeschreibung(bool fremd)
{
    const auto beschreibung = [](bool fremd) {
        return Satzbeschreibung{
            Satzart("2"),
            Zahlfeld(Vereinsnummer, false),
            Zahlfeld(Züchternummer, fremd),
            fremd ? Inhaltsfeld(Uhr::Uhrnummer, Feldinhalt::UhrOderBuchstabe, true)
                  : Zahlfeld(Uhr::Uhrnummer, true),
            fremd ? Inhaltsfeld(Uhr::Gestellt, Feldinhalt::ZeitenOderBuchstabe, true)
                  : Zahlfeld(Uhr::Gestellt, true),
            Zahlfeld(Uhr::Kontrolltag, true),
            Zahlfeld(Uhr::Kontrollschlag, true),
            Zahlfeld(Uhr::Kontrollzeit, true),
            Inhaltsfeld(Uhr::Fernabschlag, Feldinhalt::Schalter)};
    };
    static const Satzbeschreibung eigen = beschreibung(false);
    static const Satzbeschreibung anders = beschreibung(true);
    return fremd ? anders : eigen;
}

// A pigeon (92 characters, 82 without an electronic ring, 88 or 90 with a shorter one), in the
// shape of its ring.
const Satzbeschreibung& Taubenbeschreibung(QByteArrayView zeile)
{
    const auto beschreibung = [](QList<Feld> nummer) {
        QList<Satzfeld> felder{
            Satzart("3"), Zahlfeld(Vereinsnummer, false), Zahlfeld(Züchternummer, false),
            Inhaltsfeld(Taube::Kennung, Feldinhalt::Kennung), Zahlfeld(Taube::Jahrgang, false)};
        for (const Feld& feld : nummer)
            felder << Zahlfeld(feld, false);
        felder << Inhaltsfeld(Taube::Geschlecht, Feldinhalt::Geschlecht, true)
               << Zahlfeld(Taube::Uhrnummer, true)
               // The arrival's reader has its own message for a faulty one.
               << Textfeld(Taube::Ankunft, Zeichensatz::Ansi, true)
               << Inhaltsfeld(Taube::Benennungen, Feldinhalt::Benennungen, true)
               << Zahlfeld(Taube::AktionSK, true) << Zahlfeld(Taube::Sonderserie, true);
        for (int spiel = 0; spiel < Taubenflugdaten::Spiele; ++spiel)
            for (int spalte = 0; spalte < static_cast<int>(Taubenflugdaten::Einsatzspalten.size());
                 ++spalte)
                felder << Zahlfeld(Taube::Einsatz(spiel, spalte), true);
        felder << Inhaltsfeld(Taube::ERing, Feldinhalt::RingAmEnde);
        return Satzbeschreibung(felder);
    };
    static const Satzbeschreibung mitVerband = beschreibung({Taube::Verband, Taube::LfdNr});
    static const Satzbeschreibung ohneVerband = beschreibung({Taube::LfdNrOhneVerband});
    return RingMitVerband(Spaltentext(zeile, Taube::Kennung.von, Taube::Kennung.bis).toUpper())
               ? mitVerband
               : ohneVerband;
}

const Satzbeschreibung& Geldbeschreibung()
{
    static const Satzbeschreibung satz = [] {
        QList<Satzfeld> felder{Satzart("4"), Zahlfeld(Vereinsnummer, false),
                               Zahlfeld(Züchternummer, false), Zahlfeld(Geld::SpielNr, true)};
        for (int i = 0; i < Züchterflugdaten::Geldfelder; ++i)
            felder << Zahlfeld(Geld::Betrag(i), true);
        return Satzbeschreibung(felder);
    }();
    return satz;
}

const Satzbeschreibung& Folgeflugbeschreibung()
{
    static const Satzbeschreibung satz{
        Satzart("5"), Zahlfeld(Folgeflug::Auflaß, false),
        Textfeld(Folgeflug::Ortsname, Zeichensatz::Ansi),
        Textfeld(Folgeflug::Richtung, Zeichensatz::Ansi), Zahlfeld(Folgeflug::Breite, false),
        Zahlfeld(Folgeflug::Länge, false),
        Inhaltsfeld(Folgeflug::Flugleiter, Feldinhalt::Flugleiter, true),
        // Its reader removes the blanks around the line.
        Restfeld(Folgeflug::Flugleiter.bis + 1, Feldinhalt::Leer)};
    return satz;
}

const Satzbeschreibung& Vereinsbeschreibung()
{
    static const Satzbeschreibung satz{
        Satzart("8"), Zahlfeld(Verein::VNr, false), Festfeld(Verein::Leer, "   "),
        Textfeld(Verein::Name, Zeichensatz::Ansi), Zahlfeld(Verein::Verband, false)};
    return satz;
}

const Satzbeschreibung& Reiseplanbeschreibung()
{
    static const Satzbeschreibung satz{Satzart("F"),
                                       Zahlfeld(Reiseplan::Nummer, false),
                                       Zahlfeld(Reiseplan::Auflaß, false),
                                       Textfeld(Reiseplan::Ortsname, Zeichensatz::Ansi),
                                       Zahlfeld(Reiseplan::Breite, false),
                                       Zahlfeld(Reiseplan::Länge, false),
                                       Zahlfeld(Reiseplan::Medaille, false)};
    return satz;
}

// The weather records "6" and "7": the first 100 characters of a text; "90" to "93": texts of
// any length. No reader takes them apart.
const Satzbeschreibung& Textbeschreibung(char art)
{
    static const Satzbeschreibung sechs{Satzart("6"),
                                        Restfeld(2, Feldinhalt::FreierText, 1 + Wetterkurz)};
    static const Satzbeschreibung sieben{Satzart("7"),
                                         Restfeld(2, Feldinhalt::FreierText, 1 + Wetterkurz)};
    static const Satzbeschreibung neun{Satzart("9"), Restfeld(2, Feldinhalt::FreierText)};
    return art == '6' ? sechs : art == '7' ? sieben : neun;
}

bool Buchstabe(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The record of a line by its type; the version line and other lines beginning with "*" are
// free, and so is a line of an unknown type (a letter): its reader passes it over inside a
// fancier's block and reports it out of order elsewhere.
const Satzbeschreibung* Beschreibung(QByteArrayView zeile, const Importdialekt& dialekt)
{
    const char art = Satztyp(zeile);
    switch (art) {
    case '0':
        // The transfer files' reader passes their header over unread, whatever another
        // program writes there.
        return dialekt.kopfPrüfen ? &Kopfbeschreibung() : &Freizeile();
    case '1':
        return &Züchterbeschreibung();
    case '2':
        return &Uhrbeschreibung(dialekt.uhrDreiErsatz);
    case '3':
        return &Taubenbeschreibung(zeile);
    case '4':
        return &Geldbeschreibung();
    case '5':
        return &Folgeflugbeschreibung();
    case '6':
    case '7':
    case '9':
        return &Textbeschreibung(art);
    case '8':
        return &Vereinsbeschreibung();
    case 'F':
        return &Reiseplanbeschreibung();
    case '*':
        return &Freizeile();
    default:
        return Buchstabe(art) ? &Freizeile() : nullptr;
    }
}

// A last line without line end of this program's file: cut unless it is the closing message
// record or as long as the full form of its record. A record of free length ("90" to "92") or
// of no known type always has its line end.
bool EigeneZeileAbgeschnitten(QByteArrayView zeile, const Importdialekt& dialekt)
{
    if (zeile.startsWith("93"))
        return false;
    const Satzbeschreibung* satz = Beschreibung(zeile, dialekt);
    if (!satz || satz == &Freizeile() || Satztyp(zeile) == '9')
        return true;
    return zeile.size() < satz->Vollänge(zeile);
}

// A last line without line end of a transfer file that another program wrote: cut when it is
// shorter than the shortest form of a fancier, clock, pigeon or stake record as the export
// writes them.
bool FremdeZeileAbgeschnitten(QByteArrayView zeile)
{
    const QByteArrayView satz = GetrimmteAnsicht(zeile);
    switch (Satztyp(satz)) {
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

} // namespace

Dateiart Flugdatendatei(const Importdialekt& dialekt)
{
    Dateiart art{QStringLiteral("Übergabedatei"),
                 // A blank may stand for a leading zero of the key.
                 [](const QByteArray& zeile) {
                     const QByteArrayView schlüssel =
                         Spaltenansicht(zeile, Schlüssel.von, Schlüssel.bis);
                     return Satztyp(zeile) == '1' && schlüssel.size() == Schlüssel.Stellen() &&
                            GetrimmteAnsicht(schlüssel).size() > 0 &&
                            std::all_of(schlüssel.begin(), schlüssel.end(),
                                        [](char c) { return (c >= '0' && c <= '9') || c == ' '; });
                 },
                 [&dialekt](QByteArrayView zeile) {
                     return dialekt.eigeneZeilenenden ? EigeneZeileAbgeschnitten(zeile, dialekt)
                                                      : FremdeZeileAbgeschnitten(zeile);
                 },
                 [&dialekt](QByteArrayView zeile) { return Beschreibung(zeile, dialekt); }};
    art.getrimmt = false;
    return art;
}
