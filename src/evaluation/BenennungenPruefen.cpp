#include "BenennungenPruefen.h"

#include "Datenbankverbindung.h"
#include "Datensatzgruppe.h"
#include "Einstellungsschluessel.h"
#include "FuehrendeZahl.h"
#include "Globale.h"
#include "MsgBox.h"
#include "RundenGerade.h"
#include "ZuechterNummerText.h"

#include <algorithm>
#include <array>

namespace {

constexpr int Spiele = 5;

// The stake fields of a game in the order of a row's values; SerieA and SerieB last.
constexpr std::array<const char*, 6> Spielfelder{"Klasse", "Poul",   "Sieg",
                                                 "Toto",   "SerieA", "SerieB"};
constexpr int Sieg = 2;
constexpr int Toto = 3;
constexpr int SerieA = 4;

// The field of game n ("Toto3").
QByteArray Feldname(int feld, int spiel)
{
    return QByteArray(Spielfelder[feld]) + QByteArray::number(spiel);
}

// Per kind, in the order of Benennungsarten: the field in the question, the field in the
// protocol line.
constexpr std::array<std::pair<const char*, const char*>, 8> Arttexte{{
    {"Benannten im Verbandsmeisterschaft-Feld!", "VB"},
    {"Benannten im Weitstreckenmeisterschaft-Feld!", "WP"},
    {"Benannten im Präsidentenpokal-Feld!", "PP"},
    {"Benannten in der 1. RV-internen Benennung!", "A"},
    {"Benannten in der 2. RV-internen Benennung!", "B"},
    {"Benannten in der 3. RV-internen Benennung!", "C"},
    {"Benannten in der 4. RV-internen Benennung!", "D"},
    {"Benannten im Medaillen-Feld!", "Med"},
}};

struct Zeile
{
    qint64 benennungen = 0;
    std::array<std::array<qint64, Spielfelder.size()>, Spiele> spiel{};
};

struct Lage
{
    Datenbankverbindung& db;
    qint64 züchterID;
    const Protokollziel& protokoll;
    const std::function<void()>& vorFrage;
    QList<Zeile> zeilen;
    QString züchter;     // number and name, read at the first question
    QStringList fürAlle; // "Sieg3=1": the switches' assignments, written at the end

    QVariantList Schlüssel() const { return {AktFlugnummer, züchterID}; }

    bool Fragen(const QString& zweiteZeile)
    {
        if (züchter.isNull())
            züchter = ZuechterNummerText(db, züchterID, true);
        if (vorFrage)
            vorFrage();
        return MsgBox(QStringLiteral("Bei dem Züchter ") + züchter + QLatin1Char('\n') +
                          zweiteZeile + QLatin1Char('\n') +
                          QStringLiteral("Sollen die Benennungen in diesem Feld gelöscht werden?"),
                      vbYesNo | vbExclamation | vbDefaultButton2) == vbYes;
    }

