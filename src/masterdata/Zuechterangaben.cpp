/*
 * Holds the rules behind the fancier dialog: the texts it lists, the checks of its input, and the
 * storing and deleting of fanciers and clubs. Input goes through ZüchterPrüfen first and only then
 * to ZüchterSpeichern, which repeats none of those checks but may still ask about a change of
 * club. Deleting shares one helper that clears the dependent rows through a subselect on Züchter,
 * so it has to run while the fanciers are still there.
 */
#include "Zuechterangaben.h"

#include "Datenbankverbindung.h"
#include "Fehler.h"
#include "Fehlernummern.h"
#include "Koordinateneingabe.h"
#include "MsgBox.h"
#include "Texthelfer.h"

const QStringList& Mitgliedsstatus()
{
    // The position in the list is the stored code, so a line may not be moved, inserted or removed
    // without changing the meaning of stored fanciers. The digit in front is just text and has to
    // agree with the position.
    static const QStringList zeilen{
        QStringLiteral("0 Aktiv & Bezieher der Brieftaube"),
        QStringLiteral("1 Aktiv & kein Bezieher Brieftaube"),
        QStringLiteral("2 Jugendlicher Kat. 1 Bezieher von Die Brieftaube"),
        QStringLiteral("3 Jugendlicher Kat. 2 Bezieher von Die Brieftaube"),
        QStringLiteral("4 Jugendlicher Kat. 3 Bezieher von Die Brieftaube"),
        QStringLiteral("5 Jugendlicher Kat. 4 Bezieher von Die Brieftaube"),
        QStringLiteral("6 Jugendlicher Kat. 1 kein Bezieher"),
        QStringLiteral("7 Jugendlicher Kat. 2 kein Bezieher"),
        QStringLiteral("8 Jugendlicher Kat. 3 kein Bezieher"),
        QStringLiteral("9 Jugendlicher Kat. 4 kein Bezieher"),
    };
    return zeilen;
}

QString Entfernungszeile(const QVariant& meter, const QString& ortsname)
{
    return QStringLiteral("  ") + TextAusrichten(meter, 6) + QStringLiteral(" m     ") +
           ortsname.left(20);
}

bool EmailZulässig(const QString& email)
{
    const QString text = email.trimmed();
    if (text.isEmpty())
        return true;
    return text.indexOf(QLatin1Char('@')) >= 1 && text.right(4).contains(QLatin1Char('.'));
}

bool EigeneVerbandsnummern(Datenbankverbindung& db, const QString& kv, const QString& rv)
{
    // Only the first row of RV is looked at.
    Datensatzgruppe rs = db.Abfrage(QStringLiteral("SELECT KVNr,RVNr FROM RV"));
    if (rs.Ende())
        return false;
    // Both numbers have to match; sharing just the regional number with the association is
    // allowed. Text that is no number converts to 0.
    return kv.toLongLong() == rs.Zahl("KVNr") && rv.toLongLong() == rs.Zahl("RVNr");
}

// Returns at the first failure, so the user sees one message at a time and the focus goes to one
// box. The database is read only in the last check, and only for a foreign fancier.
std::optional<Züchterprüfung> ZüchterPrüfen(Datenbankverbindung& db, const Züchtereingabe& eingabe)
{
    if (eingabe.name.trimmed().isEmpty())
        return Züchterprüfung{Züchterfeld::ZName,
                              QStringLiteral("Züchtername darf nicht leer sein !")};
    if (!EmailZulässig(eingabe.email))
        return Züchterprüfung{Züchterfeld::txtEmail, QStringLiteral("Emailadresse falsch")};
    // toInt gives 0 for an empty box as well as for a typed 0, so one test refuses both.
    if (eingabe.verein.toInt() == 0)
        return Züchterprüfung{Züchterfeld::VNummer,
                              QStringLiteral("Vereinsnummer darf nicht Null sein !")};
    if (eingabe.züchter.toInt() == 0)
        return Züchterprüfung{Züchterfeld::ZNummer,
                              QStringLiteral("Züchternummer darf nicht Null sein !")};
    if (const auto box = KoordinatenfelderPrüfen(eingabe.länge, eingabe.breite))
        return Züchterprüfung{
            *box == Koordinatenbox::Länge ? Züchterfeld::Länge : Züchterfeld::Breite, {}};
    if (eingabe.fremd && EigeneVerbandsnummern(db, eingabe.kv, eingabe.rv))
        return Züchterprüfung{Züchterfeld::Fremd,
                              QStringLiteral("Ändern Sie RegV- oder RV-Nummer,\n"
                                             "wenn es ein Fremdzüchter sein sollte !")};
    return std::nullopt;
}

