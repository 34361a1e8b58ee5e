/*
 * Imports one file of flight data into the current race. Ausführen reads the race, then lets the
 * record loop call a handler per step: a header may move the release, a fancier record opens a
 * block, clock, pigeon and money records fill it, and Blockende settles its number of pigeons set.
 * The handlers share m_position, which must name the line in hand before Zeile() or Art() is used,
 * and m_züchterID, which ties the block's rows to their fancier. Dates are completed from
 * m_auflaß. Abschluss works on the rows of the whole race and so has to come last.
 */
#include "Flugdatenlauf.h"

#include "Codepage.h"
#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Fehlernummern.h"
#include "Globale.h"
#include "Koordinaten.h"
#include "MsgBox.h"
#include "Reiseplan.h"
#include "Ringnummern.h"
#include "RundenGerade.h"
#include "Satzbeschreibung.h"
#include "Taubenflugdaten.h"
#include "Texthelfer.h"
#include "Uebergabedatei.h"
#include "Wanduhr.h"
#include "ZuechterNummerText.h"
#include "Zuechterflugdaten.h"

#include <QStringList>
#include <cmath>

using namespace Übergabedatei;

namespace {

// The club number stored for a foreign fancier, whose real club goes to FremdVerein. ZüchterFinden
// has the same 100 written in its SQL, so the two must change together.
constexpr qint64 Fremdverein = 100;

const QString Reihenfolgefehler = QStringLiteral("Falsche Reihenfolge der Datensätze!");

// Columns as they stand in the file, for the messages.
QString Text(QByteArrayView satz, int von, int bis)
{
    return Codepage::AusAnsi(Spalten(satz, von, bis));
}

// "dd.mm hh:nn:ss" of ten characters "ddmmhhnnss".
QString Zeitmaske(const QByteArray& zehn)
{
    const QString t = Codepage::AusAnsi(zehn);
    // Cut by position without any check, since the messages also show faulty values: "0305143007"
    // becomes "03.05 14:30:07", and letters in it would appear as they are.
    return t.mid(0, 2) + u'.' + t.mid(2, 2) + u' ' + t.mid(4, 2) + u':' + t.mid(6, 2) + u':' +
           t.mid(8, 2);
}

// A time "hhnnss" at `von` (0-based), strictly: hour below 24, minute and second below 60.
std::optional<QTime> Zeit(QByteArrayView bytes, qsizetype von)
{
    const auto h = Zweistellig(bytes, von), n = Zweistellig(bytes, von + 2),
               s = Zweistellig(bytes, von + 4);
    // The three values are tested for presence before they are dereferenced. 23:59:59 is the last
    // time let through; "240000" gives nothing.
    if (!h || !n || !s || *h > 23 || *n > 59 || *s > 59)
        return std::nullopt;
    return QTime(*h, *n, *s);
}

// Ten characters "ddmmhhnnss" as a wall-clock value in the year nearest to the release.
std::optional<QDateTime> Zeitpunkt(QByteArrayView zehn, const QDate& auflaß)
{
    // Day, month and time lie at offsets 0, 2 and 4: "0305143007" is 3 May, 14:30:07. The
    // characters hold no year, which is why the release day is needed.
    const auto tag = Zweistellig(zehn, 0), monat = Zweistellig(zehn, 2);
    const auto zeit = Zeit(zehn, 4);
    if (!tag || !monat || !zeit)
        return std::nullopt;
    const QDate datum = DatumNaheAuflass(*tag, *monat, auflaß);
    // Two readable digits may still name no day, such as 31 February.
    if (!datum.isValid())
        return std::nullopt;
    // UTC serves as a neutral frame here: the digits of the file are kept as they are, and no
    // daylight-saving change can shift a time or make it invalid.
    return QDateTime(datum, *zeit, Qt::UTC);
}

QDateTime Tagesbeginn(const QDate& tag)
{
    return QDateTime(tag, QTime(0, 0), Qt::UTC);
}

// A time of day alone, as the clock dialog stores `Kontrollschlag`.
QDateTime Uhrzeit(const QTime& zeit)
{
    // Times of day share the fixed date TagNull, so that two of them differ by their time alone.
    return QDateTime(Wanduhr::TagNull, zeit, Qt::UTC);
}

} // namespace

// The lines, dialect, target and database are held by reference and must outlive the run. The race
// number is copied from the global once, so a later change of AktFlugnummer does not redirect a
// run under way.
Flugdatenlauf::Flugdatenlauf(Datenbankverbindung& db, const QList<QByteArray>& zeilen,
                             const Importdialekt& dialekt, const Importzeilenziel& ziel, bool fremd,
                             qint64 kv, qint64 rv, const std::optional<QDateTime>& dateiauflaß)
    : m_db(db), m_zeilen(zeilen), m_dialekt(dialekt), m_ziel(ziel), m_fremd(fremd), m_kv(kv),
      m_rv(rv), m_flug(AktFlugnummer), m_dateiauflaß(dateiauflaß)
{
}

