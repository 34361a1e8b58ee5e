/*
 * Fills a database with clubs, fanciers and pigeons, and sets up the dialog service, printer and
 * main window that a list command runs in. The data depends only on loop counters, so each fill
 * has the same content. The environment replaces program-wide services, and its destructor takes
 * back the printer.
 */
#include "Listenbench.h"

#include "Benchhilfe.h"
#include "Datenbankverbindung.h"
#include "Drucker.h"

#include <QCoreApplication>
#include <QDir>
#include <QWindow>

namespace Listenbench {

void VerbandAnlegen(Datenbankverbindung& db)
{
    // One transaction spans all the inserts, so the 15,000 pigeons don't each cost a commit.
    Transaktion transaktion(db);
    db.Ausführen(QStringLiteral("INSERT INTO RV (KVNr, RVNr, Name) VALUES (7, 5, 'RV Muster')"));
    for (int verein = 1; verein <= 10; ++verein)
        db.Ausführen(QStringLiteral("INSERT INTO Vereine (VNr, Name) VALUES (?, ?)"),
                     {verein, QStringLiteral("Verein %1").arg(verein)});
    // Counts on across the fanciers, so ring numbers run from 1 to 15,000 without a repeat:
    // fancier 2 starts at 51.
    qint32 lfdNr = 0;
    for (int id = 1; id <= Züchter; ++id) {
        // The clubs are filled in turn, 30 fanciers each: `ID` 10 goes to club 10, `ID` 11 to club
        // 1 again.
        db.Ausführen(QStringLiteral("INSERT INTO Züchter (ID, VNr, ZNr, Name, Seriennummer, "
                                    "Länge, Breite) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {id, (id - 1) % 10 + 1, id, QStringLiteral("Züchter %1").arg(id),
                      QString::number(1000000 + id), 7123456 + id, 51012345 + id});
        for (int i = 0; i < TaubenJeZüchter; ++i) {
            ++lfdNr;
            const bool niederländisch = i % 5 == 0;
            db.Ausführen(QStringLiteral("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, "
                                        "LfdNr, Geschlecht, ERing) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {id, niederländisch ? QStringLiteral("NL") : QStringLiteral("D"),
                          20 + i % 7, niederländisch ? 0 : 6013, lfdNr,
                          i % 2 == 0 ? QStringLiteral("w") : QString(),
                          i % 3 == 0 ? QStringLiteral("FFFFFFFFFF")
                                     : QStringLiteral("%1").arg(lfdNr, 10, 16, QLatin1Char('0'))});
        }
    }
    transaktion.Bestätigen();
}

Umgebung::Umgebung(const QString& pdfName)
    : drucker(std::make_shared<QtDrucker>(QDir::temp().filePath(pdfName)))
{
    DialogdienstSetzen(std::make_shared<Benchhilfe::Zustimmung>());
    drucker->SchriftSetzen(Festbreitschrift, 10, false);
    DruckerSetzen(drucker);
    fenster.show();
    // Exposed as on a display: without it nothing is ever painted.
    while (!fenster.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs before the members are destroyed; then the window goes first and the printer after it, in
// reverse order of declaration.
Umgebung::~Umgebung()
{
    DruckerSetzen(nullptr);
}

} // namespace Listenbench
