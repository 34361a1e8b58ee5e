#include "AnderesProgramm.h"

#include "Datenbank.h"
#include "Datenbankdatei.h"
#include "MsgBox.h"
#include "Programmordner.h"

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

} // namespace

bool Abwarten(Vorhaben vorhaben)
{
    Datenbank.reset();
    const QString stamm = Programmordner::Datenbankdatei();
    const Texte texte = Beschreibung(vorhaben);
    while (Datenbankdatei::AnderswoGeöffnet(stamm)) {
        const int antwort = MsgBox(
            QStringLiteral("Die Datenbank \"%1\" ist in einem anderen Programm geöffnet. "
                           "Solange sie dort geöffnet ist, %2\nSchließen Sie die Datenbank in "
                           "dem anderen Programm, und wählen Sie dann \"Wiederholen\". "
                           "\"Abbrechen\" %3.")
                .arg(QDir::toNativeSeparators(stamm), texte.tutNicht, texte.abbrechen),
            vbRetryCancel | vbExclamation);
        if (antwort != vbRetry)
            return false;
    }
    return true;
}

} // namespace AnderesProgramm
