/*
 * Checks what was typed for a club and writes it as a new or changed row of Vereine. VereinPrüfen
 * has to come first, because VereinSpeichern does not test the number again.
 */
#include "Vereinsangaben.h"

#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Fehlernummern.h"
#include "Texthelfer.h"

std::optional<QString> VereinPrüfen(const Vereinseingabe& eingabe)
{
    if (eingabe.nummer.toInt() == 0)
        return QStringLiteral("Vereinsnummer darf nicht Null sein !");
    return std::nullopt;
}

int VereinSpeichern(Datenbankverbindung& db, std::optional<qint32> vnr,
                    const Vereinseingabe& eingabe)
{
    const int nummer = eingabe.nummer.toInt();
    const QVariantList werte{nummer, Eingabetext(eingabe.name), eingabe.verband.toInt()};
    if (!vnr) {
        db.Ausführen(QStringLiteral("INSERT INTO Vereine (VNr, Name, Verband) VALUES (?, ?, ?)"),
                     werte);
    } else if (db.Ausführen(
                   QStringLiteral("UPDATE Vereine SET VNr=?, Name=?, Verband=? WHERE VNr=?"),
                   werte + QVariantList{*vnr}) == 0) {
        // Without this throw the caller would get a number back although nothing was stored.
        throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
    }
    return nummer;
}
