#include "Listenrekonstruktion.h"

#include "Austauschdatei.h"
#include "Codepage.h"
#include "Dateioperationen.h"
#include "Dateitests.h"
#include "Drucker.h"
#include "Druckerdienst.h"
#include "Fehler.h"
#include "Listenrahmen.h"
#include "MsgBox.h"
#include "Programm.h"
#include "Texthelfer.h"
#include "Zeitdienst.h"
#include "Zweispaltenliste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Listenrekonstruktion {

namespace {

const QString Zeilenende = QStringLiteral("\r\n");
// The lines of a page without printing, and when printing on A4.
constexpr int A4Zeilen = 50;
// Page lines: "Seite n" in 6, the column headings in 8, the rule in 9, entries from 10 on; the
// last one is the entry lines plus 13 (63 on A4, 68 on fanfold).
constexpr int Seitenzeile = 6;
constexpr int Überschriftzeile = 8;
constexpr int Linienzeile = 9;
constexpr int ErsteEintragszeile = 10;
// Blanks before an entry of the ring list's right column.
const QString Spaltenabstand(5, QLatin1Char(' '));

const QString Einsatzüberschrift =
    QStringLiteral(" NR. ____ Ringnummer      Ankunft  _________ AS M  V W P A B C D");
const QString Einsatzlinie(65, QLatin1Char('-'));
const QString Ringüberschrift = QStringLiteral(" NR. VERBANDSNUMMER     EL. RING");
const QString Ringlinie(32, QLatin1Char('-'));
const QString RingüberschriftZwei = Ringüberschrift + QStringLiteral("     ") + Ringüberschrift;
const QString RinglinieZwei = Ringlinie + Spaltenabstand + Ringlinie;

// The shapes of a ring with a federation number (columns 7-8 without blanks).
bool MitVerband(const QString& form)
{
    static const QStringList formen{
        QStringLiteral("D"),
        QStringLiteral("X"),
        QStringLiteral("D0"),
        QStringLiteral("X0"),
        QStringLiteral("0"),
        QStringLiteral("00"),
        QString(),
    };
    return formen.contains(form);
}

QString Text(QByteArrayView satz, int von, int bis)
{
    return Codepage::AusAnsi(Spalten(satz, von, bis));
}

qint64 Zahl(QByteArrayView satz, int von, int bis)
{
    return static_cast<qint64>(Zahlwert(Spaltenansicht(satz, von, bis)));
}

// The shape of the ring: columns 7-8 without blanks.
QString Ringform(QByteArrayView satz)
{
    return Text(satz, 7, 8).remove(QLatin1Char(' '));
}

// A record's character, "0" beyond its end.
QString Zeichen(QByteArrayView satz, int spalte)
{
    return spalte <= satz.size() ? Text(satz, spalte, spalte) : QStringLiteral("0");
}

QString Zeichen(QByteArrayView satz, int von, int bis)
{
    QString text;
    for (int spalte = von; spalte <= bis; ++spalte)
        text += Zeichen(satz, spalte);
    return text;
}

// A number text under a digit picture ("000"): its number with zeros in front; a text that
// is not all digits stands as it is.
QString Ziffernbild(const QString& text, int stellen)
{
    const QString zahl = text.trimmed();
    return NurZiffern(zahl) ? MitNullen(zahl.toLongLong(), stellen) : text;
}

// A text under a character picture ("@@@@@"), right-aligned in its places: a number text as
// its number.
QString Zeichenbild(const QString& text, int stellen)
{
    const QString zahl = text.trimmed();
    return (NurZiffern(zahl) ? QString::number(zahl.toLongLong()) : text)
        .rightJustified(stellen, QLatin1Char(' '));
}

QStringList Leerseite(int proSeite)
{
    return QStringList(proSeite + ErsteEintragszeile + 4, QString());
}

// The header block, then the page's lines from 6 on, each with its line end.
QString Seitentext(const QString& kopf, QStringList zeilen, int seite, const QString& überschrift,
                   const QString& linie)
{
    zeilen[Seitenzeile] = QStringLiteral("Seite ") + QString::number(seite);
    zeilen[Überschriftzeile] = überschrift;
    zeilen[Linienzeile] = linie;
    QString text = kopf;
    for (qsizetype i = Seitenzeile; i < zeilen.size(); ++i)
        text += zeilen[i] + Zeilenende;
    return text;
}

} // namespace

