/*
 * Deletes rows of the main list after asking the clerk, with the question and the SQL chosen by
 * the view's short code. ZeilenLöschen checks the current row, hands the list to the handler of
 * the view and returns that handler's Löschfolge; a refused question gives a default one, whose
 * neuLaden is false. The handlers ask first and then pass their statements as a lambda to Löschen,
 * which runs them between the start of a transaction and its commit. Positions in the Listenauszug
 * are turned into database keys by Schlüssel, and since the deletes leave that snapshot alone, the
 * positions hold for the whole run. FlugleiterLöschen is a second entry that goes by the marked
 * rows alone.
 */
#include "Loeschbefehle.h"

#include "Bedienzeichen.h"
#include "Bereinigung.h"
#include "Datenbankverbindung.h"
#include "Hauptlistenspalten.h"
#include "MsgBox.h"
#include "Reiseplan.h"
#include "Zuechterangaben.h"

#include <functional>

namespace {

// The second button, No, is preselected, so pressing Enter without reading deletes nothing.
const int löschfrage = vbYesNo | vbCritical | vbDefaultButton2;
const QString vorsicht = QStringLiteral("Vorsicht !!!");

// Only an explicit Yes counts; any other result of the box is taken as a refusal.
bool Ja(const QString& text, const QString& titel)
{
    return MsgBox(text, löschfrage, titel) == vbYes;
}

void Hinweis(const QString& text)
{
    MsgBox(text, vbOKOnly | vbInformation);
}

// The question of the race views: a warning line, a blank line and the question.
QString Flugfrage(const QString& frage)
{
    return QStringLiteral("VORSICHT !!!\n\n") + frage;
}

// `zeile` is a position in liste.zeilen and is not checked here, so callers pass only the checked
// current row, its successor or marked rows.
qint32 Schlüssel(const Listenauszug& liste, int zeile)
{
    return liste.zeilen[zeile].schlüssel;
}

// The deletes after the clerk's answer, in one transaction that no box waits in.
Löschfolge Löschen(Datenbankverbindung& db, const std::function<void()>& löschen,
                   Löschfolge folge = {true, {}})
{
    // Bestätigen is reached only when `löschen` returns. An exception skips the commit and leaves
    // through the destructor of `transaktion`, so `löschen` must let its errors pass. `folge`
    // comes back unchanged; its default asks for a reload without naming a row to select.
    Transaktion transaktion(db);
    löschen();
    transaktion.Bestätigen();
    return folge;
}

// Runs `löschen` on the key of every marked row, from the last row to the first.
void MarkierteLöschen(const Listenauszug& liste, const std::function<void(qint32)>& löschen)
{
    // The marks are ascending, so the reverse iterators turn marks 1, 4, 6 into the order 6, 4, 1.
    for (auto i = liste.markiert.crbegin(); i != liste.markiert.crend(); ++i)
        löschen(Schlüssel(liste, *i));
}

bool OrtImFlug(Datenbankverbindung& db, qint32 ortID)
{
    // The race number itself is not used: a null value means that no race refers to the site, and
    // one matching race is enough to block it.
    return !db.Einzelwert(QStringLiteral("SELECT Nummer FROM Flüge WHERE OrtID=?"), {ortID})
                .isNull();
}

void OrtImFlugMelden(const QString& name)
{
    Hinweis(QStringLiteral("Auflaßort ") + name +
            QStringLiteral(" kann nicht gelöschet werden,\nda er mit einem Flug verbunden ist!"));
}

// Parts of a row that the questions quote.
QString Züchtername(const QString& zeile)
{
    return Hauptlistenspalten::Züchtername.Text(zeile).trimmed();
}

QString Taube(const QString& zeile)
{
    return Hauptlistenspalten::Taube.Text(zeile).trimmed();
}

QString Ortsname(const QString& zeile)
{
    return Hauptlistenspalten::Ortsname.Text(zeile).trimmed();
}

Löschfolge VereineUndZüchter(Datenbankverbindung& db, const Listenauszug& liste, bool mehrere)
{
    // The index needs no check here, as ZeilenLöschen has already turned away a current row
    // outside the list.
    const Listenzeile& aktuell = liste.zeilen[liste.aktuell];
    if (mehrere) {
        // This case has to come before the club check below, because a fully marked list may
        // contain club rows, which that check would refuse. A list with a single row does not get
        // here, since `mehrere` needs at least two marks.
        if (liste.markiert.size() == liste.zeilen.size()) {
            if (!Ja(QStringLiteral("VORSICHT !!! Sind Sie sicher, daß Sie alle Daten löschen "
                                   "wollen ?"),
                    vorsicht))
                return {};
            // Clearing everything takes a second consent, with Cancel preselected. Both boxes are
            // answered before the transaction begins.
            if (MsgBox(QStringLiteral("Wenn Sie jetzt auf <OK> klicken, wenden alle Daten "
                                      "unwiederruflich gelöscht !!!"),
                       vbOKCancel | vbCritical | vbDefaultButton2, vorsicht) != vbOK)
                return {};
            return Löschen(db, [&] {
                ZüchterdatenLöschen(db, {});
                // The club with VNr 100 is exempt and stays in the table even when everything else
                // is cleared.
                db.Ausführen(QStringLiteral("DELETE FROM Vereine WHERE VNr<>100"));
                db.Ausführen(QStringLiteral("DELETE FROM Züchter"));
            });
        }
        // All marks are looked at before anything is asked or deleted, so one club among ten
        // marked rows rejects the whole run instead of leaving it half done.
        for (int i : liste.markiert) {
            if (!IstZüchterzeile(liste.zeilen[i].text)) {
                Hinweis(QStringLiteral("Mehrere Einträge dürfen nur dann zum Löschen markiert "
                                       "werden,\nwenn keine Vereine markiert sind!"));
                return {};
            }
        }
    }
    if (!IstZüchterzeile(aktuell.text)) {
        if (!Ja(QStringLiteral("Sind Sie sicher, daß Sie alle Daten des Vereins %1 löschen "
                               "wollen?")
                    .arg(aktuell.schlüssel),
                vorsicht))
            return {};
        return Löschen(db, [&] { VereinLöschen(db, aktuell.schlüssel); });
    }
    // From here on no marked row is a club, so each marked key can go to ZüchterLöschen.
    if (mehrere) {
        if (!Ja(QStringLiteral("Sind Sie sicher, daß Sie alle Daten von %1 markierten Züchter "
                               "löschen wollen?")
                    .arg(liste.markiert.size()),
                vorsicht))
            return {};
        // Created only after the answer and alive until the return, so it covers the delete and
        // its commit but not the question.
        Sanduhr sanduhr;
        return Löschen(
            db, [&] { MarkierteLöschen(liste, [&](qint32 id) { ZüchterLöschen(db, id); }); });
    }
    if (!Ja(QStringLiteral("Sind Sie sicher, daß Sie alle Daten des Züchters %1 löschen "
                           "wollen?")
                .arg(Züchtername(aktuell.text)),
            vorsicht))
        return {};
    return Löschen(db, [&] { ZüchterLöschen(db, aktuell.schlüssel); });
}

Löschfolge Tauben(Datenbankverbindung& db, const Listenauszug& liste, bool mehrere,
                  const Laufmeldung& lauf)
{
    const Listenzeile& aktuell = liste.zeilen[liste.aktuell];
    if (mehrere) {
        if (!Ja(QStringLiteral("Sind Sie sicher, daß Sie alle Daten von %1 markierten Tauben "
                               "löschen wollen?")
                    .arg(liste.markiert.size()),
                vorsicht))
            return {};
        // The first report, with its text, comes after the consent and before the transaction
        // starts; the later reports pass an empty text.
        lauf(0, QStringLiteral("Tauben werden gelöscht...    "));
        Sanduhr sanduhr;
        return Löschen(db, [&] {
            const auto n = static_cast<int>(liste.zeilen.size());
            // The marks become one flag per row, so the loop can walk the whole list and look up
            // each row directly. The progress therefore follows the rows visited, not the pigeons
            // deleted. With 5 rows and marks 1 and 3 the loop visits 4, 3, 2, 1, 0 and deletes at
            // 3 and then at 1.
            QList<bool> markiert(n, false);
            for (int i : liste.markiert)
                markiert[i] = true;
            for (int i = n - 1; i >= 0; --i) {
                lauf(Bereinigung::Zeilenfortschritt(i, n), {});
                if (markiert[i])
                    db.Ausführen(QStringLiteral("DELETE FROM Tauben WHERE ID=?"),
                                 {Schlüssel(liste, i)});
            }
            // Reported while still inside the lambda, so 100 appears just before the commit.
            lauf(100, {});
        });
    }
    if (!Ja(QStringLiteral("Sind Sie sicher, daß Sie alle Daten von der Taube\n%1\nlöschen "
                           "wollen?")
                .arg(Taube(aktuell.text)),
            vorsicht))
        return {};
    // Settled from the snapshot before the delete. With 5 rows, current row 2 gives the key of row
    // 3, while current row 4 is the last one and leaves `tag` unset.
    Löschfolge folge{true, {}};
    // The pigeon that followed the deleted one is selected after the reload.
    if (liste.aktuell < liste.zeilen.size() - 1)
        folge.tag = QString::number(Schlüssel(liste, liste.aktuell + 1));
    return Löschen(
        db,
        [&] { db.Ausführen(QStringLiteral("DELETE FROM Tauben WHERE ID=?"), {aktuell.schlüssel}); },
        folge);
}

Löschfolge Orte(Datenbankverbindung& db, const Listenauszug& liste, bool mehrere)
{
    const Listenzeile& aktuell = liste.zeilen[liste.aktuell];
    if (mehrere) {
        if (!Ja(QStringLiteral("Sind Sie sicher, daß Sie alle Daten von %1 markierten "
                               "Auflaßorten löschen wollen?")
                    .arg(liste.markiert.size()),
                vorsicht))
            return {};
        // The sites a race uses are told once the others are deleted, in the order of the rows.
        QStringList verbunden;
        // The check is made for each site inside the transaction, so a site in use is skipped
        // while the others still go. Its name is only collected here, because a notice box at this
        // point would keep the transaction open until the clerk closes it.
        const Löschfolge folge = Löschen(db, [&] {
            for (auto i = liste.markiert.crbegin(); i != liste.markiert.crend(); ++i) {
                const qint32 id = Schlüssel(liste, *i);
                if (OrtImFlug(db, id))
                    verbunden.append(Ortsname(liste.zeilen[*i].text));
                else
                    db.Ausführen(QStringLiteral("DELETE FROM Orte WHERE ID=?"), {id});
            }
        });
        for (const QString& name : std::as_const(verbunden))
            OrtImFlugMelden(name);
        // The reload is requested even if every marked site turned out to be in use.
        return folge;
    }
    const QString name = Ortsname(aktuell.text);
    // Checked before the question, so the clerk is not asked about a delete that cannot be done.
    if (OrtImFlug(db, aktuell.schlüssel)) {
        OrtImFlugMelden(name);
        return {};
    }
    if (!Ja(QStringLiteral("Sind Sie sicher, daß Sie alle Daten vom Auflaßort %1 löschen "
                           "wollen?")
                .arg(name),
            vorsicht))
        return {};
    // A race another program gave the site while the question waited keeps it.
    bool verbunden = false;
    // The result of Löschen is dropped because the outcome depends on `verbunden`, which the
    // lambda sets by reference. If the site is now in use, the transaction commits without having
    // deleted anything, and the notice follows after the commit.
    Löschen(db, [&] {
        verbunden = OrtImFlug(db, aktuell.schlüssel);
        if (!verbunden)
            db.Ausführen(QStringLiteral("DELETE FROM Orte WHERE ID=?"), {aktuell.schlüssel});
    });
    if (verbunden) {
        OrtImFlugMelden(name);
        return {};
    }
    return {true, {}};
}

Löschfolge Flüge(Datenbankverbindung& db, const Listenauszug& liste, bool mehrere)
{
    const Listenzeile& aktuell = liste.zeilen[liste.aktuell];
    if (mehrere) {
        if (!Ja(Flugfrage(QStringLiteral("Sind Sie sicher, daß Sie die %1 markierten Flüge "
                                         "löschen wollen?")
                              .arg(liste.markiert.size())),
                QStringLiteral("Flüge löschen")))
            return {};
        // All marked races share one transaction: if the third of five fails, the two before it
        // are not committed either.
        return Löschen(db, [&] {
            MarkierteLöschen(liste, [&](qint32 nummer) { Reiseplan::FlugLöschen(db, nummer); });
        });
    }
    // The number quoted in the question is read from the row's text, whereas the delete uses the
    // row's key.
    if (!Ja(Flugfrage(QStringLiteral("Sind Sie sicher, daß Sie den Flug Nummer %1 löschen "
                                     "wollen?")
                          .arg(Hauptlistenspalten::Flugnummer.Text(aktuell.text))),
            QStringLiteral("Flug löschen")))
        return {};
    return Löschen(db, [&] { Reiseplan::FlugLöschen(db, aktuell.schlüssel); });
}

// A fancier or a pigeon taken out of the race; `sql` deletes one by its key and the race.
Löschfolge AusDemFlug(Datenbankverbindung& db, const Listenauszug& liste, bool mehrere,
                      const QString& titel, const QString& mehrereFrage, const QString& einzelFrage,
                      const QString& sql)
{
    // Only `mehrereFrage` arrives with its %1 still open, to be filled with the number of marks;
    // `einzelFrage` already holds the name or the pigeon.
    const QString frage = mehrere ? mehrereFrage.arg(liste.markiert.size()) : einzelFrage;
    if (!Ja(Flugfrage(frage), titel))
        return {};
    // The values are bound by position, so `sql` must name the row's key first and the race
    // second. The race number confines the delete to this race; entries of the same fancier or
    // pigeon in other races stay.
    const auto löschen = [&](qint32 schlüssel) {
        db.Ausführen(sql, {schlüssel, liste.flugnummer});
    };
    return Löschen(db, [&] {
        if (mehrere)
            MarkierteLöschen(liste, löschen);
        else
            löschen(Schlüssel(liste, liste.aktuell));
    });
}

} // namespace

