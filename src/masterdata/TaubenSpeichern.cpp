#include "TaubenSpeichern.h"

#include "Bedienzeichen.h"
#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Fehleranzeige.h"
#include "Fortschritt.h"
#include "Laenderliste.h"
#include "MsgBox.h"
#include "ZuechterNummerText.h"

#include <QCoreApplication>
#include <QVariant>

namespace {

// The ring fields of the row being stored: what finds the holder of a ring.
struct Ring
{
    QVariant land;
    QVariant verband;
    QVariant jahrgang;
    QVariant lfdNr;
};

qint64 Zahl(const QString& feld)
{
    return feld.toLongLong();
}

bool DOderA(const QVariant& land)
{
    const QString code = land.toString().remove(QLatin1Char(' '));
    return code.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0 ||
           code.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
}

// The writes of a run, committed before each box (Teiltransaktion).
struct Speicherlauf
{
    explicit Speicherlauf(Datenbankverbindung& db) : abschnitt(db) {}

    // Commits what the run wrote since the last commit; nothing is open afterwards. False when
    // that is gone: SQLite undid it itself after a failure, or the commit failed (a full disk).
    // `anlass` is the failure that ends the run and is shown then; without one a failed commit
    // is shown as a store's failure.
    bool Sichern(std::optional<Fehler> anlass = std::nullopt)
    {
        bool erhalten = false;
        try {
            erhalten = abschnitt.ErhaltenesBestätigen();
        } catch (const Fehler& fehler) {
            abschnitt.Zurücknehmen();
            if (!anlass)
                anlass = fehler;
        }
        if (erhalten)
            ++bestätigt;
        else
            verloren = true;
        if (anlass)
            Fehler_anzeigen(*anlass, QStringLiteral("cmdOK_click"));
        return erhalten;
    }

    Teiltransaktion abschnitt;
    int bestätigt = 0;     // the commits
    bool verloren = false; // what was written since the last commit is gone
};

// A failed store: true when the ring was another fancier's and the user let it move here (his
// pigeon is deleted, the row may be stored again); false when the run ends, after its message.
// What the run stored before is committed before a box shows.
bool RingkonfliktLösen(Datenbankverbindung& db, Speicherlauf& lauf, const Fehler& fehler,
                       const Ring& ring, qint32 züchterID)
{
    if (SchlüsselDoppelt(fehler.Nummer())) {
        const Datensatzgruppe halter = db.Abfrage(
            QStringLiteral("SELECT ID,ZüchterID FROM Tauben WHERE Land=? AND Verband=? AND "
                           "Jahrgang=? AND LfdNr=?"),
            {ring.land, ring.verband, ring.jahrgang, ring.lfdNr});
        // Without a holder the refusal did not come from the ring: reported as any failure.
        if (!halter.Ende()) {
            const qint32 halterID = halter.Wert("ZüchterID").toInt();
            const QVariant taubenID = halter.Wert("ID");
            if (halterID == züchterID) {
                if (lauf.Sichern())
                    MsgBox(QStringLiteral("Taube ist bereits bei diesem Züchter vorhanden!"),
                           vbOKOnly | vbInformation);
                return false;
            }
            const QString bisher = ZuechterNummerText(db, halterID, true);
            const QString frage = QStringLiteral("Die Taube ist bereits beim Züchter ") + bisher +
                                  QStringLiteral(" vorhanden !!!\n\nSoll die Taube bei ") + bisher +
                                  QStringLiteral(" gelöscht\nund bei ") +
                                  ZuechterNummerText(db, züchterID, true) +
                                  QStringLiteral(" eingetragen werden?");
            if (!lauf.Sichern() || MsgBox(frage, vbYesNo | vbExclamation) != vbYes)
                return false;
            lauf.abschnitt.Beginnen();
            db.Ausführen(QStringLiteral("DELETE FROM Tauben WHERE ID=?"), {taubenID});
            return true;
        }
    }
    // A full disk or an I/O error that SQLite answered by undoing the whole transaction leaves
    // nothing to commit: the clerk reads that cause, not that a transaction was undone.
    lauf.Sichern(fehler);
    return false;
}

// Runs `schreiben` until it stores the row or the conflict handling ends the run.
bool Speichern(Datenbankverbindung& db, Speicherlauf& lauf, const Ring& ring, qint32 züchterID,
               const std::function<void()>& schreiben)
{
    for (;;) {
        try {
            lauf.abschnitt.Beginnen();
            schreiben();
            return true;
        } catch (const Fehler& fehler) {
            // Each Yes deletes the one holder of the ring, so the loop ends.
            if (!RingkonfliktLösen(db, lauf, fehler, ring, züchterID))
                return false;
        }
    }
}

} // namespace