QString Kopfblock(const QString& titel, const Züchterangaben& züchter, const QDateTime& jetzt)
{
    using Zweispaltenliste::Kopfbreite;
    const QString titelzeile = titel + QStringLiteral(", RegV-Nr ") + Ziffernbild(züchter.kv, 3) +
                               QStringLiteral(" , RV ") + Ziffernbild(züchter.rv, 2);
    const QStringList zeilen{
        QString(),
        titelzeile,
        QString(titelzeile.size(), QLatin1Char('=')),
        TextAusrichten(QStringLiteral("VEREINSNR.: ") + Ziffernbild(züchter.vnr, 2) +
                           QLatin1Char(' '),
                       Kopfbreite) +
            Programm::Kennung(),
        TextAusrichten(QStringLiteral("ZÜCHTERNR.: ") + züchter.znr, Kopfbreite) + Kopfdatum(jetzt),
        TextAusrichten(QStringLiteral("NAME      : ") + züchter.name, Kopfbreite) + Kopfzeit(jetzt),
    };
    return zeilen.join(Zeilenende) + Zeilenende + QString(Kopfbreite, QLatin1Char(' '));
}

QString PunktierterRing(QByteArrayView satz)
{
    const QString form = Ringform(satz);
    // The W export writes a German ring with a blank shape: without its letter the dots would
    // fall one place early.
    const QString buchstabe = form.isEmpty() ? QStringLiteral("D") : form.left(1);
    const QString schlüssel =
        MitVerband(form) || form == QLatin1String("A")
            ? buchstabe + MitNullen(Zahl(satz, 11, 14), 4) + MitNullen(Zahl(satz, 9, 10), 2) +
                  Text(satz, 15, 18).rightJustified(4, QLatin1Char(' '))
            : buchstabe + MitNullen(Zahl(satz, 9, 10), 2) + Text(satz, 11, 18).trimmed();
    return schlüssel.left(5) + QLatin1Char('.') + schlüssel.mid(5, 2) + QLatin1Char('.') +
           schlüssel.mid(7);
}

QString Einsatzeintrag(QByteArrayView satz, int nummer)
{
    QString eintrag = MitNullen(nummer, 3) + QString(7, QLatin1Char(' ')) + PunktierterRing(satz) +
                      QStringLiteral("   ") + Zeichen(satz, 21, 22) + Zeichen(satz, 25, 30) +
                      QString(11, QLatin1Char(' ')) +
                      Text(satz, 39, 40).rightJustified(2, QLatin1Char('0')) + QLatin1Char(' ') +
                      Zeichen(satz, 34) + QStringLiteral("  ");
    // V, W and P, then A to D; the medal (34) stands under "M" above.
    for (const int spalte : {31, 32, 33, 35, 36, 37, 38})
        eintrag += Zeichen(satz, spalte) + (spalte < 38 ? QStringLiteral(" ") : QString());
    return eintrag;
}

QString Ringtext(QByteArrayView satz)
{
    const QString form = Ringform(satz);
    const QString jahrgang = MitNullen(Zahl(satz, 9, 10), 2) + QLatin1Char(' ');
    const QString geschlecht = QLatin1Char(' ') + Text(satz, 19, 19);
    if (MitVerband(form))
        return MitNullen(Zahl(satz, 11, 14), 5) + QLatin1Char(' ') + jahrgang +
               Zeichenbild(Text(satz, 15, 18), 5) + geschlecht;
    if (form == QLatin1String("A"))
        return QLatin1Char('A') + MitNullen(Zahl(satz, 11, 14), 4) + QLatin1Char(' ') + jahrgang +
               Zeichenbild(Text(satz, 15, 18), 5) + geschlecht;
    return form.leftJustified(3) + jahrgang + Zeichenbild(Text(satz, 11, 18), 8) + geschlecht;
}

QString Ringeintrag(QByteArrayView satz, int nummer)
{
    return Laufnummer(nummer) + Ringtext(satz) + QStringLiteral("   ") + Text(satz, 20, 27);
}

