#include "Programmstart.h"

#include "Altstamm.h"
#include "AnderesProgramm.h"
#include "Bedienhelfer.h"
#include "Dateitests.h"
#include "Datenbank.h"
#include "Datenbankfehler.h"
#include "Datenbankhinweise.h"
#include "Datenbankpflege.h"
#include "Einstellungsdatei.h"
#include "FRMMAIN.h"
#include "Fehler.h"
#include "Globale.h"
#include "Mindestversion.h"
#include "MsgBox.h"
#include "Ordnerstart.h"
#include "Portzuordnung.h"
#include "Programmordner.h"
#include "Rueckholangebot.h"
#include "Startaufrufe.h"
#include "Startpruefung.h"
#include "Startsperre.h"
#include "Verbandsorte.h"
#include "Versionspruefung.h"
#include "frmintro.h"
#include "frmupdate.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <functional>
#include <optional>
#include <vector>

namespace {

const QString Brevolux = QStringLiteral("Brevolux");

// A whole number of the program ini that the start-up reads. A value outside the 32-bit range
// counts as 0 here, so that one bad value cannot end every start; other callers of LongValue
// still get the overflow.
long ZahlLesen(const QString& abschnitt, const QString& schlüssel)
{
    try {
        return ProgrammIni.LongValue(abschnitt, schlüssel);
    } catch (const Fehler& fehler) {
        if (fehler.Nummer() != Fehlernummer::Überlauf)
            throw;
        return 0;
    }
}

// Why the lock file `datei` cannot serve as the lock, and what the clerk can do; "" where the
// result is no such reason.
QString Sperrhindernis(Startsperre::Ergebnis ergebnis, const QString& datei)
{
    const QString grund = [&] {
        switch (ergebnis) {
        case Startsperre::Ergebnis::KeinZugriff:
            return QStringLiteral("kann nicht geöffnet werden: Sie haben nicht das Recht dazu.\n"
                                  "Wenn das Programm nicht schon unter einem anderen Benutzer "
                                  "läuft, löschen Sie die Datei");
        case Startsperre::Ergebnis::Datenbankname:
            return QStringLiteral("ist ein anderer Name der Datenbank oder einer Datei neben ihr. "
                                  "Das Programm öffnet sie nicht, denn das könnte die Datenbank "
                                  "zerstören.\nEntfernen Sie diesen Namen (die Datenbank bleibt "
                                  "dabei erhalten)");
        case Startsperre::Ergebnis::Programmdatei:
            return QStringLiteral("ist ein anderer Name einer anderen Datei dieses Programms, "
                                  "etwa seiner Einstellungen. Das Programm nimmt sie nicht als "
                                  "Sperre.\nEntfernen Sie diesen Namen (die andere Datei bleibt "
                                  "dabei erhalten)");
        case Startsperre::Ergebnis::KeineDatei:
            return QStringLiteral("ist keine gewöhnliche Datei und kein Ordner, sondern etwa ein "
                                  "Verweis, der ins Leere führt, oder eine Gerätedatei.\n"
                                  "Entfernen Sie diesen Namen");
        case Startsperre::Ergebnis::KeineSperre:
            return QStringLiteral("lässt sich auf diesem Datenträger nicht sperren.\nLegen Sie "
                                  "den Programmordner auf einen anderen Datenträger");
        default:
            return QString();
        }
    }();
    if (grund.isEmpty())
        return {};
    return QStringLiteral("Die Datei \"%1\", mit der das Programm einen zweiten Start abweist, "
                          "%2, und starten Sie das Programm dann neu. Das Programm wird beendet.")
        .arg(QDir::toNativeSeparators(datei), grund);
}

bool ZweiteInstanzAbweisen()
{
    Startsperre::Ergebnis ergebnis = Startsperre::Ergebnis::NichtMöglich;
    try {
        // The lock before anything in the folder is made: a new folder's installation too.
        ergebnis = Ordnerstart::Einrichten(Programmordner::Pfad());
    } catch (const Fehler& fehler) {
        Rückholangebot::Startfehler_anzeigen(fehler.Nummer(), fehler.Beschreibung());
        return false;
    }
    const QString datei = Startsperre::Pfad(Programmordner::Pfad());
    switch (ergebnis) {
    case Startsperre::Ergebnis::Genommen:
        return true;
    case Startsperre::Ergebnis::Besetzt:
        MsgBox(QStringLiteral("Das Programm ist bereits gestartet!"), vbOKOnly | vbExclamation);
        return false;
    case Startsperre::Ergebnis::KeinPlatz:
        Rückholangebot::Startfehler_anzeigen(
            Fehlernummer::DatenträgerVoll,
            DatenträgerVoll(datei).Beschreibung() +
                QStringLiteral(" Das Programm hat nichts geändert."));
        return false;
    case Startsperre::Ergebnis::NichtMöglich:
        MsgBox(QStringLiteral("Im Programmordner \"%1\" können keine Dateien angelegt werden.\n"
                              "Prüfen Sie, ob es den Ordner gibt und ob Sie darin schreiben "
                              "dürfen. Das Programm wird beendet.")
                   .arg(QDir::toNativeSeparators(Programmordner::Pfad())),
               vbOKOnly | vbCritical);
        return false;
    default:
        MsgBox(Sperrhindernis(ergebnis, datei), vbOKOnly | vbCritical);
        return false;
    }
}

bool HauptfensterZeigen(FRMMAIN& hauptfenster)
{
    FormZentrieren(&hauptfenster);
    hauptfenster.show();
    DateidialogOrdnerSetzen(Programmordner::Pfad());
    hauptfenster.repaint();
    QCoreApplication::processEvents(); // the window stays visible during the rest of the start
    return true;
}

bool EinstellungenAnlegen()
{
    // A new run: a settings file it cannot use is told again.
    Einstellungsdatei::Zurücksetzen();
    ProgrammIni.File(QString());
    VersionenIni.File(QString());
    // Serial port n lies where the program ini maps it, read at each use.
    Portzuordnung::AusProgrammIni();
    return true;
}

// "Stamm.mdb" is missing: offers the restore; true when the restore brought the file back.
bool FehlendeDatenbankZurückholen(const FRMMAIN& hauptfenster)
{
    if (MsgBox(QStringLiteral("Datenbank nicht gefunden!\nWollen Sie die Daten einer "
                              "Datensicherung zurückholen?"),
               vbYesNo | vbCritical) != vbYes) {
        MsgBox(QStringLiteral("Führen Sie evtl. die Installation neu durch."), vbCritical);
        return false;
    }
    Startaufruf.MDBExport();
    if (hauptfenster.Geschlossen())
        return false; // the user ended the program meanwhile
    if (DateiExistiert(Programmordner::Datenbankdatei()))
        return true;
    MsgBox(
        QStringLiteral("Datenbank nicht gefunden!\nFühren Sie die Installation evtl. neu durch."),
        vbCritical);
    return false;
}

// Checked before the program reads anything from it, unless `geprüft` (the check at start did so
// with the file as it lies): a damaged file shows here, with the restore offer, not when a query
// trips over the damage later. Both give up the connection the repair left open.
void Öffnen(bool geprüft)
{
    if (geprüft)
        StammdatenbankÖffnen();
    else
        StammdatenbankGeprüftÖffnen();
}

// Whether this start has told that it could not finish what a killed restore left: told once.
bool rückholungGemeldet = false;

// Finishes what a restore killed in its exchange left (Altstamm::Abschließen); where it cannot,
// the clerk learns where the data from before that restore lie, and the start goes on.
void RückholungAbschließen(Altstamm::Ungewiss ungewiss)
{
    if (rückholungGemeldet)
        return;
    try {
        Altstamm::Abschließen(ungewiss);
    } catch (const Fehler& fehler) {
        rückholungGemeldet = true;
        MsgBox(QStringLiteral("Beim Abschluss eines unterbrochenen Zurückholens ist ein "
                              "Fehler(Error #%1) aufgetreten.\n%2")
                   .arg(fehler.Nummer())
                   .arg(Altstamm::Liegengeblieben()),
               vbOKOnly | vbExclamation);
    }
}

// Does what the start's check found and repairs the file where a run broke off (`abgebrochen`)
// or left it damaged; true when the file as it lies now passed the check.
bool Einrichten(const Startprüfung::Befund& befund, bool abgebrochen)
{
    const bool reparieren = abgebrochen || Startprüfung::Reparaturfällig(befund);
    const bool geprüft = Startprüfung::Anwenden(befund) && !reparieren;
    // What lay beside the file is in it now: the file tells whether a killed restore wrote it,
    // before the repair gives it a new mark.
    RückholungAbschließen(Altstamm::Ungewiss::Behalten);
    if (reparieren)
        Startaufruf.mnuReparieren_Click();
    return geprüft;
}

// Everything up to the open database; false when the program ends. `abgebrochen` holds,
// from the first run on, whether the previous start broke off: a run again after a restore
// must not take the "False" that the first run wrote for such a start.
bool DatenbankÖffnen(const FRMMAIN& hauptfenster, std::optional<bool>& abgebrochen)
{
    if (!DateiExistiert(Programmordner::Datenbankdatei()) &&
        !FehlendeDatenbankZurückholen(hauptfenster))
        return false;
    ProgrammIni.File(Programmordner::VorhandeneDatei(QStringLiteral("Brevolux.ini")));
    // What another program that has the database open keeps beside it is no leftover, and a
    // file the program cannot write is refused: both before anything changes, the ini
    // included, so that every later start says the same instead of repairing it away.
    if (!AnderesProgramm::Abwarten(AnderesProgramm::Vorhaben::Prüfen))
        return false;
    Startprüfung::SchreibbarPrüfen();
    // Before the check: a restored file must not be judged with the previous file's journal.
    RückholungAbschließen(Altstamm::Ungewiss::Abwarten);
    // "False" left by a start that broke off before the intro: repair before anything reads.
    if (!abgebrochen)
        abgebrochen =
            ProgrammIni.StringValue(Startvermerk::Abschnitt, Startvermerk::Schlüssel).toUpper() ==
            Startvermerk::Abgebrochen.toUpper();
    // Before the repair and before anything reads the file: another program's file reaches the
    // clerk as it is, and what lies beside it is taken in only when it belongs to it. The
    // checks change nothing, so a disk without room for them leaves the ini as it was too.
    const Startprüfung::Befund befund = Startprüfung::Beurteilen();
    // Written before what the check found is done, so that a start it ends repairs first next
    // time too.
    ProgrammIni.StringValue(Startvermerk::Abschnitt, Startvermerk::Schlüssel,
                            Startvermerk::Abgebrochen);
    const bool geprüft = Einrichten(befund, *abgebrochen);
    VersionenIni.File(Programmordner::VorhandeneDatei(QStringLiteral("Versionen.ini")));
    Mindestversion::AlleAnwenden(VersionenIni);
    Öffnen(geprüft);
    // Where the lock watch cannot see the program's locks, the clerk reads it now.
    DatenbankhinweiseZeigen();
    return true;
}

bool IntroZeigen(FRMMAIN& hauptfenster)
{
    const QString schlüssel = QStringLiteral("UpdAO2021");
    frmintro intro(
        [&]() -> long { return ZahlLesen(Brevolux, schlüssel); },
        [&](long wert) { ProgrammIni.LongValue(Brevolux, schlüssel, static_cast<qint32>(wert)); },
        &hauptfenster);
    intro.exec();
    return true;
}

bool GestartetEintragen()
{
    ProgrammIni.StringValue(Startvermerk::Abschnitt, Startvermerk::Schlüssel,
                            QStringLiteral("True"));
    return true;
}

bool SchemaAktualisieren()
{
    Startaufruf.DatenbankKonvertieren();
    return true;
}

// The first start creates the association record; later starts ask for a missing direction.
bool VereinigungPrüfen(const FRMMAIN& hauptfenster)
{
    if (Datenbank->Einzelwert(QStringLiteral("SELECT Count(*) FROM RV")).toInt() == 0) {
        Datenbank->Ausführen(QStringLiteral("INSERT INTO RV (KVNr,RVNr,Name) VALUES (0,0,'')"));
        Startaufruf.frmRV();
        if (!hauptfenster.Geschlossen())
            Startaufruf.frmKommunikation();
        return true;
    }
    const QString reise = QStringLiteral("Reise");
    const QString richtung = QStringLiteral("Richtung");
    if (!ProgrammIni.StringValue(reise, richtung).trimmed().isEmpty())
        return true;
    // "false" makes the dialog ask; left unchanged, the question comes back next time.
    ProgrammIni.StringValue(reise, richtung, QStringLiteral("false"));
    Startaufruf.frmRV();
    if (ProgrammIni.StringValue(reise, richtung) == QLatin1String("false"))
        ProgrammIni.StringValue(reise, richtung, QString());
    return true;
}

bool Verein100Anlegen()
{
    if (Datenbank->Einzelwert(QStringLiteral("SELECT Count(*) FROM Vereine WHERE VNr=100"))
            .toInt() == 0)
        Datenbank->Ausführen(QStringLiteral("INSERT INTO Vereine (VNr) VALUES (100)"));
    return true;
}

bool JungtaubenoptionSetzen(FRMMAIN& hauptfenster)
{
    hauptfenster.mnuJungtauben->setChecked(
        ZahlLesen(QStringLiteral("Ansicht"), QStringLiteral("Jungtauben")) != 0);
    return true;
}

// The update server of both online checks and the download after them, checked once: a
// refused address is told once and means no check.
QString GeprüfterUpdateServer()
{
    namespace V = Versionsprüfung;
    const QString server = V::UpdateServer();
    const QStringList dateien{V::Versionsdatei(V::ModusProgramm),
                              V::Versionsdatei(V::ModusVerbandsorte), VerbandsdateiPfad};
    return V::ServerZulassen(server, dateien) ? server : QString();
}

bool ProgrammstandPrüfen(FRMMAIN& hauptfenster, const QString& updateServer)
{
    // The check waits for the server while events run: the window may have been closed.
    if (hauptfenster.NeueVersionVorhanden(Versionsprüfung::ModusProgramm, updateServer, 0) != 0 ||
        hauptfenster.Geschlossen())
        return true;
    frmupdate hinweis(&hauptfenster);
    hinweis.StandEintragen(Versionsprüfung::ModusProgramm, hauptfenster.OnlineStand);
    hinweis.exec();
    return true;
}

bool VerbandsortestandPrüfen(FRMMAIN& hauptfenster, const QString& updateServer)
{
    const QString lupdao = QStringLiteral("LUPDAO");
    if (hauptfenster.NeueVersionVorhanden(Versionsprüfung::ModusVerbandsorte, updateServer,
                                          ZahlLesen(Brevolux, lupdao)) != 0 ||
        hauptfenster.Geschlossen())
        return true;
    const QString stand = hauptfenster.OnlineStand;
    // Stays open beside the main window while the list is fetched.
    auto* hinweis = new frmupdate(&hauptfenster);
    hinweis->setAttribute(Qt::WA_DeleteOnClose);
    hinweis->StandEintragen(Versionsprüfung::ModusVerbandsorte, stand);
    hinweis->show();
    // Only an imported list moves the installed date on, so a failed import is retried at the
    // next start.
    if (Startaufruf.mnuVorte_Click())
        ProgrammIni.LongValue(Brevolux, lupdao, stand.toInt());
    return true;
}

bool RennplanZeigen(FRMMAIN& hauptfenster)
{
    hauptfenster.ListeTag = QStringLiteral("F");
    hauptfenster.Liste_laden();
    return true;
}

} // namespace

