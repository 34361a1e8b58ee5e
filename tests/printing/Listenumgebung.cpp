/*
 * Gives the list tests one known association record and a fixed time, and builds the header lines
 * that follow from them. Both must change together, since Verbandszeilen spells the values out.
 */
#include "Listenumgebung.h"

#include "Datenbank.h"
#include "Zeitdienst.h"

void Listenumgebung::SetUp()
{
    Vorschauumgebung::SetUp();
    Zeitdienst::JetztSetzen(QDateTime(QDate(2026, 3, 1), QTime(9, 5, 42)));
    Datenbank->Ausführen(
        QStringLiteral("INSERT INTO RV (KVNr, RVNr, Name) VALUES (7, 5, 'RV Musterstadt')"));
    verband = std::make_unique<Testverband>(*Datenbank);
}

QStringList Verbandszeilen(int spalteR, const QString& seitentext)
{
    // The result ends in column R - 1: for R = 57 it has 4 + 52 = 56 characters.
    const auto bisR = [spalteR](const QString& text) {
        return QStringLiteral("    ") + text.leftJustified(spalteR - 5);
    };
    return {bisR(QStringLiteral("RegV-NUMMER: 007")) + QStringLiteral("01.03.2026"),
            bisR(QStringLiteral("RV-NUMMER  : 05")) + QStringLiteral("09:05 Uhr"),
            seitentext.isEmpty()
                ? QStringLiteral("    NAME       : RV Musterstadt")
                : bisR(QStringLiteral("NAME       : RV Musterstadt")) + seitentext};
}