QString Flugdatenlauf::Schlusszeile() const
{
    // Club and fancier are those of the fancier record read last, while the count covers the whole
    // run.
    return QStringLiteral("%1 / %2: %3 Taube(n) eingelesen\r\n")
        .arg(MitNullen(m_vereinsnummer, 2), MitNullen(m_züchternummer, 3))
        .arg(m_tauben);
}

void Flugdatenlauf::Ausführen()
{
    // Without a text in the dialect m_fortschritt stays empty, and each later use of it tests for
    // that.
    if (!m_dialekt.lauftext.isEmpty())
        m_fortschritt.emplace(m_dialekt.lauftext);
    // Must precede the record loop: the handlers need the release day to complete dates and the
    // kind of race to choose pigeons. The night window below is likewise needed before the first
    // arrival.
    RennenLesen();
    m_nacht = NachtfensterLesen(m_db);
    Gehen(m_zeilen, m_dialekt);
    Abschluss();
}

void Flugdatenlauf::RennenLesen()
{
    Datensatzgruppe flug = m_db.Abfrage(
        QStringLiteral("SELECT Auflaß, Art, Medaille FROM Flüge WHERE Nummer=?"), {m_flug});
    // A race without a release is refused like a missing one, because no date in the file could be
    // given its year.
    if (flug.Ende() || flug.Wert("Auflaß").isNull())
        throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
    m_auflaß = flug.Wert("Auflaß").toDateTime().date();
    m_reiseart = static_cast<int>(flug.Zahl("Art"));
    // Goes to a global rather than to this object, so the value outlasts the run.
    FlugMedaille = ::Reiseplan::Medaillenklasse(flug.Wert("Medaille"));
}

void Flugdatenlauf::Kopfsatz(qsizetype)
{
    // The question before the import took the file's release.
    if (!m_dateiauflaß)
        return;
    // The row and m_auflaß change together. If only the row did, the records that follow would
    // still take their years and default dates from the old release.
    m_db.Ausführen(QStringLiteral("UPDATE Flüge SET Auflaß=? WHERE Nummer=?"),
                   {*m_dateiauflaß, m_flug});
    m_auflaß = m_dateiauflaß->date();
}

void Flugdatenlauf::Fortschreiten(qsizetype gezählt)
{
    if (!m_fortschritt)
        return;
    // The loop covers 0 to 95, which leaves room for the 98 that Abschluss shows: 200 of 1000
    // lines give 19.
    const double anteil =
        static_cast<double>(gezählt) * 95.0 / static_cast<double>(m_zeilen.size());
    if (static_cast<int>(std::floor(anteil)) == m_gezeigt)
        return;
    m_gezeigt = static_cast<int>(RundenGerade(anteil));
    m_fortschritt->Zeigen(m_gezeigt);
}

void Flugdatenlauf::Reihenfolge()
{
    MsgBox(Reihenfolgefehler, vbExclamation);
}

void Flugdatenlauf::Nullnummer(qsizetype zeile)
{
    // No fancier is looked up or created and no row is written for this line; the user is only
    // told.
    m_position = zeile;
    MsgBox(QStringLiteral("Vereins- oder Züchternummer ist gleich Null !!!\r\n"
                          "Züchter wird nicht übernommen!"),
           vbExclamation);
}

void Flugdatenlauf::Züchtersatz(qsizetype zeile, qint64 verein, qint64 nummer)
{
    m_position = zeile;
    // A western longitude's sign takes a column of its own and moves what follows it.
    const int vorzeichen =
        Züchterbeschreibung().Lage(Zeile(), Züchter::Länge).Stellen() - Züchter::Länge.Stellen();
    // Filled up or cut to the record's columns, whatever follows them: the check before the
    // import lets through no note from which these columns would read a value.
    const QByteArray satz = Aufgefüllt(Zeile(), m_dialekt.züchterlänge + vorzeichen);
    // Set before ZüchterFinden, which takes both numbers from these members and not from the
    // record.
    m_vereinsnummer = verein;
    m_züchternummer = nummer;
    if (m_dialekt.statusProZüchter && m_ziel)
        m_ziel(QStringLiteral("Importiere Clubabschlag Daten Züchter %1 %2...")
                   .arg(MitNullen(verein, 2), MitNullen(nummer, 3)));
    m_züchterID = ZüchterFinden(satz);
    // IS NOT also matches a NULL, which a plain <> would pass over; a fancier already at 1 is not
    // written again.
    if (m_dialekt.fernabschlagSetzen)
        m_db.Ausführen(QStringLiteral("UPDATE Züchter SET Fernabschlag=1 WHERE ID=? AND "
                                      "Fernabschlag IS NOT 1"),
                       {m_züchterID});
    // An entry that is already there, from an earlier import or a previous block of the same
    // fancier, is kept with its figures. Abschluss removes the entry again if it ends with no
    // pigeons set.
    m_db.Ausführen(QStringLiteral("INSERT OR IGNORE INTO Züchterflugdaten (Flugnummer, ZüchterID) "
                                  "VALUES (?, ?)"),
                   {m_flug, m_züchterID});
    // For the kinds 1 and 2 Taubensatz passes over pigeons by their year, so the record's own
    // figure is not used. With 0 here, Blockende counts the stored rows instead.
    m_gesetzt = m_reiseart == 0 ? static_cast<int>(Ganzzahl(satz, Züchter::Gesetzt)) : 0;
    // These values belong to one block and must start afresh, or the previous fancier's new
    // pigeons and clocks would count for this one.
    m_neueTaube = false;
    m_uhren.clear();
    // Clocks stored before this run count as well, so a pigeon record can refer to one for which
    // the file has no clock record.
    for (Datensatzgruppe uhren = m_db.Abfrage(QStringLiteral("SELECT Uhrnummer FROM Uhren WHERE "
                                                             "Flugnummer=? AND ZüchterID=?"),
                                              {m_flug, m_züchterID});
         !uhren.Ende(); uhren.ZumNächsten())
        m_uhren.append(static_cast<int>(uhren.Zahl("Uhrnummer")));
}

