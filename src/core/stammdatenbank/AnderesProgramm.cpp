/*
 * Holds back work on the database file while another program uses it, and lets the clerk decide
 * between looking again and giving up. Abwarten asks before the work begins; MitSperre also runs
 * the work and treats a lock met there as one more reason to ask. Both put their question through
 * Fragen, whose wording Beschreibung fits to the command.
 */
#include "AnderesProgramm.h"

#include "Datenbank.h"
#include "Datenbankdatei.h"
#include "Fehler.h"
#include "MsgBox.h"
#include "Programmordner.h"
#include "Testeingriffe.h"

#include <QDir>

namespace AnderesProgramm {

namespace {

// What the program does not do while the other program has the file open, and what
// "Abbrechen" does.
struct Texte
{
    QString tutNicht;
    QString abbrechen;
};

// Both texts are fragments that Fragen sets into its message: `tutNicht` continues a clause after
// a comma and brings its own full stop, `abbrechen` follows the word "Abbrechen" and gets its full
// stop there.
Texte Beschreibung(Vorhaben vorhaben)
{
    const QString unverändert = QStringLiteral(
        ", denn es könnte dabei Änderungen des anderen Programms zerstören; es hat nichts an "
        "ihr geändert.");
    switch (vorhaben) {
    case Vorhaben::Prüfen:
        return {QStringLiteral("prüft dieses Programm sie nicht") + unverändert,
                QStringLiteral("beendet dieses Programm")};
    case Vorhaben::Reparieren:
        return {QStringLiteral("repariert dieses Programm sie nicht") + unverändert,
                QStringLiteral("bricht die Reparatur ab")};
    case Vorhaben::Komprimieren:
        return {QStringLiteral("komprimiert dieses Programm sie nicht, denn es könnte dabei "
                               "Änderungen des anderen Programms zerstören."),
                QStringLiteral("lässt sie unkomprimiert")};
    case Vorhaben::Sichern:
        return {QStringLiteral("komprimiert und sichert dieses Programm sie nicht") + unverändert,
                QStringLiteral("bricht die Datensicherung ab")};
    case Vorhaben::Zurückholen:
        return {QStringLiteral("ersetzt dieses Programm sie nicht durch die Datensicherung") +
                    unverändert,
                QStringLiteral("bricht das Zurückholen ab")};
    }
    return {};
}

// Tells the clerk that another program has the database open; true for "Wiederholen".
bool Fragen(Vorhaben vorhaben)
{
    const Texte texte = Beschreibung(vorhaben);
    // The three texts go in with one call of arg, so a percent sign in the path is not taken for a
    // placeholder.
    return MsgBox(QStringLiteral("Die Datenbank \"%1\" ist in einem anderen Programm geöffnet. "
                                 "Solange sie dort geöffnet ist, %2\nSchließen Sie die Datenbank "
                                 "in dem anderen Programm, und wählen Sie dann \"Wiederholen\". "
                                 "\"Abbrechen\" %3.")
                      .arg(QDir::toNativeSeparators(Programmordner::Datenbankdatei()),
                           texte.tutNicht, texte.abbrechen),
                  vbRetryCancel | vbExclamation) == vbRetry;
}

} // namespace

bool Abwarten(Vorhaben vorhaben)
{
    // Datenbank stays null after either answer; a caller that needs it again has to open it.
    Datenbank.reset();
    while (Datenbankdatei::AnderswoGeöffnet(Programmordner::Datenbankdatei()))
        if (!Fragen(vorhaben))
            return false;
    return true;
}

bool MitSperre(Vorhaben vorhaben, const std::function<void()>& arbeit)
{
    // Each round starts with Abwarten again, since another program may have opened the file since
    // the last look. `arbeit` can therefore run several times and must be able to start over after
    // a Gesperrt.
    for (;;) {
        if (!Abwarten(vorhaben))
            return false;
        Eingriff(QStringLiteral("Anderes Programm abgewartet"), Programmordner::Datenbankdatei());
        try {
            arbeit();
            return true;
        } catch (const Fehler& fehler) {
            // Only a lock leads to the question; any other failure leaves the loop at once and is
            // not tried again.
            if (fehler.Nummer() != Fehlernummer::Gesperrt)
                throw;
        }
        if (!Fragen(vorhaben))
            return false;
    }
}

} // namespace AnderesProgramm
