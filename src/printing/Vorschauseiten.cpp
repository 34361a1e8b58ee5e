/*
 * Maps each kind of result page to its tag, window title, row query and navigator caption, and
 * assembles the page text for screen and paper. A caller turns the tag into a kind, reads the rows
 * with the kind's query and passes each row with its page number to the text functions. Nothing
 * here keeps state, so pages can be built in any order.
 */
#include "Vorschauseiten.h"

#include "Ergebnisspalten.h"

namespace {

QString RanglistenText(const Vorschauseite& seite, int n, const QString& titel)
{
    // Half the title less 4 puts the number roughly over its middle: a title of 40 characters
    // gives 16 blanks. Titles under 8 characters would give a negative count, which is raised to
    // 0.
    const auto einzug = qMax<qsizetype>(0, titel.size() / 2 - 4);
    return Zeilenende + QString(einzug, QLatin1Char(' ')) + QStringLiteral("-%1-").arg(n) +
           Zeilenende + Zeilenende + titel + Zeilenende + QString(titel.size(), QLatin1Char('-')) +
           Zeilenende + seite.eintrag;
}

QString ZettelText(const Vorschauseite& seite)
{
    return Zeilenende + seite.kopf1 + Zeilenende + seite.kopf2 + Zeilenende + seite.kopf3 +
           Zeilenende + Zeilenende + seite.kopf4 + Zeilenende + QString(76, QLatin1Char('-')) +
           Zeilenende + seite.zettel;
}

} // namespace

std::optional<Vorschauart> VorschauartAus(const QString& kennung)
{
    // Searching through Kennung keeps both directions on one mapping. A further kind has to be
    // added to this list too, or its tag is not recognised.
    for (Vorschauart art : {Vorschauart::RL, Vorschauart::ZL, Vorschauart::ZZ, Vorschauart::AS}) {
        if (Kennung(art) == kennung)
            return art;
    }
    return std::nullopt;
}

QString Kennung(Vorschauart art)
{
    switch (art) {
    case Vorschauart::RL:
        return QStringLiteral("RL");
    case Vorschauart::ZL:
        return QStringLiteral("ZL");
    case Vorschauart::ZZ:
        return QStringLiteral("ZZ");
    case Vorschauart::AS:
        // This kind leaves the switch and takes the final return, so the function returns a text
        // on every path.
        break;
    }
    return QStringLiteral("AS");
}

QString Fenstertitel(Vorschauart art)
{
    switch (art) {
    case Vorschauart::RL:
        return QStringLiteral("Rangliste");
    case Vorschauart::ZL:
        return QStringLiteral("Züchterzusammenfassung");
    case Vorschauart::ZZ:
        return QStringLiteral("Züchterzettel");
    case Vorschauart::AS:
        break;
    }
    return QStringLiteral("AS Liste");
}

Zeilenquelle ZeilenquelleVon(Vorschauart art)
{
    // rowid keeps the order in which the evaluation inserted the pages.
    switch (art) {
    case Vorschauart::RL:
        return {QStringLiteral("SELECT * FROM Preisliste ORDER BY rowid"), {}};
    case Vorschauart::ZL:
        return {QStringLiteral("SELECT * FROM Züchterzettel WHERE Kopf1=? ORDER BY rowid"),
                {QStringLiteral("Züchterliste")}};
    case Vorschauart::ZZ:
        // Both exclusions are needed because summary, ace-point pages and sheets share one table.
        // In SQL a row without a value in `Kopf1` satisfies neither comparison and is left out.
        return {QStringLiteral(
                    "SELECT * FROM Züchterzettel WHERE Kopf1<>? AND Kopf1<>? ORDER BY rowid"),
                {QStringLiteral("Züchterliste"), QStringLiteral("ASliste")}};
    case Vorschauart::AS:
        break;
    }
    return {QStringLiteral("SELECT * FROM Züchterzettel WHERE Kopf1=? ORDER BY rowid"),
            {QStringLiteral("ASListe")}};
}

QString Navigatortext(Vorschauart art, int n, int m)
{
    const QString wort =
        art == Vorschauart::ZZ ? QStringLiteral(" Zettel ") : QStringLiteral(" Seite ");
    return wort + QStringLiteral("%1 von %2").arg(n).arg(m);
}

QString Bildschirmtext(Vorschauart art, const Vorschauseite& seite, int n, const QString& titel)
{
    switch (art) {
    case Vorschauart::RL:
        return RanglistenText(seite, n, titel);
    case Vorschauart::ZZ:
        return ZettelText(seite);
    case Vorschauart::ZL:
    case Vorschauart::AS:
        break;
    }
    return seite.zettel;
}

QString Papiertext(Vorschauart art, const Vorschauseite& seite, int n, const QString& titel)
{
    // The other two kinds already begin with a line end in their screen text, so only these two
    // get one added here.
    if (art == Vorschauart::ZL || art == Vorschauart::AS)
        return Zeilenende + seite.zettel;
    return Bildschirmtext(art, seite, n, titel);
}