qint64 Flugdatenlauf::ZüchterFinden(const QByteArray& satz)
{
    // A foreign fancier is found by his association numbers and his club in FremdVerein, an own
    // one by VNr with FremdVerein 0. Club 7, fancier 12 is thus VNr 100, FremdVerein 7, ZNr 12 if
    // foreign and VNr 7, FremdVerein 0, ZNr 12 if own. Of several matches the lowest ID is taken.
    const QVariant id =
        m_fremd ? m_db.Einzelwert(QStringLiteral("SELECT ID FROM Züchter WHERE KV=? AND RV=? AND "
                                                 "VNr=100 AND FremdVerein=? AND ZNr=? ORDER BY ID"),
                                  {m_kv, m_rv, m_vereinsnummer, m_züchternummer})
                : m_db.Einzelwert(QStringLiteral("SELECT ID FROM Züchter WHERE FremdVerein=0 AND "
                                                 "VNr=? AND ZNr=? ORDER BY ID"),
                                  {m_vereinsnummer, m_züchternummer});
    return id.isNull() ? ZüchterAnlegen(satz, m_vereinsnummer, m_züchternummer) : id.toLongLong();
}

qint64 Flugdatenlauf::ZüchterAnlegen(const QByteArray& satz, qint64 verein, qint64 nummer)
{
    // An own fancier's club is created first under a makeshift name such as "Verein 7". A foreign
    // fancier needs none, as his row points to club 100.
    if (!m_fremd &&
        m_db.Einzelwert(QStringLiteral("SELECT VNr FROM Vereine WHERE VNr=?"), {verein}).isNull())
        m_db.Ausführen(QStringLiteral("INSERT INTO Vereine (VNr, Name) VALUES (?, ?)"),
                       {verein, QStringLiteral("Verein %1").arg(verein)});
    const QString schlüssel = Text(satz, Schlüssel.von, Schlüssel.bis);
    QString name = Spaltentext(satz, Züchter::Name.von, Züchter::Name.bis, Zeichensatz::Oem);
    // A missing name does not stop the import: the fancier gets one made from the club and fancier
    // columns, and the user is told.
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("Name für den Züchter %1 fehlt!\r\nZüchter wird mit dem Namen "
                              "'Züchter%1' übernommen.")
                   .arg(schlüssel),
               vbExclamation);
        name = QStringLiteral("Züchter") + schlüssel;
    }
    // The eighth digit of each coordinate is not read.
    const auto länge = static_cast<qint32>(
        ZahlwertOhneLetzteStelle(satz, Züchterbeschreibung().Lage(satz, Züchter::Länge)));
    const auto breite = static_cast<qint32>(ZahlwertOhneLetzteStelle(satz, Züchter::Breite));
    // Coordinates that fail the check are left out of the INSERT altogether, so the fancier is
    // still created, but without a position from the file.
    const bool lage = KoordinatenPruefen(
        länge, breite, QStringLiteral("Züchter ") + name + QStringLiteral("\r\n"));
    // The order is that of the fixed columns in the INSERT below: RV, KV, VNr, FremdVerein, ZNr,
    // Name. Each optional column must be added to felder and werte in the same step, because the
    // placeholders are counted from werte: six values at least, nine with membership number and
    // position.
    QVariantList werte{m_rv,   m_kv, m_fremd ? Fremdverein : verein, m_fremd ? verein : 0,
                       nummer, name};
    QString felder;
    // The short record of the transfer files has no membership number.
    if (m_dialekt.züchterlänge >= Züchter::MGNummer.bis) {
        felder += QStringLiteral(", MGNummer");
        werte << Ganzzahl(satz, Züchterbeschreibung().Lage(satz, Züchter::MGNummer));
    }
    if (lage) {
        felder += QStringLiteral(", Breite, Länge");
        werte << breite << länge;
    }
    m_db.Ausführen(QStringLiteral("INSERT INTO Züchter (RV, KV, VNr, FremdVerein, ZNr, Name%1) "
                                  "VALUES (?%2)")
                       .arg(felder, QStringLiteral(", ?").repeated(werte.size() - 1)),
                   werte);
    // Must be asked for directly after the INSERT; another insert in between would change the
    // answer.
    return m_db.LetzteEingefügteID();
}