std::optional<Taubenprüfung> TaubePrüfen(Taubeneingabe& eingabe)
{
    const bool dOderA = DeutschOderÖsterreich(eingabe.land);
    if (eingabe.land < 0)
        return Taubenprüfung{Taubenfeld::Land,
                             QStringLiteral("Länderkennzeichen ist erforderlich !")};
    if (dOderA && Zahl(eingabe.verband) == 0)
        return Taubenprüfung{Taubenfeld::Verband,
                             QStringLiteral("Für eine deutsche oder östereichische Taube muß die "
                                            "Verbandsnummer eingegeben werden !")};
    if (!dOderA)
        eingabe.verband.clear();
    if (eingabe.jahrgang.isEmpty())
        return Taubenprüfung{Taubenfeld::Jahrgang,
                             QStringLiteral("Der Jahrgang der Taube muß eingegeben werden !")};
    const QString nichtNull = QStringLiteral("Laufende Nummer darf nicht Null sein !");
    if (Zahl(eingabe.nummer) == 0)
        return Taubenprüfung{Taubenfeld::Nummer, nichtNull};
    // Characters are counted: leading zeros count too.
    if (dOderA && eingabe.nummer.size() > 4)
        return Taubenprüfung{Taubenfeld::Nummer,
                             QStringLiteral("Laufende Nummer einer deutschen oder "
                                            "östereichischen Taube darf maximal 4 Stellen sein!")};
    if (dOderA && eingabe.bis.size() > 4)
        return Taubenprüfung{Taubenfeld::Bis,
                             QStringLiteral("Laufende Nummer darf maximal 4 Stellen lang sein!")};
    if (!eingabe.bis.isEmpty() && Zahl(eingabe.bis) == 0)
        return Taubenprüfung{Taubenfeld::Bis, nichtNull};
    return std::nullopt;
}

