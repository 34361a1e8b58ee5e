#include "Wetterfeld.h"

#include "Datenbankverbindung.h"

namespace Wetterfeld {

namespace {

// The index of the code unit where character `zeichen` (0-based) starts; the text's size when
// it has no more characters. A surrogate pair counts as one character.
qsizetype Zeichenstelle(QStringView text, qsizetype zeichen)
{
    qsizetype i = 0;
    for (; i < text.size() && zeichen > 0; --zeichen) {
        const bool paar =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        i += paar ? 2 : 1;
    }
    return i;
}

// The text padded with blanks or cut to the width, counted in characters.
QString Feld(const QString& text)
{
    const qsizetype ende = Zeichenstelle(text, Breite);
    const QString feld = text.left(ende);
    return feld + QString(Breite - feld.toUcs4().size(), QLatin1Char(' '));
}

} // namespace

QString Bilden(const QString& wetterA, const QString& wetterH)
{
    return Feld(wetterA) + Trenner + Feld(wetterH);
}

std::optional<Wetter> Zerlegen(const QVariant& gespeichert)
{
    if (gespeichert.isNull())
        return std::nullopt;
    const QString text = gespeichert.toString();
    // Blanks only, as the old platform's Trim removed them: a tab is weather text.
    if (text == QLatin1String("0") || text.count(QLatin1Char(' ')) == text.size())
        return std::nullopt;
    const qsizetype heimat = Zeichenstelle(text, Breite + Trenner.size());
    return Wetter{text.left(Zeichenstelle(text, Breite)), text.mid(heimat)};
}

std::optional<Wetter> Lesen(Datenbankverbindung& db, qint16 flugnr)
{
    Datensatzgruppe rs =
        db.Abfrage(QStringLiteral("SELECT Wetter FROM Flüge WHERE Nummer=?"), {flugnr});
    if (rs.Ende())
        return std::nullopt;
    return Zerlegen(rs.Wert("Wetter"));
}

void Speichern(Datenbankverbindung& db, qint16 flugnr, const QString& wetterA,
               const QString& wetterH)
{
    db.Ausführen(QStringLiteral("UPDATE Flüge SET Wetter=? WHERE Nummer=?"),
                 {Bilden(wetterA, wetterH), flugnr});
}

} // namespace Wetterfeld