Einsatzlauf Einsatzseiten(const QList<QByteArray>& zeilen, qsizetype ab,
                          const Züchterangaben& züchter, int proSeite, const QDateTime& jetzt)
{
    const QString kopf = Kopfblock(Einsatztitel, züchter, jetzt);
    const QByteArray schlüssel = (QLatin1Char('3') + züchter.vnr + züchter.znr).toLatin1();
    Einsatzlauf lauf{{}, ab};
    QStringList seite = Leerseite(proSeite);
    int anzahl = 0;
    const auto ausgeben = [&] {
        lauf.seiten << Seitentext(kopf, seite, static_cast<int>(lauf.seiten.size()) + 1,
                                  Einsatzüberschrift, Einsatzlinie);
        seite = Leerseite(proSeite);
        anzahl = 0;
    };
    while (lauf.weiter < zeilen.size()) {
        const QByteArray zeile = Getrimmt(zeilen[lauf.weiter++]);
        if (zeile.startsWith('1')) { // the next fancier: his page goes out even when empty
            ausgeben();
            return lauf;
        }
        if (zeile.left(6) != schlüssel)
            continue;
        ++anzahl;
        seite[ErsteEintragszeile - 1 + anzahl] = Einsatzeintrag(zeile, anzahl);
        if (anzahl == proSeite)
            ausgeben();
    }
    if (anzahl > 0)
        ausgeben();
    return lauf;
}

QStringList Ringseiten(const QList<QByteArray>& zeilen, const Züchterangaben& züchter,
                       int proSpalte, const QDateTime& jetzt)
{
    const QString kopf = Kopfblock(Ringtitel, züchter, jetzt);
    const QByteArray schlüssel = (QLatin1Char('0') + züchter.vnr + züchter.znr).toLatin1();
    QStringList seiten;
    QStringList seite = Leerseite(proSpalte);
    int anzahl = 0;
    int laufnummer = 0;
    const auto ausgeben = [&] {
        const bool zweiSpalten = anzahl > proSpalte;
        seiten << Seitentext(kopf, seite, static_cast<int>(seiten.size()) + 1,
                             zweiSpalten ? RingüberschriftZwei : Ringüberschrift,
                             zweiSpalten ? RinglinieZwei : Ringlinie);
        seite = Leerseite(proSpalte);
        anzahl = 0;
    };
    for (const QByteArray& roh : zeilen) {
        const QByteArray zeile = Getrimmt(roh);
        if (zeile.left(6) != schlüssel)
            continue;
        ++anzahl;
        const QString eintrag = Ringeintrag(zeile, ++laufnummer);
        QString& zeilentext = seite[ErsteEintragszeile + (anzahl - 1) % proSpalte];
        zeilentext = anzahl <= proSpalte ? eintrag : zeilentext + Spaltenabstand + eintrag;
        if (anzahl == 2 * proSpalte)
            ausgeben();
    }
    if (anzahl > 0)
        ausgeben();
    return seiten;
}

QStringList Dateiliste(const QString& ordner)
{
    const QDir verzeichnis(ordner);
    if (!verzeichnis.exists())
        throw Fehler(Fehlernummer::PfadNichtGefunden,
                     QStringLiteral("Pfad nicht gefunden: %1").arg(ordner));
    return verzeichnis.entryList({QStringLiteral("*.d*")}, QDir::Files,
                                 QDir::Name | QDir::IgnoreCase);
}

namespace {

// An S or T file of the association: the letter, then the numbers; or the letter, the
// race-type digit and "_" before them, as the W export writes them beside its files.
bool Stammdateiname(const QString& name, QChar buchstabe, const QString& nummern)
{
    const QString groß = name.toUpper();
    if (groß.left(6) == buchstabe + nummern)
        return true;
    return groß.size() >= 8 && groß[0] == buchstabe && groß[1] >= QLatin1Char('0') &&
           groß[1] <= QLatin1Char('9') && groß[2] == QLatin1Char('_') && groß.mid(3, 5) == nummern;
}

bool WName(const QString& name)
{
    // The older names of 12 characters and the export's own (W0120324_0017.D00).
    constexpr int ÄltereNamenslänge = 12;
    constexpr int Namenslänge = 19;
    return name.size() == ÄltereNamenslänge || name.size() == Namenslänge;
}

} // namespace

