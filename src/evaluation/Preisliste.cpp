/*
 * Builds the prize list line by line, into a text file and at the same time into pages for the
 * table Preisliste. Free functions compose the columns; the writer keeps the layout, the
 * unfinished page and the last arrival day between rows. Zeile takes the rows in turn, the first
 * one triggering Beginnen, and Abschließen stores the remaining page and the heading. A stop noted
 * by Zeile in m_angehalten shortens Abschließen and gives AnhaltenMelden its message.
 */
#include "Preisliste.h"

#include "Bedienzeichen.h"
#include "Benennungen.h"
#include "Datenbankverbindung.h"
#include "Datumsformat.h"
#include "Ergebnisspalten.h"
#include "Hauptfenster.h"
#include "MsgBox.h"
#include "Ringnummern.h"
#include "Texthelfer.h"
#include "Wanduhr.h"
#include "Wertungsflug.h"

namespace {

constexpr int SeitenTauben = 60;
constexpr int Blocktauben = 10;
constexpr qint64 LetzterTag = 255;

} // namespace

QString PreislistenÜberschrift(bool breit, bool mitPunkten)
{
    return (breit ? QStringLiteral("Rang Verbandsring   Züchtername     RegV/RV V/Z Vermes. ")
                  : QStringLiteral("Rang Verbandsring   Züchtername      V/Z  Vermes. ")) +
           QStringLiteral("Uhrzeit Uhr Diff  m/min   Aspkt.") +
           (mitPunkten ? QStringLiteral(" Punkte Benennungen AS")
                       : QStringLiteral(" Benennungen AS"));
}

QString PreislistenTaubenzeile(const Feldzugriff& roh, bool breit, bool mitPunkten)
{
    const OhneNullGeschlecht zeile(roh);
    QString text;
    const qint64 rang = zeile.Wert(QStringLiteral("Rang")).toLongLong();
    // Rank 10000 marks a pigeon without a prize. Five blanks are as wide as a four-digit rank with
    // its blank, so the ring number keeps its column.
    text += rang == 10000 ? QString(5, QLatin1Char(' '))
                          : QString::number(rang).rightJustified(4) + ' ';
    text += RingnummerText(zeile);
    text += QLatin1Char(' ') +
            zeile.Wert(QStringLiteral("Name")).toString().left(15).leftJustified(15) +
            QLatin1Char(' ');
    // Only a list with club 100 in it is wide.
    if (breit)
        text += MitNullen(zeile.Wert(QStringLiteral("KV")).toLongLong(), 3) +
                MitNullen(zeile.Wert(QStringLiteral("RV")).toLongLong(), 2) + QLatin1Char(' ');
    text += MitNullen(Vereinsnummer(zeile), 2) +
            MitNullen(zeile.Wert(QStringLiteral("ZNr")).toLongLong(), 3);
    text +=
        zeile.Wert(QStringLiteral("Entfernung")).toString().rightJustified(7) + QLatin1Char(' ');
    text += DatumFormatieren(zeile.Wert(QStringLiteral("Ankunft")).toDateTime(), u"hh:nn:ss ");
    text += QLatin1Char(' ') +
            zeile.Wert(QStringLiteral("UhrNummer")).toString().rightJustified(1) + QLatin1Char(' ');
    text += Wertungsspalten(zeile, mitPunkten);
    text += QLatin1Char(' ') + strBenennungen(zeile, QString());
    return text;
}

QString Konstatiertagzeile(int tag)
{
    return QString(46, QLatin1Char(' ')) + QString::number(tag) +
           QStringLiteral(".  Konstatiertag");
}

Preislistenschreiber::Preislistenschreiber(Datenbankverbindung& db, const Wertungsflug& flug,
                                           const QString& datei)
    : m_db(db), m_flug(flug), m_datei(datei)
{
}