std::optional<qint64> ZüchterSpeichern(Datenbankverbindung& db, std::optional<qint32> id,
                                       const Züchtereingabe& eingabe)
{
    const int verein = eingabe.verein.toInt();
    if (id) {
        // Both club columns are needed for the question, as a foreign fancier keeps his own club
        // in FremdVerein. With VNr 100 and FremdVerein 57 stored, a typed 57 asks nothing, while a
        // typed 58 differs from both and asks.
        Datensatzgruppe rs =
            db.Abfrage(QStringLiteral("SELECT VNr,FremdVerein FROM Züchter WHERE ID=?"), {*id});
        if (rs.Ende())
            throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
        // A foreign fancier whose own club stays the same is not moved.
        if (rs.Wert("VNr").toInt() != verein && rs.Wert("FremdVerein").toInt() != verein &&
            MsgBox(QStringLiteral("Sind Sie sicher, daß Sie den Züchter ") + eingabe.name +
                       QStringLiteral("\n in Verein ") + eingabe.verein +
                       QStringLiteral(" verschieben möchten?"),
                   vbYesNo | vbQuestion) == vbNo)
            return std::nullopt;
    }
    // A membership number box never entered is empty: 0, like a box entered and left empty.
    const QVariantList werte{eingabe.züchter.toInt(),
                             eingabe.mitglied.toLongLong(),
                             Eingabetext(eingabe.name),
                             Koordinatenwert(eingabe.länge),
                             Koordinatenwert(eingabe.breite),
                             eingabe.fernabschlag,
                             Eingabetext(eingabe.email),
                             eingabe.status,
                             eingabe.fremd ? 100 : verein,
                             eingabe.fremd ? verein : 0,
                             eingabe.kv.toInt(),
                             eingabe.rv.toInt(),
                             Eingabetext(eingabe.seriennummer)};
    // The values stand in the column order of both statements below, so a new column has to be
    // added at the same place in all three. For a foreign fancier of club 57 they carry VNr 100
    // and FremdVerein 57, for one of the association's own VNr 57 and FremdVerein 0.
    if (!id) {
        db.Ausführen(QStringLiteral("INSERT INTO Züchter (ZNr, MGNummer, Name, Länge, Breite, "
                                    "Fernabschlag, Email, Aktiv, VNr, FremdVerein, KV, RV, "
                                    "Seriennummer) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     werte);
        // Has to be read right after the INSERT, before another one on this connection replaces
        // it.
        return db.LetzteEingefügteID();
    }
    // The ID is appended last because its placeholder, in the WHERE, follows those of the thirteen
    // columns.
    db.Ausführen(QStringLiteral("UPDATE Züchter SET ZNr=?, MGNummer=?, Name=?, Länge=?, "
                                "Breite=?, Fernabschlag=?, Email=?, Aktiv=?, VNr=?, "
                                "FremdVerein=?, KV=?, RV=?, Seriennummer=? WHERE ID=?"),
                 werte + QVariantList{*id});
    return *id;
}

void ZüchterdatenLöschen(Datenbankverbindung& db, const QString& welche, const QVariantList& werte)
{
    // Each table is paired with its own name for the column holding the fancier's ID. A new table
    // that refers to fanciers without a delete rule belongs in this list.
    const std::pair<const char*, const char*> bezüge[] = {{"Uhren", "ZüchterID"},
                                                          {"Geldsätze", "ZüchterID"},
                                                          {"ZüchterEntfernungen", "ZüchterID"},
                                                          {"BGSN", "ZID"},
                                                          {"BGTransponder", "ZID"}};
    // Table and column names cannot be bound as parameters, so they are put into the text, while
    // the values of the condition stay bound. For " WHERE VNr=?" the first round runs DELETE FROM
    // Uhren WHERE ZüchterID IN (SELECT ID FROM Züchter WHERE VNr=?).
    for (const auto& [tabelle, feld] : bezüge)
        db.Ausführen(QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT ID FROM Züchter%3)")
                         .arg(QString::fromUtf8(tabelle), QString::fromUtf8(feld), welche),
                     werte);
}

void ZüchterLöschen(Datenbankverbindung& db, qint32 id)
{
    // Has to come before the fancier's own row goes: afterwards the subselect would find no ID and
    // the dependent rows would stay behind.
    ZüchterdatenLöschen(db, QStringLiteral(" WHERE ID=?"), {id});
    db.Ausführen(QStringLiteral("DELETE FROM Züchter WHERE ID=?"), {id});
}

void VereinLöschen(Datenbankverbindung& db, qint32 vnr)
{
    // Picks fanciers by VNr alone. Foreign ones are stored under club 100, so having this number
    // in FremdVerein does not include them.
    ZüchterdatenLöschen(db, QStringLiteral(" WHERE VNr=?"), {vnr});
    db.Ausführen(QStringLiteral("DELETE FROM Vereine WHERE VNr=?"), {vnr});
}
