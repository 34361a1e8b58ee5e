#include "FRMMAIN.h"
#include "Fehler.h"
#include "Installation.h"
#include "MsgBox.h"
#include "Programm.h"
#include "Programmordner.h"
#include "Programmstart.h"
#include "QtDialogdienst.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(Programm::Name);
    QApplication::setApplicationVersion(Programm::Version);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    // Qt's own buttons ("Ja", "Nein", "Abbrechen") speak German.
    QTranslator qtDeutsch;
    if (qtDeutsch.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtDeutsch);

    DialogdienstSetzen(std::make_shared<QtDialogdienst>());
    Programmordner::Setzen(Programmordner::Bestimmen(QApplication::arguments()));
    try {
        Installation::ProgrammordnerAnlegen(Programmordner::Pfad());
    } catch (const Fehler& fehler) {
        Programmstart::Startfehler_anzeigen(fehler.Nummer(), fehler.Beschreibung());
        return 1;
    }

    FRMMAIN hauptfenster;
    if (!hauptfenster.Form_Load())
        return 1; // ended at once: no event loop, no shutdown
    return QApplication::exec();
}