namespace Programmstart {

bool Ausführen(FRMMAIN& hauptfenster)
{
    auto& f = hauptfenster;
    std::optional<bool> abgebrochen;
    rückholungGemeldet = false;
    QString updateServer;
    struct Schritt
    {
        std::function<bool()> aktion;
        bool mitDatenbank = false; // runs on the open database
    };
    const std::vector<Schritt> schritte = {
        {ZweiteInstanzAbweisen},
        {[&] { return HauptfensterZeigen(f); }},
        {EinstellungenAnlegen},
        {[&] { return DatenbankÖffnen(f, abgebrochen); }},
        {[&] { return IntroZeigen(f); }, true},
        {GestartetEintragen, true},
        {SchemaAktualisieren, true},
        {[&] { return VereinigungPrüfen(f); }, true},
        {Verein100Anlegen, true},
        {[&] { return JungtaubenoptionSetzen(f); }, true},
        {[&] {
             updateServer = GeprüfterUpdateServer();
             return ProgrammstandPrüfen(f, updateServer);
         },
         true},
        {[&] { return VerbandsortestandPrüfen(f, updateServer); }, true},
        {[&] { return RennplanZeigen(f); }, true},
    };

    // A damaged database (3049) anywhere offers the restore; after a restore the database is
    // checked and opened again and the failed step runs once more. Every other error ends the
    // program. Closing the main window ends the start-up after the step that was running,
    // without a message.
    std::size_t i = 0;
    bool zurückgeholt = false;
    const auto lauf = [&] {
        for (; i < schritte.size(); ++i) {
            if (f.Geschlossen())
                return false;
            // The restored file, and what lies beside it, as the start found the one it replaced.
            if (zurückgeholt && schritte[i].mitDatenbank)
                Öffnen(Einrichten(Startprüfung::Beurteilen(), false));
            zurückgeholt = false;
            if (!schritte[i].aktion())
                return false;
        }
        return true;
    };
    Rückholangebot::Aufruf aufruf;
    aufruf.zurückholen = [&] {
        Datenbank.reset(); // the restore replaces the file
        Startaufruf.MDBExport();
        zurückgeholt = true;
    };
    aufruf.beendet = [&] { return f.Geschlossen(); };
    return Rückholangebot::Ausführen(lauf, aufruf);
}

} // namespace Programmstart
