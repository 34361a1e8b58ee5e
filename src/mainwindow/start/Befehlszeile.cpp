/*
 * Turns the argument list into one Befehlszeile in a single pass from left to right. The pass
 * either reaches the end and returns the folder, or stops early through Ende with an exit code and
 * a text. Faulty arguments take the way through Abweisen, which puts the reason before the help
 * text. Nothing is printed or ended here; that is left to the caller.
 */
#include "Befehlszeile.h"

#include "Herstellerangaben.h"
#include "Programm.h"

namespace {

constexpr int Fehlercode = 2;

QString Hilfetext()
{
    return QStringLiteral(
               "Aufruf: brevolux [--ordner ORDNER]\n"
               "        brevolux --help | --version\n"
               "\n"
               "%1.\n"
               "\n"
               "Optionen:\n"
               "  --ordner ORDNER, --ordner=ORDNER\n"
               "                 der Programmordner mit \"Stamm.mdb\", \"Brevolux.ini\" und\n"
               "                 \"Versionen.ini\". Ohne die Option gilt der Ordner in der\n"
               "                 Umgebungsvariablen BREVOLUX_ORDNER, sonst\n"
               "                 ~/.local/share/Brevolux. Ein Ordner, den es noch nicht gibt\n"
               "                 oder der leer ist, wird als neue Installation angelegt.\n"
               "  -h, --help     zeigt diese Hilfe und beendet das Programm\n"
               "  --version      zeigt die Programmversion und beendet das Programm\n")
        .arg(Hersteller::Produktbeschreibung);
}

// Starts from a fresh object, so a folder read before "--help" or a faulty argument is dropped.
Befehlszeile Ende(int code, const QString& ausgabe)
{
    Befehlszeile befehl;
    befehl.ende = code;
    befehl.ausgabe = ausgabe;
    return befehl;
}

Befehlszeile Abweisen(const QString& grund)
{
    return Ende(Fehlercode, QStringLiteral("brevolux: %1\n\n").arg(grund) + Hilfetext());
}

} // namespace

Befehlszeile BefehlszeileLesen(const QStringList& argumente)
{
    const QString ordnerOption = QStringLiteral("--ordner");
    const QString ohneOrdner = QStringLiteral("Der Option --ordner fehlt der Ordner.");
    Befehlszeile befehl;
    // Starts at 1 because entry 0 is the program's own path.
    for (qsizetype i = 1; i < argumente.size(); ++i) {
        const QString& argument = argumente[i];
        QString ordner;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return Ende(0, Hilfetext());
        if (argument == QLatin1String("--version"))
            return Ende(0,
                        QStringLiteral("%1, Version %2\n").arg(Programm::Name, Programm::Version));
        if (argument == ordnerOption) {
            if (i + 1 >= argumente.size())
                return Abweisen(ohneOrdner);
            // Takes the next argument as it stands and skips it in the loop, so "--ordner --help"
            // names a folder called "--help".
            ordner = argumente[++i];
        } else if (argument.startsWith(ordnerOption + QLatin1Char('='))) {
            // The option has 8 characters, so the value starts at 9, after the "=": "--ordner=a=b"
            // gives "a=b".
            ordner = argument.mid(ordnerOption.size() + 1);
        } else if (argument.startsWith(QLatin1Char('-'))) {
            return Abweisen(QStringLiteral("Unbekannte Option \"%1\".").arg(argument));
        } else {
            return Abweisen(QStringLiteral("Unerwartetes Argument \"%1\".").arg(argument));
        }
        // Catches an empty value in both spellings, such as "--ordner=", since an empty folder
        // would read as no option given.
        if (ordner.isEmpty())
            return Abweisen(ohneOrdner);
        // When the option is repeated, the last folder wins.
        befehl.ordner = ordner;
    }
    return befehl;
}
