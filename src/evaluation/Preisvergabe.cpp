#include "Preisvergabe.h"

#include "Datenbankverbindung.h"
#include "Fortschritt.h"
#include "RundenGerade.h"
#include "Wanduhr.h"
#include "Wertungsflug.h"
#include "Zeilenabbild.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// A row in ranking order with the two values it is ranked by.
struct Platz
{
    Zeilenabbild zeile;
    double geschwindigkeit;
    std::optional<qint64> zeit; // the moved arrival in wall-clock seconds
};

// The value a row is compared with: the speed of the row before, or its moved arrival when it
// had speed 0; nothing before the first row.
struct Bezug
{
    enum Art { Leer, Geschwindigkeit, Zeit } art = Leer;
    double geschwindigkeit = 0;
    std::optional<qint64> zeit;
};

Bezug BezugVon(const Platz& platz)
{
    if (platz.geschwindigkeit != 0)
        return {Bezug::Geschwindigkeit, platz.geschwindigkeit, std::nullopt};
    return {Bezug::Zeit, 0, platz.zeit};
}

// Ties: the same speed, or both below the minimum speed with the same moved arrival (to the
// second, which is all that is stored). A row without a moved arrival ties with nothing.
bool Gleich(const Platz& platz, const Bezug& bezug)
{
    if (platz.geschwindigkeit != 0)
        return bezug.art == Bezug::Geschwindigkeit &&
               platz.geschwindigkeit == bezug.geschwindigkeit;
    return bezug.art == Bezug::Zeit && platz.zeit && bezug.zeit && *platz.zeit == *bezug.zeit;
}

// The positions of the fields that the pass reads and writes, found once for all rows.
struct Rangspalten
{
    explicit Rangspalten(const Zeilenabbild::Namen& namen)
        : zeile(namen.Index(QStringLiteral("Zeile"))), rang(namen.Index(QStringLiteral("Rang"))),
          aspunkte(namen.Index(QStringLiteral("Aspunkte"))),
          punkte(namen.Index(QStringLiteral("Punkte"))),
          züchter(namen.Index(QStringLiteral("ZüchterID"))),
          ring{namen.Index(QStringLiteral("Land")), namen.Index(QStringLiteral("Jahrgang")),
               namen.Index(QStringLiteral("Verband")), namen.Index(QStringLiteral("LfdNr"))},
          geschwindigkeit(namen.Index(QStringLiteral("Geschwindigkeit"))),
          zeitverrechnung(namen.Index(QStringLiteral("Zeitverrechnung")))
    {
    }
    int zeile, rang, aspunkte, punkte, züchter;
    std::array<int, 4> ring; // Land, Jahrgang, Verband, LfdNr
    int geschwindigkeit, zeitverrechnung;
};

// Reads the rows in ranking order as far as the pass needs them.
class Rangfolge
{
public:
    // Only the keys are sorted; the whole row is looked up for the rows the pass reads. The
    // sorted keys are the outer loop (CROSS JOIN keeps that order, LIMIT keeps them apart).
    explicit Rangfolge(Datenbankverbindung& db)
        : m_rs(db.Abfrage(QStringLiteral(
              "SELECT Auswertung.rowid AS Zeile, Auswertung.* FROM (SELECT rowid AS Schlüssel "
              "FROM Auswertung ORDER BY Geschwindigkeit DESC, Zeitverrechnung ASC, rowid "
              "LIMIT -1) AS Folge CROSS JOIN Auswertung ON Auswertung.rowid=Folge.Schlüssel"))),
          m_namen(Zeilenabbild::NamenVon(m_rs)), spalten(*m_namen)
    {
    }

    // The first `anzahl` rows, or all when there are fewer.
    void Lesen(qsizetype anzahl)
    {
        while (static_cast<qsizetype>(plätze.size()) < anzahl && !m_rs.Ende()) {
            Zeilenabbild zeile(m_rs, m_namen);
            const double geschwindigkeit = zeile.Wert(spalten.geschwindigkeit).toDouble();
            const QDateTime zeit = zeile.Wert(spalten.zeitverrechnung).toDateTime();
            plätze.push_back(
                {std::move(zeile), geschwindigkeit,
                 zeit.isValid() ? std::optional(Wanduhr::Sekunden(zeit)) : std::nullopt});
            m_rs.ZumNächsten();
        }
    }

    // Done reading before anything is written: an open recordset would take all its rows.
    void Schließen() { m_rs.Schließen(); }

private:
    Datensatzgruppe m_rs;
    std::shared_ptr<const Zeilenabbild::Namen> m_namen;

public:
    const Rangspalten spalten;
    std::vector<Platz> plätze;
};

