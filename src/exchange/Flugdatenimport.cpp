#include "Flugdatenimport.h"

#include "Austauschlauf.h"
#include "Bedienzeichen.h"
#include "BenennungenPruefen.h"
#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Fehlerfalle.h"
#include "Fehlernummern.h"
#include "Flugdatenlauf.h"
#include "Globale.h"
#include "Hauptfenster.h"
#include "MsgBox.h"
#include "RundenGerade.h"
#include "Texthelfer.h"
#include "Uebergabedatei.h"
#include "Vorpruefung.h"

#include <QFile>
#include <QFileInfo>

namespace {

// What the question on the race header's release decided before the import: the file's release
// to store in the race, or none.
struct Kopfentscheid
{
    std::optional<QDateTime> dateiauflaß;
};

// The W file's reader compares the release of its header with the race's; one that differs on
// day, month, hour or minute asks whether to take the file's (taken in the year nearest to the
// race's release). Asked before the import's transaction; nothing for Cancel. A header whose
// release is no date and time, and a race without a release, ask nothing: the run itself fails
// for the latter.
std::optional<Kopfentscheid> Auflassfrage(Datenbankverbindung& db, const QList<QByteArray>& zeilen,
                                          const Importdialekt& dialekt)
{
    const auto stelle = Satzgang::Kopfstelle(zeilen);
    if (!dialekt.kopfPrüfen || !stelle)
        return Kopfentscheid{};
    const auto kopf = DatumUhrzeit(Spaltenansicht(zeilen[*stelle], Übergabedatei::Kopf::Auflaß.von,
                                                  Übergabedatei::Kopf::Auflaß.bis));
    const QVariant rennen =
        db.Einzelwert(QStringLiteral("SELECT Auflaß FROM Flüge WHERE Nummer=?"), {AktFlugnummer});
    if (!kopf || rennen.isNull())
        return Kopfentscheid{};
    const QDateTime auflaß = rennen.toDateTime();
    const QDate tag = DatumNaheAuflass(kopf->date().day(), kopf->date().month(), auflaß.date());
    const QTime zeit = kopf->time();
    if (!tag.isValid() ||
        (tag.day() == auflaß.date().day() && tag.month() == auflaß.date().month() &&
         zeit.hour() == auflaß.time().hour() && zeit.minute() == auflaß.time().minute()))
        return Kopfentscheid{};
    switch (MsgBox(QStringLiteral("Auflaßdaten stimmen nicht mit denen aus dem Reiseplan "
                                  "überein!\r\nReiseplan: ") +
                       auflaß.toString(QStringLiteral("dd.MM HH:mm")) +
                       QStringLiteral("\r\nDatei: ") +
                       kopf->toString(QStringLiteral("dd.MM HH:mm")) +
                       QStringLiteral("\r\nWollen Sie die Daten aus der Datei übernehmen?"),
                   vbYesNoCancel | vbExclamation)) {
    case vbYes:
        return Kopfentscheid{QDateTime(tag, zeit, Qt::UTC)};
    case vbNo:
        return Kopfentscheid{};
    default:
        return std::nullopt;
    }
}

// The nomination and series limits of every fancier of the race, with their progress. The
// check asks between its writes: it follows the import's commit. The checks that ask nothing
// share a transaction, which a question commits first: a statement outside one takes a look at
// the file each.
void Benennungsprüfung(Datenbankverbindung& db, const Importdialekt& dialekt)
{
    QList<qint64> züchter;
    for (Datensatzgruppe rs = db.Abfrage(QStringLiteral("SELECT ZüchterID FROM Züchterflugdaten "
                                                        "WHERE Flugnummer=? ORDER BY ZüchterID"),
                                         {AktFlugnummer});
         !rs.Ende(); rs.ZumNächsten())
        züchter.append(rs.Zahl("ZüchterID"));
    if (züchter.isEmpty())
        return;
    std::optional<Fortschritt> prüfung;
    if (!dialekt.lauftext.isEmpty())
        prüfung.emplace(QStringLiteral("Benannte werden geprüft..."));
    Teiltransaktion gemeinsam(db);
    const auto vorFrage = [&gemeinsam] { gemeinsam.Bestätigen(); };
    // Read at the first fancier's check, once for the whole race.
    Benennungseinstellungen einstellungen;
    for (qsizetype i = 0; i < züchter.size(); ++i) {
        gemeinsam.Beginnen();
        BenennungenPruefen(db, züchter[i], einstellungen, {}, vorFrage);
        // Below 100, which would end the display before the check has ended.
        if (prüfung)
            prüfung->Zeigen(
                std::min(99, static_cast<int>(RundenGerade(static_cast<double>(i + 1) * 100.0 /
                                                           static_cast<double>(züchter.size())))));
    }
    vorFrage();
}

} // namespace