    void Protokoll(const QString& zeile) const
    {
        if (protokoll)
            protokoll(zeile);
    }
};

QList<Zeile> ZeilenLesen(Datenbankverbindung& db, const QVariantList& schlüssel)
{
    std::array<std::array<QByteArray, Spielfelder.size()>, Spiele> namen;
    QString felder = QStringLiteral("Benennungen");
    for (int n = 0; n < Spiele; ++n)
        for (int f = 0; f < int(Spielfelder.size()); ++f) {
            namen[n][f] = Feldname(f, n + 1);
            felder += QStringLiteral(", ") + QString::fromLatin1(namen[n][f]);
        }
    Datensatzgruppe rs = db.Abfrage(QStringLiteral("SELECT ") + felder +
                                        QStringLiteral(" FROM Taubenflugdaten WHERE "
                                                       "Flugnummer=? AND ZüchterID=?"),
                                    schlüssel);
    QList<Zeile> zeilen;
    for (; !rs.Ende(); rs.ZumNächsten()) {
        Zeile& z = zeilen.emplace_back();
        z.benennungen = rs.Zahl("Benennungen");
        for (int n = 0; n < Spiele; ++n)
            for (int f = 0; f < int(Spielfelder.size()); ++f)
                z.spiel[n][f] = rs.Zahl(namen[n][f].constData());
    }
    return zeilen;
}

// The medal limit of the class: held as a byte, so a stored value outside 0 to 255 counts
// as 0, like a text that is no number.
qint64 Medaillengrenzwert(const Iniabschnitt& benennungen, qint64 klasse)
{
    const QString schlüssel = Medaillengrenze(klasse);
    if (schlüssel.isEmpty())
        return 0;
    const double wert = FührendeZahl(benennungen.StringValue(schlüssel));
    return wert < 0 || wert > 255 ? 0 : AlsLong(wert);
}

void NominierungenPrüfen(Lage& lage, const Iniabschnitt& ini)
{
    for (size_t i = 0; i < Arttexte.size(); ++i) {
        const Benennungsart& art = Benennungsarten()[i];
        if (ini.LongValue(art.schalter) != 1)
            continue;
        const qint64 bit = qint64(1) << art.bit;
        qint64 anzahl = 0;
        for (const Zeile& z : lage.zeilen)
            anzahl += (z.benennungen & bit) != 0;
        const qint64 grenze = art.grenze.isEmpty() ? Medaillengrenzwert(ini, FlugMedaille)
                                                   : ini.LongValue(art.grenze);
        if (anzahl <= grenze)
            continue;
        if (!lage.Fragen(QStringLiteral("sind zuviele (") + QString::number(anzahl) +
                         QStringLiteral(") ") + QString::fromUtf8(Arttexte[i].first)))
            continue;
        lage.Protokoll(QStringLiteral("Fehler: zuviele Benannten im ") +
                       QString::fromLatin1(Arttexte[i].second) +
                       QStringLiteral("-Feld! Benennungen werden gelöscht!"));
        // MED is the highest bit: clearing it clears any higher bit as well.
        const qint64 maske = art.grenze.isEmpty() ? bit - 1 : ~bit;
        lage.db.Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET Benennungen=Benennungen & ? "
                                         "WHERE Flugnummer=? AND ZüchterID=?"),
                          QVariantList{maske} + lage.Schlüssel());
        for (Zeile& z : lage.zeilen)
            z.benennungen &= maske;
    }
}

// A series number with two digits at least ("03", "123").
QString Seriennummer(qint64 nummer)
{
    const QString ziffern = QStringLiteral("%1").arg(qAbs(nummer), 2, 10, QLatin1Char('0'));
    return nummer < 0 ? QLatin1Char('-') + ziffern : ziffern;
}

void SerienPrüfen(Lage& lage, const Iniabschnitt& ini, int spiel)
{
    for (const char serie : {'A', 'B'}) {
        const int feld = SerieA + (serie == 'B');
        QList<qint64> nummern;
        for (const Zeile& z : lage.zeilen)
            if (const qint64 nr = z.spiel[spiel - 1][feld]; nr != 0 && !nummern.contains(nr))
                nummern.append(nr);
        std::sort(nummern.begin(), nummern.end());
        const qint64 grenze = ini.LongValue(Serientauben(serie));
        const QString name = QStringLiteral("Serie") + QLatin1Char(serie) + QStringLiteral(" '");
        for (const qint64 nr : nummern) {
            qint64 anzahl = 0;
            for (const Zeile& z : lage.zeilen)
                anzahl += z.spiel[spiel - 1][feld] == nr;
            if (anzahl <= grenze ||
                !lage.Fragen(QStringLiteral("sind zuviele (") + QString::number(anzahl) +
                             QStringLiteral(") Tauben in der ") + name + Seriennummer(nr) +
                             QStringLiteral("' !")))
                continue;
            const QString spalte = QString::fromLatin1(Feldname(feld, spiel));
            lage.db.Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET %1=0 WHERE Flugnummer=? "
                                             "AND ZüchterID=? AND %1=?")
                                  .arg(spalte),
                              lage.Schlüssel() + QVariantList{nr});
            for (Zeile& z : lage.zeilen)
                if (z.spiel[spiel - 1][feld] == nr)
                    z.spiel[spiel - 1][feld] = 0;
            lage.Protokoll(QStringLiteral("Fehler: zuviele Tauben in der ") + name +
                           Seriennummer(nr) + QStringLiteral("' ! Benennungen werden gelöscht!"));
        }
    }
}

