/*
 * Lays out lists as pages of text lines, prints them and decides how far a failure reaches.
 * Standardkopf and Seitenweise build the pages, SeitenDrucken sends them line by line, and
 * ListeDrucken puts the printer check, font, header data and progress around that. Druckschritt
 * reports an ordinary failure and lets the list go on, but throws a printer failure, which
 * Druckauftrag catches, ending the document and reporting once. Printing steps therefore belong
 * inside a Druckauftrag.
 */
#include "Listenrahmen.h"

#include "Bedienzeichen.h"
#include "Datenbankverbindung.h"
#include "Datumsformat.h"
#include "Drucker.h"
#include "Druckerdienst.h"
#include "Fehler.h"
#include "Fehleranzeige.h"
#include "Koordinaten.h"
#include "MsgBox.h"
#include "Programm.h"
#include "Texthelfer.h"
#include "Zeitdienst.h"

namespace {

// A whole number in that many digits with leading zeros; no value gives "".
QString Ziffern(const QVariant& wert, int stellen)
{
    return wert.isNull() ? QString() : MitNullen(wert.toLongLong(), stellen);
}

// A printer failure at the end of the document: the job is over, whatever the printer made of
// it, and ending it again would only fail again.
class Abschlussausfall : public Fehler
{
public:
    // The copy keeps the error number, so Druckerausfall still recognises it; only its type tells
    // AuftragNachAusfallBeenden that the end was already tried.
    explicit Abschlussausfall(const Fehler& fehler) : Fehler(fehler) {}
};

// The error report of a step; a printer failure is passed on when `ausfallWeitergeben`.
bool Bericht(const std::function<void()>& schritt, bool ausfallWeitergeben)
{
    try {
        schritt();
        return true;
    } catch (const std::exception& fehler) {
        // The bare throw passes on the same object, so an Abschlussausfall keeps its type on the
        // way to Druckauftrag.
        if (ausfallWeitergeben && Druckerausfall(fehler))
            throw;
        // The pointer first, so that the clerk answers the message with a normal one.
        Mauszeiger(0);
        Fehler_anzeigen(fehler);
        return false;
    }
}

} // namespace

Verbandsangaben VerbandLesen(Datenbankverbindung& db)
{
    Datensatzgruppe rv = db.Abfrage(QStringLiteral("SELECT KVNr, RVNr, Name FROM RV LIMIT 1"));
    if (rv.Ende())
        return {};
    return {rv.Wert("KVNr"), rv.Wert("RVNr"), NullZuLeer(rv.Wert("Name"))};
}

QString Druckzeile(const QString& text)
{
    // Text starts in column 5, while an empty line stays really empty.
    return text.isEmpty() ? text : QStringLiteral("    ") + text;
}

QString Kopfdatum(const QDateTime& zeitpunkt)
{
    return DatumFormatieren(zeitpunkt, u"dd.mm.yyyy");
}

QString Kopfzeit(const QDateTime& zeitpunkt)
{
    // "Uhr" is added after the mask: its "h" would be read as the hour.
    return DatumFormatieren(zeitpunkt, u"hh:nn") + QStringLiteral(" Uhr");
}

QString Seitentext(int seite, int seiten)
{
    return QStringLiteral("Seite %1 von %2").arg(seite).arg(seiten);
}

QString Laufnummer(int nummer)
{
    // 7 gives "  7. ", five characters.
    return TextAusrichten(nummer, 3, false) + QStringLiteral(". ");
}

QString Koordinatenspalte(const QVariant& wert, bool abschneiden)
{
    // A missing coordinate is left blank, while a stored 0 is printed as a coordinate.
    if (wert.isNull())
        return QString(11, u' ');
    const qint32 koordinate = wert.toInt();
    return (abschneiden ? KoordinatenTextAbgeschnitten(koordinate) : KoordinatenText(koordinate)) +
           QLatin1Char('"');
}