Löschfolge ZeilenLöschen(Datenbankverbindung& db, const Listenauszug& liste,
                         const Laufmeldung& lauf)
{
    // The handlers index the list with `aktuell` unchecked and rely on this test, which also
    // catches -1 for no current row.
    if (liste.zeilen.isEmpty() || liste.aktuell < 0 || liste.aktuell >= liste.zeilen.size())
        return {};
    const QString& text = liste.zeilen[liste.aktuell].text;
    // This looks at the current row only and ends the run before any question, even when other
    // rows are marked.
    if (OhneDatensatz(text))
        return {};
    // A single mark does not count as a multiple selection: with none or one, the handlers work on
    // the current row and do not read the marks.
    const bool mehrere = liste.markiert.size() > 1;
    const QString& a = liste.ansicht;
    // A view code that matches none of the branches leaves this default, so nothing is deleted and
    // no reload is requested.
    Löschfolge folge;
    if (a == QLatin1String("VZ")) {
        folge = VereineUndZüchter(db, liste, mehrere);
    } else if (a == QLatin1String("T")) {
        folge = Tauben(db, liste, mehrere, lauf);
    } else if (a == QLatin1String("O")) {
        folge = Orte(db, liste, mehrere);
    } else if (a == QLatin1String("F")) {
        folge = Flüge(db, liste, mehrere);
    } else if (a == QLatin1String("FZ")) {
        // Both race views share AusDemFlug and differ in texts, table and key column. The
        // statement removes the entry for this race, not the fancier's own row in Züchter.
        folge = AusDemFlug(
            db, liste, mehrere, QStringLiteral("Züchterflugdaten löschen"),
            QStringLiteral("Sind Sie sicher, daß Sie die %1 markierten Züchter löschen wollen?"),
            QStringLiteral("Sind Sie sicher, daß Sie den Züchter %1 löschen wollen?")
                .arg(Züchtername(text)),
            QStringLiteral("DELETE FROM Züchterflugdaten WHERE ZüchterID=? AND Flugnummer=?"));
    } else if (a == QLatin1String("FT")) {
        folge = AusDemFlug(
            db, liste, mehrere, QStringLiteral("Taubenflugdaten löschen"),
            QStringLiteral("Sind Sie sicher, daß Sie die %1 markierten Tauben löschen wollen?"),
            QStringLiteral("Sind Sie sicher, daß Sie die Taube \n%1\nlöschen wollen?")
                .arg(Taube(text)),
            QStringLiteral("DELETE FROM Taubenflugdaten WHERE TaubenID=? AND Flugnummer=?"));
    }
    return folge;
}

Löschfolge FlugleiterLöschen(Datenbankverbindung& db, const Listenauszug& liste)
{
    // Unlike in ZeilenLöschen, one mark is enough here and the current row plays no part.
    if (liste.markiert.isEmpty())
        return {};
    if (!Ja(QStringLiteral("Sind Sie sicher, daß Sie alle Daten von %1 markierten Flugleiter "
                           "löschen wollen?")
                .arg(liste.markiert.size()),
            vorsicht))
        return {};
    Sanduhr sanduhr;
    return Löschen(db, [&] {
        MarkierteLöschen(liste, [&](qint32 id) {
            db.Ausführen(QStringLiteral("DELETE FROM Flugleiter WHERE ID=?"), {id});
        });
    });
}
