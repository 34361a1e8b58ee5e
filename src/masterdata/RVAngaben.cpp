/*
 * Checks the association's name and numbers and stores them in the RV record, passing changed
 * numbers on to the table Züchter. RVSpeichern relies on RVPrüfen having accepted the input, as it
 * converts the numbers without a check.
 */
#include "RVAngaben.h"

#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Fehlernummern.h"

std::optional<RVPrüfung> RVPrüfen(const RVEingabe& eingabe)
{
    if (eingabe.name.trimmed().isEmpty())
        return RVPrüfung{RVFeld::RVName, QStringLiteral("RV-Name erforderlich !!!"), {}};
    // Empty or non-numeric text also ends here, because toInt then gives 0.
    if (eingabe.rvNummer.toInt() == 0)
        return RVPrüfung{RVFeld::RVNummer, QStringLiteral("RV-Nummer darf nicht Null sein !!!"),
                         QStringLiteral("0")};
    if (eingabe.kvNummer.toInt() == 0)
        return RVPrüfung{RVFeld::KVNummer, QStringLiteral("RegV-Nummer darf nicht Null sein !!!"),
                         QStringLiteral("0")};
    return std::nullopt;
}

void RVSpeichern(Datenbankverbindung& db, const RVEingabe& eingabe)
{
    // The fanciers' numbers and the record change together or not at all.
    Transaktion transaktion(db);
    // Only the first record is edited; an empty table has none and ends in the exception.
    Datensatzgruppe rs = db.Abfrage(QStringLiteral("SELECT * FROM RV"), {}, Zugriff::Ändern);
    if (rs.Ende())
        throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
    rs.Bearbeiten();
    rs.Setzen("Name", eingabe.name);
    if (eingabe.rvNummer != eingabe.rvGeladen || eingabe.kvNummer != eingabe.kvGeladen) {
        const int rvNr = eingabe.rvNummer.toInt();
        const int kvNr = eingabe.kvNummer.toInt();
        rs.Setzen("RVNr", rvNr);
        rs.Setzen("KVNr", kvNr);
        db.Ausführen(QStringLiteral("UPDATE Züchter SET KV=?,RV=? WHERE VNr<>100"), {kvNr, rvNr});
    }
    rs.Speichern();
    // Must stay last, so that an exception in any step above leaves the transaction unconfirmed.
    transaktion.Bestätigen();
}