void Flugdatenlauf::Uhrensatz()
{
    // The remote-strike flag is a 34th character of the line as it stands in the file.
    const bool mitFlag = Zeile().size() >= Uhr::Satzlänge;
    const char flag = mitFlag ? Zeile().at(Uhr::Fernabschlag.von - 1) : '\0';
    // Filled up to one column less than the full record. A filled-in zero in the flag's column
    // would otherwise pass for a written "0" and clear the fancier's Fernabschlag.
    const QByteArray satz = Aufgefüllt(Zeile(), Uhr::Satzlänge - 1);
    qint64 uhrnummer = Ganzzahl(satz, Uhr::Uhrnummer);
    // With this dialect setting the numbers 0 and 4 upwards share clock 3; without it the number
    // is stored as read.
    if (m_dialekt.uhrDreiErsatz && (uhrnummer == 0 || uhrnummer > 3))
        uhrnummer = 3;

    const QDateTime tagesbeginn = Tagesbeginn(m_auflaß);
    // The defaults for a clock without usable times: midnight of the release day, and 00:00:00 for
    // the strike, which is stored without a day.
    QDateTime gestellt = tagesbeginn;
    QDateTime kontrolle = tagesbeginn;
    QDateTime kontrollschlag = Uhrzeit(QTime(0, 0));
    // All zeros from the setting to the control time means that no times were given. The defaults
    // then stand and no message appears.
    if (Zahlwert(Spaltenansicht(satz, Uhr::Gestellt.von, Uhr::Kontrollzeit.bis)) != 0) {
        const QByteArray stellText = Spalten(satz, Uhr::Gestellt.von, Uhr::Gestellt.bis);
        const QByteArray schlagText = Spalten(satz, Uhr::Kontrolltag.von, Uhr::Kontrollschlag.bis);
        // The control day stands once in the record and serves both times. Day "0305", strike
        // "120000" and control time "120003" give "0305120000" and "0305120003". The strike
        // follows the day directly, so one range is enough for it, while the control time has to
        // be joined on.
        const QByteArray kontrollText = Spalten(satz, Uhr::Kontrolltag.von, Uhr::Kontrolltag.bis) +
                                        Spalten(satz, Uhr::Kontrollzeit.von, Uhr::Kontrollzeit.bis);
        const auto stell = Zeitpunkt(stellText, m_auflaß);
        const auto schlag = Zeitpunkt(schlagText, m_auflaß);
        const auto kontroll = Zeitpunkt(kontrollText, m_auflaß);
        // Each value falls back on its own: with a faulty control time, a good setting time is
        // still kept.
        gestellt = stell.value_or(tagesbeginn);
        kontrolle = kontroll.value_or(tagesbeginn);
        if (schlag)
            kontrollschlag = Uhrzeit(schlag->time());
        if (!stell || !schlag || !kontroll) {
            const QString schlagZeit =
                Codepage::AusAnsi(Spalten(satz, Uhr::Kontrollschlag.von, Uhr::Kontrollschlag.bis));
            MsgBox(QStringLiteral("Daten im Uhrensatz des Züchters ") +
                       Text(satz, Schlüssel.von, Schlüssel.bis) +
                       QStringLiteral(" sind nicht korrekt!\r\nStellzeit: ") +
                       Zeitmaske(stellText) + QStringLiteral("\r\nKontrollzeit: ") +
                       Zeitmaske(kontrollText) + QStringLiteral("\r\nKontrollschlag: ") +
                       schlagZeit.mid(0, 2) + u':' + schlagZeit.mid(2, 2) + u':' +
                       schlagZeit.mid(4, 2) +
                       QStringLiteral("\r\nFehlerhafte Daten werden durch Auflaßdatum und "
                                      "00:00:00 Uhr ersetzt!\r\nPrüfen Sie und evtl. korregieren "
                                      "Sie diese Daten nach der Übernahme."),
                   vbExclamation);
        }
    }
    // Both statements take the same list, so their parameters must stay in this order. The INSERT
    // runs only if the UPDATE found no row, which lets a repeated import overwrite a clock instead
    // of doubling it.
    const QVariantList werte{gestellt, kontrolle, kontrollschlag, m_flug, m_züchterID, uhrnummer};
    if (m_db.Ausführen(QStringLiteral("UPDATE Uhren SET Gestellt=?, Kontrolle=?, Kontrollschlag=? "
                                      "WHERE Flugnummer=? AND ZüchterID=? AND Uhrnummer=?"),
                       werte) == 0)
        m_db.Ausführen(QStringLiteral("INSERT INTO Uhren (Gestellt, Kontrolle, Kontrollschlag, "
                                      "Flugnummer, ZüchterID, Uhrnummer) VALUES (?, ?, ?, ?, ?, "
                                      "?)"),
                       werte);
    // Makes the clock known to the pigeon records that follow in the block; see Uhr.
    if (!m_uhren.contains(uhrnummer))
        m_uhren.append(static_cast<int>(uhrnummer));
    // The writer writes "1" or "0"; any other character leaves the flag alone.
    if (m_dialekt.fernabschlagAusUhr && (flag == '1' || flag == '0'))
        m_db.Ausführen(QStringLiteral("UPDATE Züchter SET Fernabschlag=? WHERE ID=?"),
                       {flag == '1', m_züchterID});
}

