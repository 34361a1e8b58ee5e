#include "Uebergabedatei.h"

#include "Austauschdatei.h"
#include "Codepage.h"
#include "Kalenderwoche.h"
#include "Taubenflugdaten.h"
#include "Texthelfer.h"
#include "Zuechterflugdaten.h"

#include <QStringList>

namespace Übergabedatei {

namespace {

constexpr qint64 Fremdverein = 100;
constexpr auto Zahl = Feldinhalt::Zahl;
constexpr auto Ungelesen = Feldinhalt::Ungelesen;

// A record that no reader reads: each field as written.
constexpr Satzfeld Unbeachtet(Satzfeld f)
{
    f.inhalt = Ungelesen;
    return f;
}

QByteArray Benennungsbuchstaben(const QVariant& benennungen)
{
    const qint64 bits = benennungen.toLongLong();
    QByteArray buchstaben(Taube::Benennungen.Stellen(), ' ');
    for (size_t i = 0; i < Taube::Benennungsbits.size(); ++i)
        if (bits & Taube::Benennungsbits[i])
            buchstaben[static_cast<qsizetype>(i)] = Taube::Benennungsbuchstaben[i];
    return buchstaben;
}

// The ring's marker in positions 7-8: the shape without federation number is tested first,
// whatever the country; only an upper-case "D" is German, every other ring with a federation
// number is "A ".
QVariant Kennung(const Taubendaten& taube)
{
    if (taube.verband.toLongLong() == 0)
        return taube.land;
    return NullZuLeer(taube.land).trimmed() == QLatin1String("D") ? QStringLiteral("  ")
                                                                  : QStringLiteral("A ");
}

// The fancier record's values; `gesetzt` "000" in the short record.
QList<Feldwert> Züchterwerte(const Züchterdaten& züchter, const QVariant& gesetzt)
{
    return {{Schlüssel, Züchterschlüssel(züchter)},
            {Züchter::Gesetzt, gesetzt},
            {Züchter::Name, züchter.name},
            {Züchter::Breite, züchter.breite},
            {Züchter::Länge, züchter.länge},
            {Züchter::Mitgliedschaft, Mitgliedscode(züchter.aktiv)},
            {Züchter::MGNummer, züchter.mgNummer}};
}

// A record "6", "7", "90", "91" or "92": the type and the text, when there is one.
void Textsatz(QByteArray& sätze, const char* art, const QByteArray& text)
{
    if (!text.isEmpty())
        sätze += art + text + "\r\n";
}

} // namespace

const Satzbeschreibung& Kopfbeschreibung()
{
    // The W file's reader compares the release; the digits of "0000" behind it, which no reader
    // reads, show a release that lost a digit. What follows no reader reads.
    static const Satzbeschreibung satz{
        Satzart("0"),
        Datumsfeld(Kopf::Auflaß, u"ddmmyyhhnn", Zahl, true),
        Ziffernfest(Kopf::Nullen, "0000", true),
        Frei(Textfeld(Kopf::Ortsname, Zeichensatz::Oem, Schreibweise::Links)),
        Frei(Textfeld(Kopf::Platz, Zeichensatz::Oem, Schreibweise::Links)),
        Frei(Zahlfeld(Kopf::Breite, Zahl)),
        Frei(Zahlfeld(Kopf::Länge, Zahl)),
        Restfeld(Kopf::Flugleiter.von, Ungelesen)};
    return satz;
}

// A fancier in the race (54 characters) or, ending after his loft, one who is not (45); it may
// end after any field from the key on, as another office's program may write it, which the
// reader fills up with "0". A note may follow either written form. The readers skip the eighth
// digit of each coordinate, the "1" before the membership code, which another writer may write
// otherwise, and the code itself. The W reader fills every line up with "0" to 54 characters or
// cuts it there and reads the membership number from columns 49-54: a line of 54 characters is
// the full record even where a blank or a tab stands in place of that "1", and a note after the
// short record is one only where those columns give no number.
const Satzbeschreibung& Züchterbeschreibung()
{
    static const Satzbeschreibung satz{
        Satzart("1"),
        Inhaltsfeld(Schlüssel, Zahl, Schreibweise::Wie, true),
        Zahlfeld(Züchter::Gesetzt, Zahl, true),
        Textfeld(Züchter::Name, Zeichensatz::Oem, Schreibweise::Links, true),
        Koordinatenfeld(Züchter::Breite, Zahl, true),
        Kurzform(Koordinatenfeld(Züchter::Länge, Zahl)),
        ZiffernfestNachKurzform(Züchter::Eins, "1", true),
        Inhaltsfeld(Züchter::Mitgliedschaft, Ungelesen, Schreibweise::Wie, true),
        Zahlfeld(Züchter::MGNummer, Zahl)};
    return satz;
}

const Satzbeschreibung& Uhrbeschreibung()
{
    static const Satzbeschreibung satz{
        Satzart("2"),
        Inhaltsfeld(Schlüssel, Zahl, Schreibweise::Wie),
        Zahlfeld(Uhr::Uhrnummer, Zahl, true),
        Datumsfeld(Uhr::Gestellt, u"ddmmhhnnss", Zahl, true),
        Datumsfeld(Uhr::Kontrolltag, u"ddmm", Zahl, true),
        Datumsfeld(Uhr::Kontrollschlag, u"hhnnss", Zahl, true),
        Datumsfeld(Uhr::Kontrollzeit, u"hhnnss", Zahl, true),
        Inhaltsfeld(Uhr::Fernabschlag, Feldinhalt::Schalter, Schreibweise::Wie)};
    return satz;
}

// A pigeon (92 characters, 82 without an electronic ring, 88 or 90 with a shorter one); it may
// end after any field from the sex on.
const Satzbeschreibung& Taubenbeschreibung(bool mitVerband)
{
    const auto beschreibung = [](QList<Feld> nummer) {
        QList<Satzfeld> felder{
            Satzart("3"), Inhaltsfeld(Schlüssel, Zahl, Schreibweise::Wie),
            Inhaltsfeld(Taube::Kennung, Feldinhalt::Kennung, Schreibweise::Rechts),
            Zahlfeld(Taube::Jahrgang, Zahl)};
        for (const Feld& feld : nummer)
            felder << Zahlfeld(feld, Zahl);
        felder << Inhaltsfeld(Taube::Geschlecht, Feldinhalt::Geschlecht, Schreibweise::Rechts, true)
               << Zahlfeld(Taube::Uhrnummer, Zahl, true)
               // The arrival's reader has its own message for a faulty one.
               << Datumsfeld(Taube::Ankunft, u"ddmmhhnnss", Feldinhalt::Text, true)
               << Inhaltsfeld(Taube::Benennungen, Feldinhalt::Benennungen, Schreibweise::Wie, true)
               << Zahlfeld(Taube::AktionSK, Zahl, true) << Zahlfeld(Taube::Sonderserie, Zahl, true);
        for (int spiel = 0; spiel < Taubenflugdaten::Spiele; ++spiel)
            for (int spalte = 0; spalte < static_cast<int>(Taubenflugdaten::Einsatzspalten.size());
                 ++spalte)
                felder << Zahlfeld(Taube::Einsatz(spiel, spalte), Zahl, true);
        felder << Inhaltsfeld(Taube::ERing, Feldinhalt::RingAmEnde, Schreibweise::Wie);
        return Satzbeschreibung(felder);
    };
    static const Satzbeschreibung mit = beschreibung({Taube::Verband, Taube::LfdNr});
    static const Satzbeschreibung ohne = beschreibung({Taube::LfdNrOhneVerband});
    return mitVerband ? mit : ohne;
}

const Satzbeschreibung& Geldbeschreibung()
{
    static const Satzbeschreibung satz = [] {
        QList<Satzfeld> felder{Satzart("4"), Inhaltsfeld(Schlüssel, Zahl, Schreibweise::Wie),
                               Zahlfeld(Geld::SpielNr, Zahl, true)};
        for (int i = 0; i < Züchterflugdaten::Geldfelder; ++i)
            felder << Zahlfeld(Geld::Betrag(i), Zahl, true);
        return Satzbeschreibung(felder);
    }();
    return satz;
}

// The W file's reader takes the race manager from column 46 (47 behind a western longitude's
// sign) to the line's end, in its usual form up to a blank after it (Flugleiterteil); the block
// loop compares columns 2-6 with a fancier's key. Name and direction no reader reads; the
// coordinates, as the writer writes them, show a shift of the manager.
const Satzbeschreibung& Folgeflugbeschreibung()
{
    static const Satzbeschreibung satz{
        Satzart("5"),
        Datumsfeld(Folgeflug::Auflaß, u"ddmmyy", Zahl),
        Textfeld(Folgeflug::Ortsname, Zeichensatz::Ansi, Schreibweise::Links, false, Ungelesen),
        Textfeld(Folgeflug::Richtung, Zeichensatz::Ansi, Schreibweise::Links, false, Ungelesen),
        Zahlfeld(Folgeflug::Breite, Feldinhalt::Ziffern),
        Zahlfeld(Folgeflug::Länge, Feldinhalt::Ziffern),
        Restfeld(Folgeflug::Flugleiter.von, Feldinhalt::Flugleiter)};
    return satz;
}

const Satzbeschreibung& Vereinsbeschreibung()
{
    static const Satzbeschreibung satz{
        Satzart("8"), Unbeachtet(Zahlfeld(Verein::VNr, Zahl)), Festfeld(Verein::Leer, "   "),
        Unbeachtet(Textfeld(Verein::Name, Zeichensatz::Ansi, Schreibweise::Links)),
        Unbeachtet(Zahlfeld(Verein::Verband, Zahl))};
    return satz;
}

const Satzbeschreibung& Reiseplanbeschreibung()
{
    static const Satzbeschreibung satz{
        Satzart("F"),
        Unbeachtet(Zahlfeld(Reiseplan::Nummer, Zahl)),
        Unbeachtet(Datumsfeld(Reiseplan::Auflaß, u"ddmmyy", Zahl)),
        Unbeachtet(Textfeld(Reiseplan::Ortsname, Zeichensatz::Ansi, Schreibweise::Links)),
        Unbeachtet(Zahlfeld(Reiseplan::Breite, Zahl)),
        Unbeachtet(Zahlfeld(Reiseplan::Länge, Zahl)),
        Unbeachtet(Zahlfeld(Reiseplan::Medaille, Zahl))};
    return satz;
}

QByteArray Versionszeile(const QString& version, const QDate& heute)
{
    const QStringList teile = version.split(QLatin1Char('.'));
    return QStringLiteral("***Version %1.%2 Revision %3 - %4")
               .arg(teile.value(0).toInt())
               .arg(MitNullen(teile.value(1).toInt(), 2))
               .arg(teile.value(2).toInt())
               .arg(heute.toString(QStringLiteral("dd.MM.yyyy")))
               .toLatin1() +
           "\r\n";
}

QByteArray Kopfsatz(const Kopfdaten& kopf)
{
    return Kopfbeschreibung()
        .Schreiben({{Kopf::Auflaß, kopf.auflaß},
                    {Kopf::Ortsname, kopf.ortsname},
                    {Kopf::Platz, kopf.platz},
                    {Kopf::Breite, kopf.breite},
                    {Kopf::Länge, kopf.länge},
                    {Kopf::Flugleiter, kopf.flugleiter}})
        .Zeile();
}

QByteArray Züchterschlüssel(const Züchterdaten& züchter)
{
    const QVariant& verein =
        züchter.vnr.toLongLong() == Fremdverein ? züchter.fremdVerein : züchter.vnr;
    return Satz()
        .Zahl(verein, Vereinsnummer.Stellen())
        .Zahl(züchter.znr, Züchternummer.Stellen())
        .Inhalt();
}

QByteArray Mitgliedscode(const QVariant& aktiv)
{
    static const std::array<const char*, 10> codes{"01", "00", "11", "21", "31",
                                                   "41", "10", "20", "30", "40"};
    const qint64 wert = aktiv.isNull() ? -1 : aktiv.toLongLong();
    return wert >= 0 && wert < static_cast<qint64>(codes.size()) ? codes[wert] : "00";
}

QByteArray Züchtersatz(const Züchterdaten& züchter)
{
    return Züchterbeschreibung().Schreiben(Züchterwerte(züchter, züchter.gesetzt)).Zeile();
}

QByteArray Kurzsatz(const Züchterdaten& züchter)
{
    return Züchterbeschreibung().Schreiben(Züchterwerte(züchter, 0), Züchter::Länge.bis).Zeile();
}

QByteArray Uhrensatz(const QByteArray& schlüssel, const Uhrendaten& uhr, bool fernabschlag)
{
    return Uhrbeschreibung()
        .Schreiben({{Schlüssel, schlüssel},
                    {Uhr::Uhrnummer, uhr.uhrnummer},
                    {Uhr::Gestellt, uhr.gestellt},
                    {Uhr::Kontrolltag, uhr.kontrolle},
                    {Uhr::Kontrollschlag, uhr.kontrollschlag},
                    {Uhr::Kontrollzeit, uhr.kontrolle},
                    {Uhr::Fernabschlag, QByteArray(fernabschlag ? "1" : "0")}})
        .Zeile();
}

QByteArray Taubensatz(const QByteArray& schlüssel, const Taubendaten& taube)
{
    const bool mitVerband = taube.verband.toLongLong() != 0;
    QList<Feldwert> werte{{Schlüssel, schlüssel},
                          {Taube::Kennung, Kennung(taube)},
                          {Taube::Jahrgang, taube.jahrgang},
                          {Taube::Verband, taube.verband},
                          {mitVerband ? Taube::LfdNr : Taube::LfdNrOhneVerband, taube.lfdNr},
                          {Taube::Geschlecht, taube.geschlecht},
                          {Taube::Uhrnummer, taube.uhrnummer},
                          {Taube::Ankunft, taube.ankunft},
                          {Taube::Benennungen, Benennungsbuchstaben(taube.benennungen)},
                          {Taube::AktionSK, taube.aktionSK},
                          {Taube::Sonderserie, taube.sonderserie},
                          {Taube::ERing, taube.eRing}};
    for (int spiel = 0; spiel < static_cast<int>(taube.einsätze.size()); ++spiel)
        for (int spalte = 0; spalte < static_cast<int>(taube.einsätze[0].size()); ++spalte)
            werte.append({Taube::Einsatz(spiel, spalte), taube.einsätze[spiel][spalte]});
    return Taubenbeschreibung(mitVerband).Schreiben(werte).Zeile();
}

QByteArray Geldsatz(const QByteArray& schlüssel, const Geldsatzdaten& geld)
{
    QList<Feldwert> werte{{Schlüssel, schlüssel}, {Geld::SpielNr, geld.spielNr}};
    for (int i = 0; i < static_cast<int>(geld.beträge.size()); ++i)
        werte.append({Geld::Betrag(i), geld.beträge[i]});
    return Geldbeschreibung().Schreiben(werte).Zeile();
}

QByteArray Folgeflugsatz(const std::optional<Flugdaten>& folgeflug, const QString& richtung,
                         const QString& flugleiter)
{
    // Without a next race: its zeros and blanks, and no travel direction.
    if (!folgeflug)
        return Folgeflugbeschreibung().Schreiben({{Folgeflug::Flugleiter, flugleiter}}).Zeile();
    return Folgeflugbeschreibung()
        .Schreiben({{Folgeflug::Auflaß, folgeflug->auflaß},
                    {Folgeflug::Ortsname, folgeflug->ortsname},
                    {Folgeflug::Richtung, richtung.left(Folgeflug::Richtung.Stellen())},
                    {Folgeflug::Breite, folgeflug->breite},
                    {Folgeflug::Länge, folgeflug->länge},
                    {Folgeflug::Flugleiter, flugleiter}})
        .Zeile();
}

QByteArray Reiseplansatz(const Flugdaten& flug)
{
    return Reiseplanbeschreibung()
        .Schreiben({{Reiseplan::Nummer, flug.nummer},
                    {Reiseplan::Auflaß, flug.auflaß},
                    {Reiseplan::Ortsname, flug.ortsname},
                    {Reiseplan::Breite, flug.breite},
                    {Reiseplan::Länge, flug.länge},
                    {Reiseplan::Medaille, flug.medaille}})
        .Zeile();
}

QByteArray Vereinssatz(const Vereinsdaten& verein)
{
    return Vereinsbeschreibung()
        .Schreiben({{Verein::VNr, verein.vnr},
                    {Verein::Name, verein.name},
                    {Verein::Verband, verein.verband}})
        .Zeile();
}

QByteArray Mitteilungssätze(const QString& wetterA, const QString& wetterH,
                            const QString& reklamation, const QString& mitteilung)
{
    // One byte per character: the first 100 bytes are the first 100 characters.
    const QByteArray a = Codepage::AlsAnsi(wetterA);
    const QByteArray h = Codepage::AlsAnsi(wetterH);
    QByteArray sätze;
    Textsatz(sätze, "6", a.left(Wetterkurz));
    Textsatz(sätze, "7", h.left(Wetterkurz));
    Textsatz(sätze, "90", a);
    Textsatz(sätze, "91", h);
    Textsatz(sätze, "92", Codepage::AlsAnsi(reklamation));
    if (!mitteilung.isEmpty())
        sätze += "93" + Codepage::AlsAnsi(mitteilung).replace('\n', "\r\n93");
    return sätze;
}

QString Dateiname(const QVariant& kv, const QVariant& rv, const QDate& auflaß, const QVariant& vid)
{
    if (!auflaß.isValid())
        return {};
    return QStringLiteral("W") + Ziffern(kv, 3) + Ziffern(rv, 2) +
           MitNullen(Kalenderwoche(auflaß), 2) + MitNullen(auflaß.year() % 100, 2) +
           QLatin1Char('_') + Ziffern(vid, 4) + QStringLiteral(".D00");
}

} // namespace Übergabedatei