QStringList Standardkopf(const Kopfform& form, const Kopfdaten& daten, const QString& seitentext)
{
    // The left part of a line with a text in column R: everything from column 5 to R - 1.
    const int links = form.spalteR - 5;
    // With spalteR = 60, links is 55: 4 blanks and 55 characters fill columns 1 to 59, and the
    // right text starts in column 60.
    const auto rechts = [links](const QString& text, const QString& spalteR) {
        return Druckzeile(TextAusrichten(text, links) + spalteR);
    };
    QStringList zeilen(form.leerzeilenVorn, QString());
    zeilen << rechts(form.titel, Programm::Kennung());
    zeilen << Druckzeile(QString(form.titel.size(), u'='));
    zeilen << QString();
    zeilen << rechts(QStringLiteral("RegV-NUMMER: ") + Ziffern(daten.verband.kvNr, 3),
                     Kopfdatum(daten.zeitpunkt));
    zeilen << rechts(QStringLiteral("RV-NUMMER  : ") + Ziffern(daten.verband.rvNr, 2),
                     Kopfzeit(daten.zeitpunkt));
    const QString name = QStringLiteral("NAME       : ") + daten.verband.name;
    // A long name is cut only when the page text follows, as it would push that text out of its
    // column; alone on the line it is printed whole.
    zeilen << (seitentext.isEmpty()
                   ? Druckzeile(name)
                   : Druckzeile(TextAusrichten(name, links).left(links) + seitentext));
    zeilen << QStringList(form.leerzeilenNachName, QString());
    for (const QString& überschrift : form.überschrift)
        zeilen << Druckzeile(überschrift);
    zeilen << Druckzeile(QString(form.strich, u'-'));
    return zeilen;
}

QList<Listenseite> Seitenweise(const QStringList& datensätze, int zeilenProSeite,
                               const std::function<QStringList(const QString& seitentext)>& kopf)
{
    // The number of pages has to be known before the first header is made, since every header says
    // "Seite n von m".
    const int seitenzahl =
        Druckerdienst::Seitenzahl(static_cast<int>(datensätze.size()), zeilenProSeite);
    QList<Listenseite> seiten;
    // With 130 records and 60 to a page, page 3 starts at index 120 and mid returns the 10 that
    // are left.
    for (int seite = 1; seite <= seitenzahl; ++seite)
        seiten << Listenseite{kopf(Seitentext(seite, seitenzahl)),
                              datensätze.mid((seite - 1) * zeilenProSeite, zeilenProSeite)};
    return seiten;
}

Listenfortschritt::Listenfortschritt(const QString& text, int anzahl)
    : m_anzeige(text), m_anzahl(anzahl)
{
}

int Listenfortschritt::Prozent(int position, int anzahl)
{
    // Keeps an empty list from dividing by zero.
    if (anzahl <= 0)
        return 0;
    // (position + 1) / N x 99 in whole numbers, so that a half is a half: in floating point
    // 1 / 6 x 99 comes out a trifle above 16.5 and would round up.
    const qint64 zähler = (static_cast<qint64>(position) + 1) * 99;
    const qint64 ganz = zähler / anzahl;
    const qint64 rest2 = 2 * (zähler % anzahl);
    // Rounds an exact half to the even number: the first of 6 is 99 / 6 = 16.5 and gives 16, the
    // first of 2 is 49.5 and gives 50. Comparing twice the remainder with the count avoids
    // fractions. The last record gives 99.
    const bool auf = rest2 > anzahl || (rest2 == anzahl && ganz % 2 != 0);
    return static_cast<int>(ganz + (auf ? 1 : 0));
}

void Listenfortschritt::Datensatz(int position)
{
    m_anzeige.Zeigen(Prozent(position, m_anzahl));
}

void Listenfortschritt::Ende()
{
    m_anzeige.Ende();
}

bool MitFehlerbericht(const std::function<void()>& schritt)
{
    return Bericht(schritt, false);
}

bool Druckerausfall(const std::exception& fehler)
{
    const auto* f = dynamic_cast<const Fehler*>(&fehler);
    // The cast gives null for an exception that is not a Fehler, which therefore does not count as
    // a printer failure.
    return f && f->Nummer() == Fehlernummer::Druckerfehler;
}

bool Druckschritt(const std::function<void()>& schritt)
{
    return Bericht(schritt, true);
}

void DokumentAbschließen(Drucker& drucker)
{
    try {
        drucker.DokumentBeenden();
    } catch (const Fehler& fehler) {
        if (!Druckerausfall(fehler))
            throw;
        // Changes only the type, so that the document is not ended a second time further up.
        throw Abschlussausfall(fehler);
    }
}

void AuftragNachAusfallBeenden(Drucker& drucker, const std::exception& ausfall)
{
    if (dynamic_cast<const Abschlussausfall*>(&ausfall))
        return;
    try {
        drucker.DokumentBeenden();
    } catch (const Fehler& fehler) {
        // Only logged: the caller already has the first failure to show, and this one follows from
        // it.
        FehlerProtokollieren(fehler);
    }
}