void Flugdatenlauf::Taubensatz()
{
    // A copy that may be changed: a missing month is written into it below.
    QByteArray satz = Aufgefüllt(Zeile(), Taube::Satzlänge);
    const qint64 jahrgang = Ganzzahl(satz, Taube::Jahrgang);
    const qint64 jahr = m_auflaß.year() % 100;
    // Kind 1 leaves out the pigeons of the release year and kind 2 takes no others. For a release
    // in 2023, ring year 23 is skipped by kind 1 and kept by kind 2. A skipped pigeon is neither
    // created nor counted.
    if ((m_reiseart == 1 && jahrgang == jahr) || (m_reiseart == 2 && jahrgang != jahr))
        return;

    Flugzeile zeile;
    bool neueTaube = false;
    zeile.taubenID = TaubeFinden(satz, neueTaube);
    zeile.züchterID = m_züchterID;
    // A pigeon just created has no flight row yet.
    const QVariant vorhanden =
        neueTaube ? QVariant()
                  : m_db.Einzelwert(QStringLiteral("SELECT ZüchterID FROM Taubenflugdaten WHERE "
                                                   "Flugnummer=? AND TaubenID=?"),
                                    {m_flug, zeile.taubenID});
    // What counts is a new row for this race, not a new pigeon: one known from earlier races also
    // sets m_neueTaube and so makes Blockende look at the number set again.
    zeile.neu = vorhanden.isNull();
    if (zeile.neu)
        m_neueTaube = true;
    else
        zeile.züchterID = vorhanden.toLongLong();

    const int uhrnummer = static_cast<int>(Ganzzahl(satz, Taube::Uhrnummer));
    // With clock number 0 the pigeon was not clocked. The arrival stays null and is written as
    // such, which clears one stored before.
    zeile.ankunftSetzen = true;
    if (uhrnummer != 0) {
        const int von = Taube::Ankunft.von - 1;
        if (satz.mid(von + 2, 2) == "00") {
            // A missing month: the release's, or the next for a day before the release day.
            int monat = m_auflaß.month();
            // With a release on 31 December, an arrival on day 01 gives 12 % 12 + 1 = 1, January;
            // DatumNaheAuflass then finds the year.
            if (Ganzzahl(satz, {Taube::Ankunft.von, Taube::Ankunft.von + 1}) < m_auflaß.day())
                monat = monat % 12 + 1;
            satz.replace(von + 2, 2, MitNullen(monat, 2).toLatin1());
        }
        const QByteArray ankunft = satz.mid(von, Taube::Ankunft.Stellen());
        const auto zeitpunkt = Zeitpunkt(ankunft, m_auflaß);
        if (!zeitpunkt) {
            MsgBox(QStringLiteral("Aunkunftdatum oder Zeit haben falsches Format!\r\nZüchter: ") +
                       Text(satz, Schlüssel.von, Schlüssel.bis) + QStringLiteral("\r\nTaube: ") +
                       Text(satz, 7, 19) + QStringLiteral("\r\nAnkunft: ") + Zeitmaske(ankunft) +
                       QStringLiteral("\r\nTaube wird als nicht konstatiert gekennzeichnet!"),
                   vbExclamation);
            // A pigeon new to the race gets a null arrival. For an existing row the stored arrival
            // is kept, but its clock number still becomes 0.
            zeile.ankunftSetzen = zeile.neu;
        } else {
            zeile.ankunft = AnkunftNeutralisieren(*zeitpunkt, m_nacht);
            // Called for a valid arrival alone, because it may create clock 1; a refused arrival
            // must not leave a clock behind.
            zeile.uhrnummer = Uhr(satz, uhrnummer);
        }
    }

    for (size_t i = 0; i < Taube::Benennungsbits.size(); ++i) {
        const char c = satz.at(Taube::Benennungen.von - 1 + static_cast<int>(i));
        // "0" and blank leave a bet unset; digits from 1 and characters from "A" set its bit.
        // Without the unsigned cast, bytes above 127 could be negative and would count as unset.
        if ((c >= '1' && c <= '9') || static_cast<unsigned char>(c) >= 'A')
            zeile.benennungen += Taube::Benennungsbits[i];
    }
    zeile.aktionSK = static_cast<int>(Ganzzahl(satz, Taube::AktionSK));
    zeile.sonderserie = static_cast<int>(Ganzzahl(satz, Taube::Sonderserie));
    // The loops must stay within the five by six places of Flugzeile::einsätze. Speichern lists
    // its columns in this same order, game by game.
    for (int spiel = 0; spiel < Taubenflugdaten::Spiele; ++spiel)
        for (int spalte = 0; spalte < static_cast<int>(Taubenflugdaten::Einsatzspalten.size());
             ++spalte)
            zeile.einsätze[spiel][spalte] =
                static_cast<int>(Ganzzahl(satz, Taube::Einsatz(spiel, spalte)));
    Speichern(zeile);
    ++m_tauben;
}

