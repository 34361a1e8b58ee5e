#include "Uebergabedatei.h"

#include "Austauschdatei.h"
#include "Codepage.h"
#include "Kalenderwoche.h"
#include "Texthelfer.h"

#include <QStringList>

namespace Übergabedatei {

namespace {

constexpr qint64 Fremdverein = 100;

// A text field padded with blanks or cut to its width (Null gives blanks).
Satz& Textfeld(Satz& satz, const QVariant& wert, const Feld& feld,
               Zeichensatz zeichensatz = Zeichensatz::Ansi)
{
    return satz.Text(Feldbreit(wert, feld.Stellen()), zeichensatz);
}

// The first 45 positions of a fancier record: key, pigeons set, name and loft.
Satz Züchteranfang(const Züchterdaten& züchter, const QVariant& gesetzt)
{
    Satz satz;
    satz.Fest("1").Bytes(Züchterschlüssel(züchter)).Zahl(gesetzt, Züchter::Gesetzt.Stellen());
    Textfeld(satz, züchter.name, Züchter::Name, Zeichensatz::Oem)
        .Zahl(züchter.breite, Züchter::Breite.Stellen())
        .Zahl(züchter.länge, Züchter::Länge.Stellen());
    return satz;
}

// The ring in its shape, positions 7 to 18.
void Ring(Satz& satz, const Taubendaten& taube)
{
    // The shape without federation number is tested first, whatever the country.
    if (taube.verband.toLongLong() == 0) {
        satz.Text(TextAusrichten(taube.land, Taube::Kennung.Stellen(), false))
            .Zahl(taube.jahrgang, Taube::Jahrgang.Stellen())
            .Zahl(taube.lfdNr, Taube::LfdNrOhneVerband.Stellen());
        return;
    }
    // Only an upper-case "D" is German; every other ring with a federation number is "A ".
    satz.Fest(NullZuLeer(taube.land).trimmed() == QLatin1String("D") ? "  " : "A ")
        .Zahl(taube.jahrgang, Taube::Jahrgang.Stellen())
        .Zahl(taube.verband, Taube::Verband.Stellen())
        .Zahl(taube.lfdNr, Taube::LfdNr.Stellen());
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

// A record "6", "7", "90", "91" or "92": the type and the text, when there is one.
void Textsatz(QByteArray& sätze, const char* art, const QByteArray& text)
{
    if (!text.isEmpty())
        sätze += art + text + "\r\n";
}

} // namespace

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
    Satz satz;
    satz.Fest("0").Datum(kopf.auflaß, u"ddmmyyhhnn").Fest("0000");
    Textfeld(satz, kopf.ortsname, Kopf::Ortsname, Zeichensatz::Oem);
    Textfeld(satz, kopf.platz, Kopf::Platz, Zeichensatz::Oem)
        .Zahl(kopf.breite, Kopf::Breite.Stellen())
        .Zahl(kopf.länge, Kopf::Länge.Stellen())
        .Text(kopf.flugleiter);
    return satz.Zeile();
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
    return Züchteranfang(züchter, züchter.gesetzt)
        .Fest("1")
        .Bytes(Mitgliedscode(züchter.aktiv))
        .Zahl(züchter.mgNummer, Züchter::MGNummer.Stellen())
        .Zeile();
}

QByteArray Kurzsatz(const Züchterdaten& züchter)
{
    return Züchteranfang(züchter, 0).Zeile();
}

QByteArray Uhrensatz(const QByteArray& schlüssel, const Uhrendaten& uhr, bool fernabschlag)
{
    return Satz()
        .Fest("2")
        .Bytes(schlüssel)
        .Zahl(uhr.uhrnummer, Uhr::Uhrnummer.Stellen())
        .Datum(uhr.gestellt, u"ddmmhhnnss")
        .Datum(uhr.kontrolle, u"ddmm")
        .Datum(uhr.kontrollschlag, u"hhnnss")
        .Datum(uhr.kontrolle, u"hhnnss")
        .Fest(fernabschlag ? "1" : "0")
        .Zeile();
}

QByteArray Taubensatz(const QByteArray& schlüssel, const Taubendaten& taube)
{
    Satz satz;
    satz.Fest("3").Bytes(schlüssel);
    Ring(satz, taube);
    satz.Text(TextAusrichten(taube.geschlecht, Taube::Geschlecht.Stellen(), false))
        .Zahl(taube.uhrnummer, Taube::Uhrnummer.Stellen())
        .Datum(taube.ankunft, u"ddmmhhnnss")
        .Bytes(Benennungsbuchstaben(taube.benennungen))
        .Zahl(taube.aktionSK, Taube::AktionSK.Stellen())
        .Zahl(taube.sonderserie, Taube::Sonderserie.Stellen());
    for (int spiel = 0; spiel < static_cast<int>(taube.einsätze.size()); ++spiel)
        for (int spalte = 0; spalte < static_cast<int>(taube.einsätze[0].size()); ++spalte)
            satz.Zahl(taube.einsätze[spiel][spalte], Taube::Einsatz(spiel, spalte).Stellen());
    return satz.Text(NullZuLeer(taube.eRing)).Zeile();
}

QByteArray Geldsatz(const QByteArray& schlüssel, const Geldsatzdaten& geld)
{
    Satz satz;
    satz.Fest("4").Bytes(schlüssel).Zahl(geld.spielNr, Geld::SpielNr.Stellen());
    for (int i = 0; i < static_cast<int>(geld.beträge.size()); ++i)
        satz.Zahl(geld.beträge[i], Geld::Betrag(i).Stellen());
    return satz.Zeile();
}

QByteArray Folgeflugsatz(const std::optional<Flugdaten>& folgeflug, const QString& richtung,
                         const QString& flugleiter)
{
    Satz satz;
    satz.Fest("5");
    if (folgeflug) {
        satz.Datum(folgeflug->auflaß, u"ddmmyy");
        Textfeld(satz, folgeflug->ortsname, Folgeflug::Ortsname)
            .Text(Feldbreit(richtung.left(Folgeflug::Richtung.Stellen()),
                            Folgeflug::Richtung.Stellen()))
            .Zahl(folgeflug->breite, Folgeflug::Breite.Stellen())
            .Zahl(folgeflug->länge, Folgeflug::Länge.Stellen());
    } else {
        satz.Fest("000000")
            .Bytes(QByteArray(Folgeflug::Ortsname.Stellen() + Folgeflug::Richtung.Stellen(), ' '))
            .Zahl(0, Folgeflug::Breite.Stellen())
            .Zahl(0, Folgeflug::Länge.Stellen());
    }
    return satz.Text(flugleiter).Zeile();
}

QByteArray Reiseplansatz(const Flugdaten& flug)
{
    Satz satz;
    satz.Fest("F").Zahl(flug.nummer, Reiseplan::Nummer.Stellen()).Datum(flug.auflaß, u"ddmmyy");
    Textfeld(satz, flug.ortsname, Reiseplan::Ortsname)
        .Zahl(flug.breite, Reiseplan::Breite.Stellen())
        .Zahl(flug.länge, Reiseplan::Länge.Stellen())
        .Zahl(flug.medaille, Reiseplan::Medaille.Stellen());
    return satz.Zeile();
}

QByteArray Vereinssatz(const Vereinsdaten& verein)
{
    Satz satz;
    satz.Fest("8").Zahl(verein.vnr, Verein::VNr.Stellen()).Fest("   ");
    Textfeld(satz, verein.name, Verein::Name).Zahl(verein.verband, Verein::Verband.Stellen());
    return satz.Zeile();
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
