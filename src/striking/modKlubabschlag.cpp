/*
 * Starts the club-striking program, finds its process in the list of running ones and lists files
 * by age. Clubabschlag_starten ties the parts together: it prepares the folder, launches the
 * program, lets Prozess_suchen decide whether that worked and only then creates the flag file. The
 * search leaves its hit in one variable shared by the whole program, which ProzessID reads, so the
 * id must be fetched before another search replaces it. Dateien_nach_Datum puts a time key before
 * each name, has QuickSort order the texts and cuts the key off again.
 */
#include "modKlubabschlag.h"

#include "Aussenprogramm.h"
#include "Dateioperationen.h"
#include "Dateitests.h"
#include "Datenbankverbindung.h"
#include "Datensatzgruppe.h"
#include "Globale.h"
#include "Kommunikationseinstellungen.h"
#include "MsgBox.h"
#include "Portzuordnung.h"
#include "Programmordner.h"
#include "Prozesse.h"
#include "Texthelfer.h"
#include "Zeitdienst.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>

namespace modKlubabschlag {

namespace {

// Written only by Prozess_suchen; 0 means that the last search found nothing.
quint32 prozessID = 0;

// The key's length: "yyyyMMdd HHmmss".
constexpr qsizetype Zeitschlüssellänge = 15;

QString Einstellung(Kommunikation::Schlüssel schlüssel)
{
    return ProgrammIni.StringValue(Portzuordnung::Abschnitt, Kommunikation::Name(schlüssel));
}

// The pivot's index: the middle, a half rounded to the even index.
qsizetype Mitte(qsizetype unten, qsizetype oben)
{
    // With 0 and 5 the half is 2.5 and gives 2, with 0 and 3 it is 1.5 and gives 2. Rounding up
    // happens only for an odd sum, where `oben` is larger than `unten`, so the index stays in the
    // range.
    const qsizetype summe = unten + oben;
    const qsizetype halb = summe / 2;
    return summe % 2 == 0 || halb % 2 == 0 ? halb : halb + 1;
}

// The numbers come as the association row holds them.
QString Befehlszeile(const QString& kvNr, const QString& rvNr, const QString& clubaCOM,
                     const QString& modus, bool funkuhr)
{
    // Clubabschlag_starten splits the finished line at its blanks, so a blank in the path would
    // tear the folder into two arguments. A program folder "C:\Meine Daten" is therefore passed as
    // "C:\Meine*Daten\Clubabschlag".
    const QString ordner = Ersetzen(QDir::toNativeSeparators(Programmordner::Pfad()),
                                    QStringLiteral(" "), QStringLiteral("*")) +
                           QDir::separator() + QFileInfo(Übergabeordner()).fileName();
    // Each value brings its own "-", so an empty number still leaves "-" as an argument and the
    // later ones keep their places.
    return QLatin1Char('-') + kvNr + QStringLiteral(" -") + rvNr + QStringLiteral(" -") + clubaCOM +
           QStringLiteral(" -") + ordner + QStringLiteral(" -") + modus +
           (funkuhr ? QStringLiteral(" -1") : QStringLiteral(" -0"));
}

} // namespace

QString Übergabeordner()
{
    return Programmordner::VorhandeneDatei(QStringLiteral("Clubabschlag"));
}

QString Übergabedatei(const QString& name)
{
    const QString pfad = PfadVerbinden(Übergabeordner(), name);
    const QString gefunden = DateiFinden(pfad);
    // A file that does not exist yet gets the composed path, so the result also serves for
    // creating it.
    return gefunden.isEmpty() ? pfad : gefunden;
}

bool FunkuhrEingestellt()
{
    return ProgrammIni.LongValue(
               Portzuordnung::Abschnitt,
               Kommunikation::Name(Kommunikation::Schlüssel::Klubabschlag_Funkuhr)) != 0;
}

bool Clubabschlag_starten(Datenbankverbindung& db, const QString& modus, bool funkuhr)
{
    Warten(500, true);
    // The row is read only where a command line is built, so an empty table does not stop mode
    // "Normal".
    Datensatzgruppe rv = db.Abfrage(QStringLiteral("SELECT KVNr,RVNr,Name FROM RV"));
    const QString ordner = Übergabeordner();
    if (!VerzeichnisExistiert(ordner))
        OrdnerAnlegen(ordner);
    const QString programm =
        ProgrammIni.StringValue(Portzuordnung::Abschnitt, Kommunikation::ClubAbsPfad);
    // The start's answer is not examined: the process search decides.
    if (modus == Normal) {
        Außenprogramm::Starten(programm);
    } else {
        const QString zeile =
            Befehlszeile(NullZuLeer(rv.Wert("KVNr")), NullZuLeer(rv.Wert("RVNr")),
                         Einstellung(Kommunikation::Schlüssel::ClubaCOM), modus, funkuhr);
        Außenprogramm::Starten(programm, zeile.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }
    if (!Prozess_suchen(Kommunikation::Clubprogramm)) {
        MsgBox(QStringLiteral("Fehler beim Programmstart ClubAbschlag"), vbOKOnly);
        return false;
    }
    // Opening and closing at once is enough to create the empty file; it is closed before the long
    // wait so that no handle stays open meanwhile.
    Schreibdatei anfrage(Übergabedatei(QStringLiteral("open.port")));
    anfrage.Schließen();
    Warten(11000, true);
    return true;
}

bool Prozess_suchen(const QString& name)
{
    // Cleared before the list is fetched, so that a failed listing does not leave the id of an
    // earlier search standing.
    prozessID = 0;
    const std::optional<QList<Prozesse::Prozess>> prozesse = Prozesse::Liste();
    if (!prozesse)
        return false;
    const QString gesucht = name.toLower();
    for (const Prozesse::Prozess& prozess : *prozesse) {
        // A part of a name is enough for a hit, so `name` must not be empty: every text contains
        // the empty one.
        const bool gefunden = std::ranges::any_of(
            std::array{prozess.programmdatei, prozess.erstesArgument, prozess.skript},
            [&gesucht](const QString& name) { return name.toLower().contains(gesucht); });
        if (gefunden) {
            prozessID = prozess.id;
            return true;
        }
    }
    return false;
}

quint32 ProzessID()
{
    return prozessID;
}

void Prozess_beenden(quint32 id)
{
    Prozesse::Beenden(id);
}

std::optional<QStringList> Dateien_nach_Datum(QString ordner, QString muster)
{
    if (!ordner.endsWith(QLatin1Char('/')))
        ordner += QLatin1Char('/');
    // The old listing's "*.*": every file, with or without a dot.
    if (muster.trimmed().isEmpty())
        muster = QStringLiteral("*");
    // A file "a.txt" changed on 5 March 2024 at 14:07:09 is held as "20240305 140709a.txt". The
    // fixed width, from year down to second, makes text order equal time order, and the name
    // behind it settles ties.
    QStringList liste;
    for (const QString& pfad : DateienFinden(ordner + muster)) {
        const QFileInfo datei(pfad);
        const QDateTime geändert = datei.lastModified();
        if (geändert.isValid()) // else removed since the listing
            liste.append(geändert.toString(QStringLiteral("yyyyMMdd HHmmss")) + datei.fileName());
    }
    if (liste.isEmpty())
        return std::nullopt;
    QuickSort(liste, 0, liste.size() - 1);
    for (QString& eintrag : liste)
        eintrag.remove(0, Zeitschlüssellänge);
    return liste;
}

void QuickSort(QStringList& liste, std::optional<qsizetype> unten, std::optional<qsizetype> oben)
{
    // An empty list gives the range 0 to -1 and returns here, before any entry is read.
    const qsizetype von = unten.value_or(0);
    const qsizetype bis = oben.value_or(liste.size() - 1);
    if (von >= bis)
        return;
    // A copy, because the swaps below move the entry out of its place.
    const QString pivot = liste.at(Mitte(von, bis));
    qsizetype i = von;
    qsizetype j = bis;
    do {
        // Both scans stop at an entry equal to the pivot, which keeps them inside the range
        // without an index test; "<=" or ">=" here could run past the ends.
        while (liste.at(i) < pivot)
            ++i;
        while (liste.at(j) > pivot)
            --j;
        // Equal indexes count too: both then step past the entry and the loop ends. For c, a, b
        // the pivot is a; the swap gives a, c, b with i = 1 and j = 0, and only the right part is
        // sorted further.
        if (i <= j) {
            liste.swapItemsAt(i, j);
            ++i;
            --j;
        }
    } while (i <= j);
    if (von < j)
        QuickSort(liste, von, j);
    if (i < bis)
        QuickSort(liste, i, bis);
}

} // namespace modKlubabschlag