bool BereichVorbereiten(Taubeneingabe& eingabe)
{
    if (Zahl(eingabe.bis) != 0 && Zahl(eingabe.bis) < Zahl(eingabe.nummer))
        std::swap(eingabe.nummer, eingabe.bis);
    if (Zahl(eingabe.bis) - Zahl(eingabe.nummer) + 1 > 100) {
        if (MsgBox(QStringLiteral("Wollen Sie wirklich mehr als 100 Tauben hizufügen?\n"
                                  "Dieser Vorgang kann mehrere Minuten in Anspruch nehmen und\n"
                                  "kann (darf) nicht abgebrochen werden !!!"),
                   vbYesNo | vbExclamation | vbDefaultButton2) != vbYes)
            return false;
        // The answered question leaves the screen before the long store; typing waits.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (eingabe.bis.isEmpty())
        eingabe.bis = eingabe.nummer;
    return true;
}

bool OhneSpeichernSchließen(const Anlegeprotokoll& protokoll, const Taubeneingabe& eingabe,
                            const Taubenvorgaben& vorgaben)
{
    return protokoll.angelegt &&
           (eingabe.nummer.isEmpty() || eingabe.nummer == protokoll.ersteNummer) &&
           eingabe.bis.isEmpty() && eingabe.land == vorgaben.land &&
           eingabe.jahrgang == vorgaben.jahrgang && eingabe.verband == vorgaben.verband;
}

Speicherergebnis TaubenSpeichern(Datenbankverbindung& db, const Taubenauftrag& auftrag,
                                 Anlegeprotokoll& protokoll)
{
    const Taubeneingabe& e = auftrag.eingabe;
    const bool anlegen = auftrag.befehl == Taubenbefehl::AnlegenUndNächste && !auftrag.taubenID;
    const qint64 von = Zahl(e.nummer);
    const qint64 bis = Zahl(e.bis);
    const QVariantList felder{Länderkennzeichen(e.land),
                              static_cast<int>(Zahl(e.verband)),
                              static_cast<int>(Zahl(e.jahrgang)),
                              QVariant(),
                              e.weibchen.value_or(false) ? QStringLiteral("w") : QStringLiteral(""),
                              e.eRing.isEmpty() ? KeinERing : e.eRing};
    Speicherergebnis ergebnis;
    Sanduhr sanduhr;
    // A range takes a while: the main window shows how far it got.
    std::optional<Fortschritt> fortschritt;
    if (bis > von)
        fortschritt.emplace(QStringLiteral("Tauben werden gespeichert..."));
    Speicherlauf lauf(db);
    // How far the committed part reaches: a failure that SQLite answers by undoing the whole
    // transaction takes back what was stored since.
    qint64 gesichertBis = von;
    std::optional<qint32> gesichertID;
    QString gesichertProtokoll = protokoll.letzteID;
    qint64 n = von;
    for (; n <= bis; ++n) {
        if (fortschritt)
            fortschritt->Schritt(static_cast<double>(n - von + 1),
                                 static_cast<double>(bis - von + 1));
        QVariantList werte = felder;
        werte[3] = static_cast<qint32>(n);
        if (anlegen)
            protokoll.angelegt = true;
        const int bestätigt = lauf.bestätigt;
        const std::optional<qint32> vorherID = ergebnis.letzteID;
        const QString vorherProtokoll = protokoll.letzteID;
        qint32 id = auftrag.taubenID.value_or(0);
        const auto schreiben = [&] {
            if (!auftrag.taubenID) {
                db.Ausführen(QStringLiteral("INSERT INTO Tauben (Land, Verband, Jahrgang, LfdNr, "
                                            "Geschlecht, ERing, ZüchterID) VALUES (?, ?, ?, ?, ?, "
                                            "?, ?)"),
                             werte + QVariantList{auftrag.züchterID});
                id = static_cast<qint32>(db.LetzteEingefügteID());
            } else if (db.Ausführen(QStringLiteral("UPDATE Tauben SET Land=?, Verband=?, "
                                                   "Jahrgang=?, LfdNr=?, Geschlecht=?, ERing=? "
                                                   "WHERE ID=?"),
                                    werte + QVariantList{id}) == 0) {
                throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
            }
        };
        const bool gespeichert = Speichern(db, lauf, {werte[0], werte[1], werte[2], werte[3]},
                                           auftrag.züchterID, schreiben);
        // A box on this number committed everything before it.
        if (lauf.bestätigt != bestätigt) {
            gesichertBis = n;
            gesichertID = vorherID;
            gesichertProtokoll = vorherProtokoll;
        }
        if (!gespeichert)
            break;
        ergebnis.letzteID = id;
        if (anlegen)
            protokoll.letzteID = QString::number(id);
    }
    lauf.Sichern();
    if (lauf.verloren) {
        n = gesichertBis;
        ergebnis.letzteID = gesichertID;
        protokoll.letzteID = gesichertProtokoll;
    }
    if (fortschritt)
        fortschritt->Ende(); // before the reload, which shows its own progress
    // Once for the whole range: a reload per pigeon made a long range take minutes.
    if (anlegen && ergebnis.letzteID && auftrag.gespeichert)
        auftrag.gespeichert();
    if (n <= bis) {
        ergebnis.ende = Speicherende::Fehlgeschlagen;
        if (n > von) {
            ergebnis.ende = Speicherende::Teilweise;
            MsgBox(QString::number(n - von) + QStringLiteral(" Tauben wurden angelegt."),
                   vbOKOnly | vbInformation);
        }
    } else if (anlegen) {
        protokoll.ersteNummer = e.nummer;
    }
    return ergebnis;
}

Speicherergebnis MarkierteÄndern(Datenbankverbindung& db, const QList<qint32>& ids,
                                 const Taubeneingabe& eingabe, qint32 züchterID)
{
    Speicherergebnis ergebnis;
    Sanduhr sanduhr;
    Speicherlauf lauf(db);
    for (const qint32 id : ids) {
        lauf.abschnitt.Beginnen();
        const Datensatzgruppe taube = db.Abfrage(
            QStringLiteral("SELECT Land, Verband, Jahrgang, LfdNr, Geschlecht FROM Tauben "
                           "WHERE ID=?"),
            {id});
        if (taube.Ende())
            continue;
        QVariant land = taube.Wert("Land");
        QVariant verband = taube.Wert("Verband");
        QVariant jahrgang = taube.Wert("Jahrgang");
        QVariant geschlecht = taube.Wert("Geschlecht");
        const QVariant lfdNr = taube.Wert("LfdNr");
        if (eingabe.land >= 0) {
            if (DeutschOderÖsterreich(eingabe.land) && lfdNr.toLongLong() > 9999) {
                if (!lauf.Sichern()) {
                    ergebnis.ende = Speicherende::Fehlgeschlagen;
                    break;
                }
                if (MsgBox(QStringLiteral("Laufende Nummer ist zu lang!"),
                           vbOKCancel | vbExclamation) != vbOK) {
                    ergebnis.ende = Speicherende::Abgebrochen;
                    break;
                }
            } else {
                land = Länderkennzeichen(eingabe.land);
            }
        }
        if (!eingabe.verband.isEmpty() && DOderA(land))
            verband = static_cast<int>(Zahl(eingabe.verband));
        if (!eingabe.jahrgang.isEmpty())
            jahrgang = static_cast<int>(Zahl(eingabe.jahrgang));
        if (eingabe.weibchen)
            geschlecht = *eingabe.weibchen ? QStringLiteral("w") : QStringLiteral("");
        ergebnis.letzteID = id;
        const bool gespeichert =
            Speichern(db, lauf, {land, verband, jahrgang, lfdNr}, züchterID, [&] {
                db.Ausführen(QStringLiteral("UPDATE Tauben SET Land=?, Verband=?, Jahrgang=?, "
                                            "Geschlecht=? WHERE ID=?"),
                             {land, verband, jahrgang, geschlecht, id});
            });
        if (!gespeichert) {
            ergebnis.ende = Speicherende::Fehlgeschlagen;
            break;
        }
    }
    if (!lauf.Sichern())
        ergebnis.ende = Speicherende::Fehlgeschlagen;
    return ergebnis;
}