qint64 Flugdatenlauf::TaubeFinden(const QByteArray& satz, bool& neu)
{
    const QString kennung = Spaltentext(satz, Taube::Kennung.von, Taube::Kennung.bis).toUpper();
    QString land = kennung;
    qint64 verband = 0;
    qint64 lfdNr = 0;
    const auto laufend = [&](Feld feld) {
        // Blanks inside the number count as zeros, so " 12 4" is read as 01204.
        return static_cast<qint64>(Zahlwert(Spalten(satz, feld.von, feld.bis).replace(' ', '0')));
    };
    // These rings carry an association number and are filed under "A" or "D". Others keep their
    // own mark as country, have association 0 and hold their serial number in other columns. Both
    // parts belong to the key by which a pigeon is found again.
    if (RingMitVerband(kennung)) {
        land = kennung == QLatin1String("A") ? kennung : QStringLiteral("D");
        verband = Ganzzahl(satz, Taube::Verband);
        lfdNr = laufend(Taube::LfdNr);
    } else {
        lfdNr = laufend(Taube::LfdNrOhneVerband);
    }
    const qint64 jahrgang = Ganzzahl(satz, Taube::Jahrgang);
    const QString geschlecht =
        Spaltentext(satz, Taube::Geschlecht.von, Taube::Geschlecht.bis).toLower();
    // As the line holds it, not filled up with the record's zeros, which would make a ring of six
    // or eight characters another one. Absent, blank or all zeros: no electronic ring.
    QString eRing = Spaltentext(Zeile(), Taube::ERing.von, Taube::ERing.bis);
    // An empty text equals a run of no zeros, so it is caught here too.
    if (eRing == QString(eRing.size(), u'0'))
        eRing = KeinERing;

    // Mostly a new pigeon: one lookup of its key alone before its row is read.
    const QVariant gefunden =
        m_db.Einzelwert(QStringLiteral("SELECT ID FROM Tauben WHERE Land=? AND Jahrgang=? AND "
                                       "Verband=? AND LfdNr=?"),
                        {land, jahrgang, verband, lfdNr});
    // The new pigeon belongs to the current fancier from the start, so the checks on owner, sex
    // and ring further down are not needed for it.
    if (gefunden.isNull()) {
        m_db.Ausführen(QStringLiteral("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, "
                                      "LfdNr, Geschlecht, ERing) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {m_züchterID, land, jahrgang, verband, lfdNr, geschlecht, eRing});
        neu = true;
        return m_db.LetzteEingefügteID();
    }
    const qint64 id = gefunden.toLongLong();
    const Datensatzgruppe taube = m_db.Abfrage(
        QStringLiteral("SELECT ZüchterID, Geschlecht, ERing FROM Tauben WHERE ID=?"), {id});
    const qint64 besitzer = taube.Zahl("ZüchterID");
    const QVariant alterRing = taube.Wert("ERing");
    const QVariant altesGeschlecht = taube.Wert("Geschlecht");
    // The user is told, not asked: the file decides and the pigeon changes hands.
    if (besitzer != m_züchterID) {
        MsgBox(QStringLiteral("Taube ") + Text(satz, 7, 19) +
                   QStringLiteral(" gehört bereits dem Züchter ") +
                   ZuechterNummerText(m_db, besitzer, true) +
                   QStringLiteral("\r\nTaube wird jetzt dem Züchter ") +
                   Text(satz, Schlüssel.von, Schlüssel.bis) + QStringLiteral(" zugeordnet!"),
               vbExclamation);
        m_db.Ausführen(QStringLiteral("UPDATE Tauben SET ZüchterID=? WHERE ID=?"),
                       {m_züchterID, id});
    }
    // A stored value that is missing never differs.
    if (!altesGeschlecht.isNull() && altesGeschlecht.toString() != geschlecht)
        m_db.Ausführen(QStringLiteral("UPDATE Tauben SET Geschlecht=? WHERE ID=?"),
                       {geschlecht, id});
    // A record without an electronic ring never erases a stored one.
    if (eRing != KeinERing && !alterRing.isNull() && alterRing.toString() != eRing)
        m_db.Ausführen(QStringLiteral("UPDATE Tauben SET ERing=? WHERE ID=?"), {eRing, id});
    return id;
}

int Flugdatenlauf::Uhr(QByteArray& satz, int uhrnummer)
{
    // Numbers above 3 count as clock 3. If the fancier has no such clock, the pigeon goes to clock
    // 1: with clocks 1 and 2, number 7 becomes 3 and ends as 1.
    if (uhrnummer > 3) {
        uhrnummer = 3;
        satz[Taube::Uhrnummer.von - 1] = '3';
    }
    if (m_uhren.contains(uhrnummer))
        return uhrnummer;
    if (!m_uhren.contains(1)) {
        const QDateTime tag = Tagesbeginn(m_auflaß);
        m_db.Ausführen(QStringLiteral("INSERT INTO Uhren (Flugnummer, ZüchterID, Uhrnummer, "
                                      "Gestellt, Kontrolle, Kontrollschlag) VALUES (?, ?, 1, ?, "
                                      "?, ?)"),
                       {m_flug, m_züchterID, tag, tag, Uhrzeit(QTime(0, 0))});
        // Without this the next pigeon of the block would insert clock 1 a second time.
        m_uhren.append(1);
    }
    return 1;
}

void Flugdatenlauf::Speichern(const Flugzeile& zeile)
{
    // Built once and shared by all three statements. The names must follow the order of werte
    // below, since values and columns are matched by position alone.
    static const QString felder = [] {
        QStringList namen{QStringLiteral("Uhrnummer"), QStringLiteral("Benennungen"),
                          QStringLiteral("AktionSK"), QStringLiteral("Sonderserie")};
        for (int spiel = 0; spiel < Taubenflugdaten::Spiele; ++spiel)
            for (size_t spalte = 0; spalte < Taubenflugdaten::Einsatzspalten.size(); ++spalte)
                namen << Taubenflugdaten::Einsatzfeld(spiel, spalte);
        return namen.join(u',');
    }();
    QVariantList werte{zeile.uhrnummer, zeile.benennungen, zeile.aktionSK, zeile.sonderserie};
    for (const auto& spiel : zeile.einsätze)
        for (const int einsatz : spiel)
            werte << einsatz;
    // Four single values and 5 x 6 stakes make 34. The INSERT puts four more in front of them, 38
    // in all. The static statements keep the count of the first call, which holds because it is
    // the same for each row.
    const int anzahl = static_cast<int>(werte.size());
    if (zeile.neu) {
        static const QString sql =
            QStringLiteral("INSERT INTO Taubenflugdaten (Flugnummer, TaubenID, ZüchterID, "
                           "Ankunft, %1) VALUES (?, ?, ?, ?%2)")
                .arg(felder, QStringLiteral(", ?").repeated(anzahl));
        m_db.Ausführen(sql, QVariantList{m_flug, zeile.taubenID, zeile.züchterID, zeile.ankunft} +
                                werte);
        return;
    }
    // A refused arrival keeps the stored one.
    static const QString sql =
        QStringLiteral("UPDATE Taubenflugdaten SET (%1) = (%2) WHERE Flugnummer=? AND TaubenID=?")
            .arg(felder, QStringLiteral("?") + QStringLiteral(", ?").repeated(anzahl - 1));
    static const QString mitAnkunft =
        QStringLiteral("UPDATE Taubenflugdaten SET (Ankunft, %1) = (?%2) WHERE Flugnummer=? AND "
                       "TaubenID=?")
            .arg(felder, QStringLiteral(", ?").repeated(anzahl));
    // The arrival, if it is written, comes first and the two keys last, matching the placeholders
    // of the statement chosen.
    m_db.Ausführen(zeile.ankunftSetzen ? mitAnkunft : sql,
                   (zeile.ankunftSetzen ? QVariantList{zeile.ankunft} : QVariantList{}) + werte +
                       QVariantList{m_flug, zeile.taubenID});
}

void Flugdatenlauf::Geldsatz()
{
    const QByteArray satz = Aufgefüllt(Zeile(), Geld::Satzlänge);
    const qint64 spiel = Ganzzahl(satz, Geld::SpielNr);
    // Returns before the DELETE, so a record whose amounts are all zero leaves a stored row of
    // that game untouched.
    if (spiel < 1 || spiel > 5 ||
        Zahlwert(Spaltenansicht(satz, Geld::Betrag(0).von, Geld::Satzlänge)) == 0)
        return;
    const QVariantList schlüssel{m_züchterID, m_flug, spiel};
    // The row is replaced as a whole, so a repeated import does not double the amounts.
    m_db.Ausführen(QStringLiteral("DELETE FROM Geldsätze WHERE ZüchterID=? AND Flugnummer=? AND "
                                  "SpielNr=?"),
                   schlüssel);
    static const QString sql = [] {
        QStringList namen{QStringLiteral("ZüchterID"), QStringLiteral("Flugnummer"),
                          QStringLiteral("SpielNr")};
        // The field names must come in the order of Geld::Betrag(i) and number Geldfelder, or the
        // amounts would land in the wrong columns.
        for (const char* name : Züchterflugdaten::Geldfeldnamen())
            namen << QString::fromLatin1(name);
        return QStringLiteral("INSERT INTO Geldsätze (%1) VALUES (?%2)")
            .arg(namen.join(u','), QStringLiteral(", ?").repeated(namen.size() - 1));
    }();
    QVariantList werte = schlüssel;
    for (int i = 0; i < Züchterflugdaten::Geldfelder; ++i)
        werte << Ganzzahl(satz, Geld::Betrag(i));
    m_db.Ausführen(sql, werte);
}

void Flugdatenlauf::Blocksatz(qsizetype zeile)
{
    m_position = zeile;
    // An empty line gives '\0' and is passed over, like any record kind not listed here.
    switch (Art()) {
    case '2':
        Uhrensatz();
        break;
    case '3':
        Taubensatz();
        break;
    case '4':
        Geldsatz();
        break;
    default:
        break;
    }
}

void Flugdatenlauf::Blockende()
{
    const QVariantList wo{m_flug, m_züchterID};
    // New rows but no figure in the file: the fancier's rows in this race are counted, including
    // those stored by earlier imports.
    if (m_neueTaube && m_gesetzt == 0) {
        m_db.Ausführen(QStringLiteral("UPDATE Züchterflugdaten SET TGesetzt=(SELECT Count(*) FROM "
                                      "Taubenflugdaten WHERE Flugnummer=?1 AND ZüchterID=?2) "
                                      "WHERE Flugnummer=?1 AND ZüchterID=?2"),
                       wo);
    } else if (m_neueTaube) {
        // The file's figure adds to one already entered.
        m_db.Ausführen(QStringLiteral("UPDATE Züchterflugdaten SET TGesetzt=CASE WHEN TGesetzt<>0 "
                                      "THEN TGesetzt+?3 ELSE ?3 END WHERE Flugnummer=?1 AND "
                                      "ZüchterID=?2"),
                       wo + QVariantList{m_gesetzt});
    } else if (m_gesetzt != 0) {
        m_db.Ausführen(QStringLiteral("UPDATE Züchterflugdaten SET TGesetzt=?3 WHERE "
                                      "Flugnummer=?1 AND ZüchterID=?2"),
                       wo + QVariantList{m_gesetzt});
    }
}

void Flugdatenlauf::Folgeflugsatz(qsizetype zeile)
{
    m_position = zeile;
    // The race manager's number from its column to the line's end, but what a blank sets apart
    // after its usual form.
    const Feld flugleiter =
        Übergabedatei::Folgeflugbeschreibung().Lage(Zeile(), Übergabedatei::Folgeflug::Flugleiter);
    const QByteArrayView teil =
        Flugleiterteil(Spaltenansicht(Zeile(), flugleiter.von, flugleiter.bis));
    const QString nummer = Spaltentext(teil, 1, static_cast<int>(teil.size()));
    // A number already present is not inserted again, so repeated records and imports leave one
    // row.
    m_db.Ausführen(QStringLiteral("INSERT INTO Flugleiter (Nummer) SELECT ?1 WHERE NOT EXISTS "
                                  "(SELECT 1 FROM Flugleiter WHERE Nummer=?1)"),
                   {nummer});
}

void Flugdatenlauf::Abschluss()
{
    const QVariantList flug{m_flug};
    // A pigeons set below the pigeon rows is raised to them; an entry without any goes.
    m_db.Ausführen(QStringLiteral("UPDATE Züchterflugdaten SET TGesetzt=(SELECT Count(*) FROM "
                                  "Taubenflugdaten t WHERE t.Flugnummer=?1 AND t.ZüchterID="
                                  "Züchterflugdaten.ZüchterID) WHERE Flugnummer=?1 AND TGesetzt<"
                                  "(SELECT Count(*) FROM Taubenflugdaten t WHERE t.Flugnummer=?1 "
                                  "AND t.ZüchterID=Züchterflugdaten.ZüchterID)"),
                   flug);
    // Has to follow the raise above, which lifts a 0 for a fancier who does have pigeon rows and
    // so saves his entry from deletion.
    m_db.Ausführen(
        QStringLiteral("DELETE FROM Züchterflugdaten WHERE Flugnummer=?1 AND TGesetzt=0"), flug);
    if (m_fortschritt)
        m_fortschritt->Zeigen(98);

    const QDateTime tag(m_auflaß, QTime(0, 0), Qt::UTC);
    // Each fancier left in the race without a clock gets clock 1 with the default times. Running
    // after the deletion, it creates no clocks for entries just removed.
    m_db.Ausführen(QStringLiteral("INSERT INTO Uhren (Flugnummer, ZüchterID, Uhrnummer, Gestellt, "
                                  "Kontrolle, Kontrollschlag) SELECT ?1, ZüchterID, 1, ?2, ?2, ?3 "
                                  "FROM Züchterflugdaten WHERE Flugnummer=?1 AND ZüchterID NOT IN "
                                  "(SELECT ZüchterID FROM Uhren WHERE Flugnummer=?1)"),
                   {m_flug, tag, QDateTime(Wanduhr::TagNull, QTime(0, 0), Qt::UTC)});
}