// Sets the game's field to 1 in every row of the fancier when any row passes the test. Only
// the rows in memory change here: the fields set are written together at the end.
void FürAlleSetzen(Lage& lage, int spiel, int feld, const std::function<bool(const Zeile&)>& test)
{
    const auto gesetzt = [&](const Zeile& z) { return z.spiel[spiel - 1][feld] == 1; };
    // A field already 1 in every row is left out: the usual case of a repeated import.
    if (std::none_of(lage.zeilen.cbegin(), lage.zeilen.cend(), test) ||
        std::all_of(lage.zeilen.cbegin(), lage.zeilen.cend(), gesetzt))
        return;
    lage.fürAlle.append(QString::fromLatin1(Feldname(feld, spiel)) + QStringLiteral("=1"));
    for (Zeile& z : lage.zeilen)
        z.spiel[spiel - 1][feld] = 1;
}

// A switch of one game never changes what the checks of another game see, and a game's
// switches come after its deletions, so one update at the end gives the same rows as one
// update per switch, at a tenth of the writes on a first import.
void FürAlleSchreiben(const Lage& lage)
{
    if (lage.fürAlle.isEmpty())
        return;
    lage.db.Ausführen(QStringLiteral("UPDATE Taubenflugdaten SET ") +
                          lage.fürAlle.join(QStringLiteral(", ")) +
                          QStringLiteral(" WHERE Flugnummer=? AND ZüchterID=?"),
                      lage.Schlüssel());
}

} // namespace

const QList<Iniabschnitt>& Benennungseinstellungen::Abschnitte()
{
    if (!m_abschnitte) {
        QStringList namen{BenennungenAbschnitt};
        for (int n = 1; n <= Spiele; ++n)
            namen.append(Geldspielabschnitt(n));
        m_abschnitte = ProgrammIni.Abschnitte(namen);
    }
    return *m_abschnitte;
}

void BenennungenPruefen(Datenbankverbindung& db, qint64 züchterID,
                        Benennungseinstellungen& einstellungen, const Protokollziel& protokoll,
                        const std::function<void()>& vorFrage)
{
    const QList<Iniabschnitt>& ini = einstellungen.Abschnitte();
    Lage lage{db, züchterID, protokoll, vorFrage, {}, {}, {}};
    lage.zeilen = ZeilenLesen(db, lage.Schlüssel());
    NominierungenPrüfen(lage, ini[0]);
    for (int n = 1; n <= Spiele; ++n) {
        const Iniabschnitt& spiel = ini[n];
        if (spiel.LongValue(SerienCheckSchluessel) == 1)
            SerienPrüfen(lage, spiel, n);
        if (spiel.LongValue(SiegFuerAlleSchluessel) == 1)
            FürAlleSetzen(lage, n, Sieg, [n](const Zeile& z) {
                const auto& werte = z.spiel[n - 1];
                return std::any_of(werte.cbegin(), werte.cend(), [](qint64 w) { return w != 0; });
            });
        if (spiel.LongValue(TotoFuerAlleSchluessel) == 1)
            FürAlleSetzen(lage, n, Toto, [n](const Zeile& z) { return z.spiel[n - 1][Toto] != 0; });
    }
    FürAlleSchreiben(lage);
}

void BenennungenPruefen(Datenbankverbindung& db, qint64 züchterID, const Protokollziel& protokoll,
                        const std::function<void()>& vorFrage)
{
    Benennungseinstellungen einstellungen;
    BenennungenPruefen(db, züchterID, einstellungen, protokoll, vorFrage);
}