// The rows to visit: P0, then those tied with the last prize (P), then 21 more.
void PlätzeLesen(Rangfolge& folge, Preisvergabe& v)
{
    folge.Lesen(v.preise);
    v.mitGleichstand = v.preise;
    if (v.preise > 0) {
        const Bezug letzter = BezugVon(folge.plätze[v.preise - 1]);
        for (;;) {
            folge.Lesen(v.mitGleichstand + 1);
            if (static_cast<int>(folge.plätze.size()) <= v.mitGleichstand ||
                !Gleich(folge.plätze[v.mitGleichstand], letzter))
                break;
            ++v.mitGleichstand;
            ++v.gleichstand;
        }
    }
    folge.Lesen(v.mitGleichstand + 21);
    folge.Schließen();
}

} // namespace

int Preisanzahl(int gesetzt, double prozentPreise, int tauben)
{
    const double quote = gesetzt * prozentPreise / 100.0;
    double preise = std::floor(quote);
    if (quote != preise)
        preise += 1;
    return std::clamp<int>(AlsInteger(std::min(preise, static_cast<double>(tauben))), 0, tauben);
}

double Aspunkte(int rang, int preise)
{
    return RundenGerade(static_cast<double>(preise - rang + 1) / preise * 10000.0) / 100.0;
}

int Teilgröße(int preise, double listenteilung)
{
    return AlsInteger(preise / listenteilung);
}

Preisvergabe PreiseVergeben(Datenbankverbindung& db, const Wertungsflug& flug,
                            const Preislistenzeile& zeile)
{
    const Auswertungsparameter& rv = flug.rv;
    Transaktion transaktion(db);
    Fortschritt fortschritt(QStringLiteral("AsPunkte und Punkte werden berechnet...   "));
    Preisvergabe v;
    v.gesetzt = AlsInteger(
        db.Einzelwert(
              QStringLiteral("SELECT SUM(TGesetzt) FROM Züchterflugdaten WHERE Flugnummer=?"),
              {flug.nummer})
            .toDouble());
    v.tauben = db.Einzelwert(QStringLiteral("SELECT COUNT(*) FROM Auswertung")).toInt();
    v.preise = Preisanzahl(v.gesetzt, rv.prozentPreise, v.tauben);
    const bool punkte = rv.listenteilung > 0;
    if (punkte)
        v.teilgröße = Teilgröße(v.preise, rv.listenteilung);

    Rangfolge folge(db);
    PlätzeLesen(folge, v);

    // A pigeon that won in an earlier run of the race and wins nothing now keeps nothing.
    db.Ausführen(
        QStringLiteral("UPDATE Taubenflugdaten SET Aspunkte=0, Punkte=0 WHERE Flugnummer=?"),
        {flug.nummer});
    const QString rangSetzen =
        punkte ? QStringLiteral("UPDATE Auswertung SET Rang=?, Aspunkte=?, Punkte=? WHERE rowid=?")
               : QStringLiteral("UPDATE Auswertung SET Rang=?, Aspunkte=? WHERE rowid=?");
    // By the fancier who set the pigeon and its ring: its owner may be another fancier.
    const QString flugdatenSetzen =
        QStringLiteral("UPDATE Taubenflugdaten SET %1 WHERE Flugnummer=? AND ZüchterID=? AND "
                       "TaubenID=(SELECT ID FROM Tauben WHERE Land=? AND Jahrgang=? AND "
                       "Verband=? AND LfdNr=?)")
            .arg(punkte ? QStringLiteral("Aspunkte=?, Punkte=?") : QStringLiteral("Aspunkte=?"));

    int rang = 0;
    int teil = 1;
    Bezug bezug;
    for (size_t i = 0; i < folge.plätze.size(); ++i) {
        Platz& platz = folge.plätze[i];
        fortschritt.Schritt(rang + 1, v.mitGleichstand);
        if (!Gleich(platz, bezug)) {
            rang = static_cast<int>(i) + 1;
            bezug = BezugVon(platz);
        }
        if (rang <= v.preise) {
            Zeilenabbild& z = platz.zeile;
            const auto& spalten = folge.spalten;
            const double as = Aspunkte(rang, v.mitGleichstand);
            z.Setzen(spalten.rang, rang);
            z.Setzen(spalten.aspunkte, as);
            QVariantList werte{as};
            if (punkte) {
                // At most one part further per pigeon, also after a long tie.
                if (rang > teil * v.teilgröße)
                    ++teil;
                const double p = flug.rvEntfernung / 100.0 * rv.zusatzpunkte + rv.punkteproTeil -
                                 (teil - 1) * rv.abstufung;
                z.Setzen(spalten.punkte, p);
                werte << p;
            }
            db.Ausführen(rangSetzen,
                         QVariantList{rang} + werte + QVariantList{z.Wert(spalten.zeile)});
            db.Ausführen(flugdatenSetzen,
                         werte + QVariantList{flug.nummer, z.Wert(spalten.züchter),
                                              z.Wert(spalten.ring[0]), z.Wert(spalten.ring[1]),
                                              z.Wert(spalten.ring[2]), z.Wert(spalten.ring[3])});
        }
        v.besucht = static_cast<int>(i) + 1;
        if (zeile && !zeile(v.besucht, platz.zeile)) {
            v.angehalten = true;
            break;
        }
    }
    transaktion.Bestätigen();
    fortschritt.Ende();
    return v;
}