bool Druckauftrag(Drucker& drucker, const std::function<void()>& drucken)
{
    try {
        drucken();
        return true;
    } catch (const Fehler& fehler) {
        // Other failures go on to the caller, without the document being ended here.
        if (!Druckerausfall(fehler))
            throw;
        // The document is ended before the message, so the job does not stay open while the
        // message waits for an answer.
        AuftragNachAusfallBeenden(drucker, fehler);
        Mauszeiger(0);
        // Said once: every line after it would fail the same way.
        Fehler_anzeigen(fehler);
        return false;
    }
}

void SeitenDrucken(Drucker& drucker, const QList<Listenseite>& seiten,
                   Listenfortschritt& fortschritt)
{
    const auto drucken = [&drucker](const QString& zeile) {
        Druckschritt([&] { drucker.Drucken(zeile); });
    };
    // Counts over all pages and is not reset, because the progress refers to the whole list.
    int position = 0;
    for (qsizetype seite = 0; seite < seiten.size(); ++seite) {
        const Listenseite& blatt = seiten[seite];
        // The progress of a page's first record comes before the page's header.
        if (!blatt.datensätze.isEmpty())
            fortschritt.Datensatz(position);
        for (const QString& zeile : blatt.kopf)
            drucken(zeile);
        for (const QString& zeile : blatt.datensätze) {
            // The first record of a page is reported a second time here with the same position, so
            // the display does not jump.
            fortschritt.Datensatz(position++);
            drucken(zeile);
        }
        // Only between pages: after the last one the document is ended instead, and a new page
        // would come out empty.
        if (seite + 1 < seiten.size())
            Druckschritt([&drucker] { drucker.NeueSeite(); });
    }
    Druckschritt([&drucker] { DokumentAbschließen(drucker); });
}

void ListeDrucken(Datenbankverbindung& db, Drucker& drucker, const Listenauftrag& auftrag)
{
    if (!Druckerdienst::DruckerPrüfen(drucker))
        return;
    Druckauftrag(drucker, [&] {
        int zeilenProSeite = 0;
        // Without paging the page function gets 0 lines per page and must not divide by it. When
        // the number of lines cannot be had, the return leaves only the lambda, and nothing is
        // printed.
        if (auftrag.seitenweise) {
            Druckschritt([&drucker] { drucker.KopienSetzen(1); });
            const std::optional<int> zeilen = Druckerdienst::ZeilenProSeite(drucker);
            if (!zeilen)
                return;
            zeilenProSeite = *zeilen;
        }
        // Both end (pointer, progress) before a printer failure is shown.
        Listenfortschritt fortschritt(auftrag.fortschrittstext, auftrag.datensätze);
        Sanduhr sanduhr;
        Druckschritt([&drucker] { Druckerdienst::SchriftEinrichten(drucker); });
        // One time for the whole list, so that all its pages show the same date and hour.
        Kopfdaten kopf{{}, Zeitdienst::Jetzt()};
        // A failure here leaves the association's fields empty; after the report the list is
        // printed all the same.
        MitFehlerbericht([&] { kopf.verband = VerbandLesen(db); });
        // The pages are built only now, because they need the lines per page and the header data
        // from above.
        SeitenDrucken(drucker, auftrag.seiten(zeilenProSeite, kopf), fortschritt);
        sanduhr.Freigeben();
        fortschritt.Ende();
    });
}

void AbfragelisteDrucken(Datenbankverbindung& db, Drucker& drucker, const Abfrageliste& liste)
{
    QStringList zeilen;
    // All rows are read before the printer is touched, so a failure halfway prints nothing rather
    // than part of a list.
    const bool gelesen = MitFehlerbericht([&] {
        Datensatzgruppe rs = db.Abfrage(liste.abfrage);
        for (; !rs.Ende(); rs.ZumNächsten())
            zeilen << liste.zeile(rs);
    });
    if (!gelesen)
        return;
    if (zeilen.isEmpty()) {
        MsgBox(liste.leer, vbInformation);
        return;
    }
    Listenauftrag auftrag;
    auftrag.fortschrittstext = liste.fortschrittstext;
    auftrag.datensätze = static_cast<int>(zeilen.size());
    // Ignores the lines per page and puts all rows on a single Listenseite, so the header appears
    // once. It refers to zeilen and liste, which last until ListeDrucken returns.
    auftrag.seiten = [&](int, const Kopfdaten& kopf) {
        return QList<Listenseite>{{Standardkopf(liste.kopf, kopf), zeilen}};
    };
    ListeDrucken(db, drucker, auftrag);
}