void Preislistenschreiber::Beginnen()
{
    m_db.Ausführen(QStringLiteral("DELETE FROM Preisliste"));
    // The layout is settled once, before the first pigeon line, because the heading and the rows
    // must use the same columns.
    m_breit =
        !m_db.Abfrage(QStringLiteral("SELECT 1 FROM Auswertung WHERE VNr=? LIMIT 1"), {100}).Ende();
    m_mitPunkten = m_flug.rv.listenteilung > 0;
    m_überschrift = PreislistenÜberschrift(m_breit, m_mitPunkten);
    m_unterstrichen = m_überschrift + Zeilenende + QString(m_überschrift.size(), QLatin1Char('-'));
    m_datei.Öffnen();
    Schreiben(m_unterstrichen);
}

void Preislistenschreiber::Schreiben(const QString& text)
{
    m_datei.Schreiben(text + Zeilenende);
}

void Preislistenschreiber::SeiteSpeichern()
{
    m_db.Ausführen(QStringLiteral("INSERT INTO Preisliste (Eintrag) VALUES (?)"), {m_seite});
    m_seite.clear();
}

bool Preislistenschreiber::Zeile(int n, const Feldzugriff& zeile)
{
    if (n == 1)
        Beginnen();
    // Counts calendar days, not elapsed hours: with a release on the 1st, an arrival early on the
    // 2nd gives 1 and is headed as day 2.
    const qint64 tag = Wanduhr::Tag(zeile.Wert(QStringLiteral("Ankunft")).toDateTime()) -
                       Wanduhr::Tag(m_flug.auflaß);
    // Starting from 0, a list that begins with arrivals on the day of release gets no day line for
    // them. If the ranking order returns to an earlier day, that day's line is written again.
    if (tag != m_letzterTag) {
        if (tag > LetzterTag) {
            m_angehalten = true;
            m_haltmeldung = QStringLiteral("Die Ankunft der Taube ") +
                            zeile.Wert(QStringLiteral("Land")).toString().trimmed() +
                            zeile.Wert(QStringLiteral("Verband")).toString() +
                            MitNullen(zeile.Wert(QStringLiteral("Jahrgang")).toLongLong(), 2) +
                            zeile.Wert(QStringLiteral("LfdNr")).toString() +
                            QStringLiteral(" liegt ") + QString::number(tag) +
                            QStringLiteral(" Tage nach dem Auflaß!");
            return false;
        }
        m_letzterTag = tag;
        const QString tageszeile = Konstatiertagzeile(static_cast<int>(tag + 1));
        Schreiben(tageszeile);
        m_seite += tageszeile + Zeilenende;
    }
    const QString text = PreislistenTaubenzeile(zeile, m_breit, m_mitPunkten);
    Schreiben(text);
    // At pigeon 60 this test and the block test below both hold. The file gets the page break and
    // heading first, so the blank line stands under the heading; in the table page it is the last
    // line, which is why the page is saved only after it.
    if (n % SeitenTauben == 0)
        Schreiben(QLatin1Char('\f') + m_unterstrichen);
    m_seite += text + Zeilenende;
    if (n % Blocktauben == 0) {
        Schreiben(QString());
        m_seite += Zeilenende;
    }
    if (n % SeitenTauben == 0)
        SeiteSpeichern();
    return true;
}

void Preislistenschreiber::Abschließen()
{
    // After a stop the lines still in m_seite are not stored.
    if (m_angehalten) {
        m_datei.Schließen();
        return;
    }
    // An empty heading means that Zeile was never called; Beginnen must still run to empty the
    // table and open the file.
    if (m_überschrift.isEmpty())
        Beginnen();
    // After exactly 60 pigeons m_seite is already empty, so this adds a second, empty entry.
    SeiteSpeichern();
    m_datei.Schließen();
    LaufMelden(100);
    Mauszeiger(0);
    m_db.Ausführen(QStringLiteral("UPDATE RV SET Überschrift=?"), {m_überschrift});
}

void Preislistenschreiber::Einsetzen()
{
    m_datei.Einsetzen();
}

void Preislistenschreiber::AnhaltenMelden()
{
    if (m_angehalten)
        MsgBox(m_haltmeldung, vbOKOnly | vbCritical);
}