const Importdialekt& Wdialekt()
{
    static const Importdialekt dialekt{.lauftext =
                                           QStringLiteral("Flugdaten werden übernommen...   ")};
    return dialekt;
}

const Importdialekt& Fernabschlagdialekt()
{
    static const Importdialekt dialekt{
        .lauftext = QStringLiteral("Fernabschlag Flugdaten werden übernommen...   "),
        .kopfPrüfen = false,
        .folgeflugsatz = false,
        .sternzeilenÜbergehen = true,
        .züchterlänge = Übergabedatei::Züchter::Kurzlänge,
        .fernabschlagSetzen = true,
        .fernabschlagAusUhr = false,
        .uhrDreiErsatz = true,
        .schlusszeile = true,
        .blockVerlangtZeile = false};
    return dialekt;
}

const Importdialekt& Clubabschlagdialekt()
{
    // The remote striking's file, read without a progress, a message for an empty file or a
    // closing line; the status of each fancier instead.
    static const Importdialekt dialekt = [] {
        Importdialekt club = Fernabschlagdialekt();
        club.lauftext.clear();
        club.leermeldung = false;
        club.schlusszeile = false;
        club.statusProZüchter = true;
        return club;
    }();
    return dialekt;
}

bool ImportW(Datenbankverbindung& db, const QString& pfad)
{
    return FlugdatenImportieren(db, pfad, Wdialekt());
}

bool FlugdatenImportieren(Datenbankverbindung& db, const QString& pfad,
                          const Importdialekt& dialekt, const Importzeilenziel& ziel)
{
    // A path that names no file has no name: its numbers read as 0.
    const QString name = QFile::exists(pfad) ? QFileInfo(pfad).fileName() : QString();
    const auto [zeilen, grund] = DateiLesenUndPrüfen(pfad, Flugdatendatei(dialekt));
    if (grund) {
        MsgBox(Ablehnungstext(name, *grund), vbExclamation);
        return false;
    }

    const QByteArray namensbytes = name.toLatin1();
    const Namensnummern nummern{static_cast<qint64>(Zahlwert(Spalten(namensbytes, 2, 4))),
                                static_cast<qint64>(Zahlwert(Spalten(namensbytes, 5, 6)))};
    const auto fremd = Fremdmodus(
        db, nummern,
        QStringLiteral("Möchten Sie, daß die Flugdaten fremder Züchter übernommen werden?"),
        vbDefaultButton2);
    if (!fremd)
        return false;
    if (zeilen.zeilen.isEmpty()) {
        if (dialekt.leermeldung)
            MsgBox(QStringLiteral("Übergabedatei ist leer!"), vbExclamation);
        return false;
    }
    const auto kopf = Auflassfrage(db, zeilen.zeilen, dialekt);
    if (!kopf)
        return false;

    QString schlusszeile;
    const bool übernommen = Importieren(db, QStringLiteral("FImport"), [&] {
        qint64 kv = nummern.kv;
        qint64 rv = nummern.rv;
        if (!*fremd) {
            Datensatzgruppe verband = db.Abfrage(QStringLiteral("SELECT KVNr, RVNr FROM RV"));
            if (verband.Ende())
                throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
            kv = verband.Zahl("KVNr");
            rv = verband.Zahl("RVNr");
        }
        Sanduhr sanduhr;
        Flugdatenlauf lauf(db, zeilen.zeilen, dialekt, ziel, *fremd, kv, rv, kopf->dateiauflaß);
        lauf.Ausführen();
        schlusszeile = lauf.Schlusszeile();
    });
    if (!übernommen)
        return false;
    // The closing line tells what the limit check has left.
    if (MitFehlerfalle(QStringLiteral("FImport"), [&] { Benennungsprüfung(db, dialekt); }) &&
        dialekt.schlusszeile && ziel)
        ziel(schlusszeile);
    return true;
}