std::optional<Exportdateien> ExportdateienSuchen(const QStringList& namen)
{
    Exportdateien dateien;
    for (qsizetype i = 0; i < namen.size(); ++i) {
        const QString& name = namen[i];
        if (dateien.w.isEmpty() && name.startsWith(QLatin1Char('W'), Qt::CaseInsensitive)) {
            if (WName(name)) {
                dateien.w = name;
                dateien.kv = name.mid(1, 3);
                dateien.rv = name.mid(4, 2);
                i = -1; // the S and T files may stand before it
            }
            continue;
        }
        const QString nummern = dateien.kv + dateien.rv;
        if (Stammdateiname(name, QLatin1Char('S'), nummern))
            dateien.s = name;
        else if (Stammdateiname(name, QLatin1Char('T'), nummern))
            dateien.t = name;
        if (!dateien.w.isEmpty() && !dateien.s.isEmpty() && !dateien.t.isEmpty())
            return dateien;
    }
    return std::nullopt;
}

QList<QByteArray> ZeilenLesen(const QString& pfad)
{
    const int datei = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC);
    if (datei < 0)
        DateifehlerWerfen(pfad);
    QByteArray inhalt;
    char puffer[65536];
    for (;;) {
        const ssize_t gelesen = ::read(datei, puffer, sizeof puffer);
        if (gelesen < 0) {
            const int fehler = errno;
            ::close(datei);
            DateifehlerWerfen(std::error_code(fehler, std::generic_category()), pfad);
        }
        if (gelesen == 0)
            break;
        inhalt.append(puffer, gelesen);
    }
    ::close(datei);
    return ZeilenTeilen(inhalt).zeilen;
}

} // namespace Listenrekonstruktion

using namespace Listenrekonstruktion;

namespace {

// The printer when printing is chosen, else none.
Drucker* Ausgabedrucker(const Ausgabe& ausgabe)
{
    return ausgabe.drucken ? &DruckerHolen() : nullptr;
}

// The entry lines of a page: from the printer's paper when printing (nothing when the user
// declines other paper), else as on A4.
std::optional<int> Eintragszeilen(Drucker* drucker)
{
    return drucker ? Druckerdienst::ZeilenProSeite(*drucker) : std::optional<int>(A4Zeilen);
}

// Appends the page to the save file: the separator first when the file holds more than one
// byte, the page text as one more line.
void SeiteSpeichern(const QString& pfad, const QString& seite)
{
    const QFileInfo datei(pfad);
    QByteArray bytes;
    if (datei.exists() && datei.size() > 1)
        bytes = Codepage::AlsAnsi(Seitentrenner + Zeilenende);
    bytes += Codepage::AlsAnsi(seite + Zeilenende);
    Schreibdatei ziel(pfad, datei.exists() ? Schreibart::Anhängen : Schreibart::Neu);
    ziel.Schreiben(bytes);
    ziel.Schließen();
}

// Each page saved (when `speicherdatei` is set) and printed (when `drucker` is), a new sheet
// before every page but the first, the document ended after the last.
void SeitenAusgeben(const QStringList& seiten, Drucker* drucker, const QString& speicherdatei)
{
    bool gedruckt = false;
    try {
        for (qsizetype i = 0; i < seiten.size(); ++i) {
            if (!speicherdatei.isEmpty())
                SeiteSpeichern(speicherdatei, seiten[i]);
            if (!drucker)
                continue;
            // Also before a page without entries, which would otherwise run on below the last.
            if (i > 0)
                drucker->NeueSeite();
            gedruckt = true;
            drucker->Drucken(seiten[i]);
        }
        if (gedruckt)
            drucker->DokumentBeenden();
    } catch (...) {
        // A job left open would take the next list's pages as its own.
        if (gedruckt) {
            try {
                drucker->DokumentBeenden();
            } catch (const Fehler& fehler) { // the first failure is the one reported
                FehlerProtokollieren(fehler);
            }
        }
        throw;
    }
}

// A file that the ring list wrote: its first lines are a ring list's header block.
bool EigeneRingliste(const QString& pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> zeilen = ZeilenTeilen(datei.read(512)).zeilen;
    return zeilen.size() >= 3 && zeilen[0].isEmpty() &&
           zeilen[1].startsWith(Ringtitel.toLatin1()) &&
           zeilen[2] == QByteArray(zeilen[1].size(), '=');
}

} // namespace

