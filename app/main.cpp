#include "Befehlszeile.h"
#include "FRMMAIN.h"
#include "Fehlerfalle.h"
#include "MsgBox.h"
#include "Programm.h"
#include "Programmordner.h"
#include "QtDialogdienst.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

int main(int argc, char* argv[])
{
    // Before the application object: "--help" and "--version" need no display.
    QStringList argumente;
    for (int i = 0; i < argc; ++i)
        argumente.append(QString::fromLocal8Bit(argv[i]));
    const Befehlszeile befehl = BefehlszeileLesen(argumente);
    if (befehl.ende) {
        std::fputs(befehl.ausgabe.toLocal8Bit().constData(), *befehl.ende == 0 ? stdout : stderr);
        return *befehl.ende;
    }

    // Its guard reports an error that escaped every handler; the program goes on.
    Anwendung app(argc, argv);
    QApplication::setApplicationName(Programm::Name);
    QApplication::setApplicationVersion(Programm::Version);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    // Qt's own buttons ("Ja", "Nein", "Abbrechen") speak German.
    QTranslator qtDeutsch;
    if (qtDeutsch.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtDeutsch);

    DialogdienstSetzen(std::make_shared<QtDialogdienst>());
    // The start makes and installs the folder once it holds the folder's lock.
    Programmordner::Setzen(Programmordner::Bestimmen(befehl.ordner));

    FRMMAIN hauptfenster;
    if (!hauptfenster.Form_Load())
        // Ended at once: no event loop. Closed by the user during the start-up is no failure.
        return hauptfenster.Geschlossen() ? 0 : 1;
    return QApplication::exec();
}
