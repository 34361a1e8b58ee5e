/*
 * Lays out pigeons in two columns per page under a repeated header and prints the pages. The rows
 * are read as snapshots, the form's callback turns each into an entry text, and a grid of lines is
 * filled page by page, left column first. The list-specific parts come in through the form and the
 * header data, so the paging is shared. The paper check belongs before the layout, since the
 * entries per column depend on the lines per page.
 */
#include "Zweispaltenliste.h"

#include "Datenbankverbindung.h"
#include "Drucker.h"
#include "Druckerdienst.h"
#include "Feldzugriff.h"
#include "Listenrahmen.h"
#include "Programm.h"
#include "Texthelfer.h"

namespace Zweispaltenliste {

namespace {

// A whole number with at least `stellen` digits, leading zeros; blanks in its places without
// a value.
QString ziffern(const QVariant& wert, int stellen)
{
    // With 3 digits, 7 becomes "007" and a missing value three blanks, so the text after it keeps
    // its column. A longer number is not cut.
    return wert.isNull() ? QString(stellen, QLatin1Char(' '))
                         : MitNullen(wert.toLongLong(), stellen);
}

QString kopfzeile(const QString& links, const QString& rechts)
{
    // leftJustified only pads: a left part longer than Kopfbreite stays whole and pushes the right
    // part outwards.
    return links.leftJustified(Kopfbreite) + rechts;
}

// Header and footer lines stay on every page; the entries' lines are emptied between pages.
void eintragszeilenLeeren(QStringList& gitter, int proSpalte)
{
    // Line numbers count from 1, list indexes from 0, hence the subtraction.
    for (int zeile = ErsteEintragszeile; zeile < ErsteEintragszeile + proSpalte; ++zeile)
        gitter[zeile - 1].clear();
}

} // namespace

QList<Zeilenabbild> Tauben(Datenbankverbindung& db, qint32 züchterID, Taubenauswahl auswahl,
                           int jahr)
{
    QString sql = QStringLiteral("SELECT * FROM Tauben WHERE ZüchterID=?");
    QVariantList parameter{züchterID};
    if (auswahl != Taubenauswahl::AlleTauben) {
        // A pigeon without a `Jahrgang` satisfies neither comparison in SQL, so it appears only
        // when all pigeons are selected.
        sql += auswahl == Taubenauswahl::Jungtauben ? QStringLiteral(" AND Jahrgang=?")
                                                    : QStringLiteral(" AND Jahrgang<>?");
        // The column is compared with the last two digits of the year: 2031 becomes 31.
        parameter.append(jahr % 100);
    }
    Datensatzgruppe rs = db.Abfrage(sql + QStringLiteral(" ORDER BY Land,LfdNr,ID"), parameter);
    // The column names are fetched once and handed to every row's snapshot.
    const auto namen = Zeilenabbild::NamenVon(rs);
    QList<Zeilenabbild> tauben;
    for (; !rs.Ende(); rs.ZumNächsten())
        tauben.append(Zeilenabbild(rs, namen));
    return tauben;
}

Zeilenabbild Züchter(Datenbankverbindung& db, qint32 züchterID)
{
    Datensatzgruppe rs =
        db.Abfrage(QStringLiteral("SELECT * FROM Züchter WHERE ID=?"), {züchterID});
    return Zeilenabbild(rs, Zeilenabbild::NamenVon(rs));
}

QStringList Kopfzeilen(const QString& titel, const Verbandsangaben& verband,
                       const Feldzugriff& züchter, const QDateTime& jetzt)
{
    const QString zeile1 = titel + verband.name + QStringLiteral(", RegV-Nr ") +
                           ziffern(verband.kvNr, 3) + QStringLiteral(" , RV ") +
                           ziffern(verband.rvNr, 2);
    // The order matters: Seiten copies the first five lines unchanged to each page and extends the
    // sixth with the page number. The second line underlines the first at its full length.
    return {
        zeile1,
        QString(zeile1.size(), QLatin1Char('=')),
        kopfzeile(QStringLiteral("VEREINSNR.: ") + ziffern(züchter.Wert(QStringLiteral("VNr")), 2) +
                      QLatin1Char(' '),
                  Programm::Kennung()),
        kopfzeile(QStringLiteral("ZÜCHTERNR.: ") + ziffern(züchter.Wert(QStringLiteral("ZNr")), 3),
                  Kopfdatum(jetzt)),
        kopfzeile(QStringLiteral("NAME      : ") + NullZuLeer(züchter.Wert(QStringLiteral("Name"))),
                  Kopfzeit(jetzt)),
        QStringLiteral("SERIENNR. : ") +
            NummerFormatieren(züchter.Wert(QStringLiteral("Seriennummer")),
                              QStringLiteral("0000000000")),
    };
}

QString Ringnummer(const Feldzugriff& taube)
{
    const QVariant land = taube.Wert(QStringLiteral("Land"));
    const QVariant verband = taube.Wert(QStringLiteral("Verband"));
    const QString jahrgang = ziffern(taube.Wert(QStringLiteral("Jahrgang")), 2) + QLatin1Char(' ');
    const QVariant lfdNr = taube.Wert(QStringLiteral("LfdNr"));
    // The null test comes first because toLongLong gives 0 for a missing value too, which would
    // send such a pigeon into this form. Here the parts are 3+3+8 = 14 characters wide.
    if (!verband.isNull() && verband.toLongLong() == 0)
        return TextAusrichten(land, 3) + jahrgang + TextAusrichten(lfdNr, 8, false);
    const QString verbandsteil = NullZuLeer(land).trimmed() == QLatin1String("D")
                                     ? ziffern(verband, 5)
                                     : QLatin1Char('A') + ziffern(verband, 4);
    // Also 14 characters (5+1+3+5), so both forms line up. Land "D", Verband 123, Jahrgang 5 and
    // LfdNr 42 give "00123 05    42"; another Land gives "A0123" in front.
    return verbandsteil + QLatin1Char(' ') + jahrgang + TextAusrichten(lfdNr, 5, false);
}

QString Geschlecht(const Feldzugriff& taube)
{
    return TextAusrichten(taube.Wert(QStringLiteral("Geschlecht")), 1);
}

QString ElektronischerRing(const Feldzugriff& taube, int breite, bool kürzen)
{
    const QString ering = NullZuLeer(taube.Wert(QStringLiteral("ERing")));
    // Padding alone never shortens: at width 8 a ring of ten characters stays at ten unless
    // `kürzen` is set.
    return (kürzen ? ering.left(breite) : ering).leftJustified(breite);
}

int Gitterzeilen(int proSpalte)
{
    // The entries, two empty lines, the two footer lines.
    return ErsteEintragszeile + proSpalte - 1 + 4;
}

QList<QStringList> Seiten(const Form& form, const Kopf& kopf, const QStringList& einträge,
                          int proSpalte)
{
    const int proSeite = 2 * proSpalte;
    const int n = static_cast<int>(einträge.size());
    const int seitenzahl = Druckerdienst::Seitenzahl(n, proSeite);
    // Cutting and padding to one length makes the page number start in the same column whatever
    // the sixth line holds; value(5) gives an empty text if that line is missing.
    const QString zeile6 =
        kopf.zeilen.value(5).left(form.zeile6Länge).leftJustified(form.zeile6Länge);
    const QString lücke(form.spaltenabstand, QLatin1Char(' '));

    // One grid serves all pages. Header and footer are set once, and the loop replaces only the
    // sixth line, the headings and the entries.
    QStringList gitter(Gitterzeilen(proSpalte));
    for (int i = 0; i < 5; ++i)
        gitter[i] = kopf.zeilen.value(i);
    gitter[gitter.size() - 2] = kopf.fuß1;
    gitter.last() = kopf.fuß2;

    QList<QStringList> seiten;
    for (int seite = 0; seite < seitenzahl; ++seite) {
        const int erster = seite * proSeite;
        // Counts the entries left from this page on, so a short last page can do with one heading
        // while the pages before it have two.
        const bool zweiSpalten = n - erster >= ZweiÜberschriftenAb;
        gitter[5] = zeile6 + form.seitentextVorsatz + Seitentext(seite + 1, seitenzahl);
        gitter[7] = zweiSpalten ? form.überschrift + lücke + form.überschrift : form.überschrift;
        gitter[8] = zweiSpalten ? form.linie + lücke + form.linie : form.linie;
        // Without this, a short last page would still show entries of the page before it.
        eintragszeilenLeeren(gitter, proSpalte);
        for (int p = erster; p < qMin(n, erster + proSeite); ++p) {
            const int platz = p - erster;
            // The remainder picks the line and the comparison below picks the column: with 50 per
            // column, place 53 goes to the right of place 3. The left entry is already there
            // because places are filled in ascending order.
            QString& zeile = gitter[ErsteEintragszeile - 1 + platz % proSpalte];
            if (platz < proSpalte)
                zeile = einträge[p];
            else
                zeile += lücke + einträge[p];
        }
        // Appends the grid as it stands now; changes for the next page do not reach the stored
        // one.
        seiten.append(gitter);
    }
    return seiten;
}

QStringList Seitenzeilen(const Form& form, const QStringList& gitter)
{
    const QString einzug(form.einzug, QLatin1Char(' '));
    // Each page starts with one empty line above the grid. Empty lines get no indent, so they
    // carry no trailing blanks.
    QStringList zeilen{QString()};
    for (const QString& zeile : gitter)
        zeilen.append(zeile.isEmpty() ? QString() : einzug + zeile);
    return zeilen;
}

std::optional<int> PapierPrüfen(Drucker& drucker)
{
    // No value means the check did not pass and nothing should be printed; the lines per page are
    // asked for only after it.
    if (!Druckerdienst::DruckerPrüfen(drucker))
        return std::nullopt;
    return Druckerdienst::ZeilenProSeite(drucker);
}

QStringList Einträge(const Form& form, const QList<Zeilenabbild>& tauben)
{
    QStringList einträge;
    // The running number is the index plus 1 and continues over columns and pages.
    for (int p = 0; p < tauben.size(); ++p)
        einträge.append(form.eintrag(tauben[p], p + 1));
    return einträge;
}

void Drucken(Drucker& drucker, const Form& form, const Kopf& kopf,
             const QList<Zeilenabbild>& tauben, int proSpalte, Listenfortschritt& fortschritt)
{
    const int anzahl = static_cast<int>(tauben.size());
    // Must agree with the page size used in Seiten, otherwise the progress would report other
    // pigeons than those on the page.
    const int proSeite = 2 * proSpalte;
    const QList<QStringList> seiten = Seiten(form, kopf, Einträge(form, tauben), proSpalte);
    for (qsizetype seite = 0; seite < seiten.size(); ++seite) {
        const int erster = static_cast<int>(seite) * proSeite;
        // The progress covers a page's pigeons before its lines are printed, since one printed
        // line can hold two of them.
        for (int position = erster; position < qMin(anzahl, erster + proSeite); ++position)
            fortschritt.Datensatz(position);
        for (const QString& zeile : Seitenzeilen(form, seiten[seite]))
            Druckschritt([&] { drucker.Drucken(zeile); });
        // A page break goes only between pages; after the last one the document is ended instead,
        // which avoids an empty sheet.
        if (seite + 1 < seiten.size())
            Druckschritt([&drucker] { drucker.NeueSeite(); });
        else
            Druckschritt([&drucker] { DokumentAbschließen(drucker); });
    }
}

} // namespace Zweispaltenliste