std::optional<qsizetype> Einsatzliste_rekonstruieren(const Züchterangaben& züchter,
                                                     const QList<QByteArray>& zeilen, qsizetype ab,
                                                     const QString& speicherdatei,
                                                     const Ausgabe& ausgabe)
{
    Drucker* drucker = Ausgabedrucker(ausgabe);
    const std::optional<int> proSeite = Eintragszeilen(drucker);
    if (!proSeite)
        return std::nullopt;
    if (drucker)
        Druckerdienst::SchriftEinrichten(*drucker);
    const Einsatzlauf lauf = Einsatzseiten(zeilen, ab, züchter, *proSeite, Zeitdienst::Jetzt());
    SeitenAusgeben(lauf.seiten, drucker, ausgabe.speichern ? speicherdatei : QString());
    return lauf.weiter;
}

void Ringliste_rekonstruieren(const Züchterangaben& züchter, const QString& ordner,
                              const QString& tDatei, const Ausgabe& ausgabe)
{
    Drucker* drucker = Ausgabedrucker(ausgabe);
    const std::optional<int> proSpalte = Eintragszeilen(drucker);
    if (!proSpalte)
        return;
    const QString name = QLatin1Char('R') + tDatei.mid(1);
    const QString speicherdatei = PfadVerbinden(ordner, name);
    bool speichern = ausgabe.speichern;
    // The name may be the association's race-schedule file R: only a ring list is replaced.
    if (QFileInfo(speicherdatei).isFile()) {
        if (EigeneRingliste(speicherdatei)) {
            DateiEntfernen(speicherdatei);
        } else if (speichern) {
            MsgBox(QStringLiteral("Die Datei ") + name +
                       QStringLiteral(" ist keine Ringliste und bleibt unverändert."),
                   vbExclamation);
            speichern = false;
        }
    }
    if (drucker)
        Druckerdienst::SchriftEinrichten(*drucker);
    const QStringList seiten = Ringseiten(ZeilenLesen(PfadVerbinden(ordner, tDatei)), züchter,
                                          *proSpalte, Zeitdienst::Jetzt());
    SeitenAusgeben(seiten, drucker, speichern ? speicherdatei : QString());
}

void Listen_rekonstruieren(Züchterangaben züchter, const QString& ordner,
                           const Exportdateien& dateien, const Listen& listen,
                           const Ausgabe& ausgabe)
{
    // Nothing is removed for lists that cannot be printed.
    if (ausgabe.drucken && !DruckzielZulassen(DruckerHolen()))
        return;
    const QString einsatzdatei = PfadVerbinden(ordner, QLatin1Char('K') + dateien.w.mid(1));
    if (listen.einsatzliste && QFileInfo(einsatzdatei).isFile())
        DateiEntfernen(einsatzdatei);

    const QList<QByteArray> zeilen = ZeilenLesen(PfadVerbinden(ordner, dateien.w));
    const QByteArray schlüssel = (QLatin1Char('1') + züchter.vnr + züchter.znr).toLatin1();
    qsizetype nächste = 0;
    QByteArray zeile;
    bool übergeben = false; // the basketing list's walk ended on the next fancier record
    for (;;) {
        if (!übergeben) {
            if (nächste >= zeilen.size())
                break;
            zeile = zeilen[nächste++];
        }
        übergeben = false;
        if (zeile.left(6) != schlüssel)
            continue;
        züchter.name = Spaltentext(zeile, 10, 29, Zeichensatz::Oem);
        if (listen.ringliste)
            Ringliste_rekonstruieren(züchter, ordner, dateien.t, ausgabe);
        if (!listen.einsatzliste)
            continue;
        const std::optional<qsizetype> weiter =
            Einsatzliste_rekonstruieren(züchter, zeilen, nächste, einsatzdatei, ausgabe);
        // At the end of the file no line was read: the record is not taken up again.
        if (!weiter || *weiter == nächste)
            continue;
        nächste = *weiter;
        const QByteArray letzte = Getrimmt(zeilen[nächste - 1]);
        if (letzte.startsWith('1')) {
            zeile = letzte;
            übergeben = true;
        }
    }
}
