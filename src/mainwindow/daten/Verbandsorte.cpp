#include "Verbandsorte.h"

#include "Bedienzeichen.h"
#include "Dateioperationen.h"
#include "Dateitests.h"
#include "Datenbank.h"
#include "Fehler.h"
#include "Fehleranzeige.h"
#include "Fremdtabelle.h"
#include "Hauptfenster.h"
#include "MsgBox.h"
#include "Programmordner.h"
#include "UrlLesen.h"
#include "VerbandsorteImportieren.h"
#include "Versionspruefung.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

// A reply of this many bytes or fewer is no federation file.
constexpr qsizetype HöchstensKeineDatei = 501;
// The file is some hundred kilobytes; the start-up waits for it.
constexpr int DownloadTimeoutMs = 30000;

// Stores the federation file from the update server at `ziel`; false when the server gave no
// database.
bool herunterladen(const QString& ziel)
{
    const QString adresse =
        Versionsprüfung::ServerAdresse(Versionsprüfung::UpdateServer(), VerbandsdateiPfad);
    if (adresse.isEmpty())
        return false;
    const auto antwort = [&adresse] {
        Sanduhr sanduhr;
        return UrlLesen(adresse, DownloadTimeoutMs);
    }();
    // An error page of the server is as good as no answer.
    if (!antwort || antwort->size() <= HöchstensKeineDatei ||
        DatenbankformatErkennen(*antwort) == Datenbankformat::Unbekannt)
        return false;
    QSaveFile datei(ziel);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(*antwort) != antwort->size() ||
        !datei.commit())
        throw Fehler(Fehlernummer::PfadDateizugriffsfehler,
                     QStringLiteral("Die Datei '%1' kann nicht geschrieben werden.").arg(ziel));
    return true;
}

// Lets the user choose the federation file and copies it to `ziel`; false when the dialog was
// cancelled or the file is empty (the message then shown).
bool wählen(const QString& ziel)
{
    Dateiwahl wahl;
    wahl.titel = QStringLiteral("Verbandsorte importieren");
    wahl.filter = QStringLiteral("Auflaßortdaten (Verbandsorte.mdb)");
    const QString gewählt = DateiWählen(wahl);
    if (gewählt.isEmpty()) {
        Mauszeiger(0);
        LaufMelden(100);
        return false;
    }
    Sanduhr sanduhr;
    if (ZeilenZaehlen(gewählt) == 0) {
        sanduhr.Freigeben(); // a message box is answered with the normal pointer
        MsgBox(QStringLiteral("Datei ist keine gültige Auflasortdatei oder sie ist leer!\nPrüfen "
                              "Sie evtl. mit einem Editor-Programm das Format dieser Datei. "),
               vbExclamation);
        return false;
    }
    // The file left by an earlier import may be chosen itself.
    if (QFileInfo(gewählt).canonicalFilePath() != QFileInfo(ziel).canonicalFilePath())
        DateiKopieren(gewählt, ziel);
    return true;
}

} // namespace

bool mnuVorte_Click()
{
    try {
        // A server address that names a file of the program is refused, and nothing is done.
        if (!Versionsprüfung::ServerZulassen(Versionsprüfung::UpdateServer(), {VerbandsdateiPfad}))
            return false;
        const QString ziel = Programmordner::VorhandeneDatei(QStringLiteral("VOrte.mdb"));
        if (!herunterladen(ziel) && !wählen(ziel))
            return false;
        const bool gelöscht = [&ziel] {
            Sanduhr sanduhr;
            return VerbandsorteImportieren(OffeneDatenbank(), ziel);
        }();
        MsgBox(QStringLiteral("Verbandsorte Import durchgeführt"), vbOKOnly);
        if (!gelöscht)
            MsgBox(QStringLiteral("Die Datei '%1' konnte nach dem Import nicht gelöscht werden. "
                                  "Bitte löschen Sie sie selbst, sonst wird sie beim nächsten "
                                  "Programmstart noch einmal eingelesen.")
                       .arg(ziel),
                   vbInformation);
        if (Hauptfenster* fenster = HauptfensterHolen())
            fenster->Liste_laden();
        return true;
    } catch (const std::exception& fehler) {
        Fehler_anzeigen(fehler, QStringLiteral("ImportA"));
        LaufMelden(100);
        return false;
    }
}
