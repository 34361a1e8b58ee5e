#include "Abbruchlauf.h"
#include "Datenbankumbau.h"
#include "Datenbankverbindung.h"
#include "Installation.h"
#include "Programmordner.h"
#include "Reparaturbefund.h"
#include "Seitenschaden.h"
#include "Startlauf.h"

#include <QFile>
#include <QRandomGenerator>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace {

// A small season of an association in the new file `datei`, the same bytes every time: three
// clubs, 60 fanciers, 600 pigeons, six races from release sites, the fanciers' distances,
// flight data and clock sets, stakes, the federation's sites, entries of the price list (some
// long enough for pages of their own) and a few rows of the other tables. Then the rows of one
// race and some long entries deleted, so that the file keeps free pages. Tables with no index,
// one, a unique one and several; trees of more than one level; overflow pages; a freelist.
void KleineSaisonAnlegen(const QString& datei)
{
    Installation::DatenbankAnlegen(datei);
    Datenbankverbindung db(datei);
    DatenbankKonvertieren(db);
    QRandomGenerator zufall(129);
    const auto text = [&](int länge) {
        QString t;
        for (int i = 0; i < länge; ++i)
            t.append(QChar(u'a' + zufall.bounded(26)));
        return t;
    };
    Transaktion transaktion(db);
    db.Ausführen("INSERT INTO RV (KVNr, RVNr, Name, ProzentPreise) VALUES (12, 3, 'RV Rhein', 25)");
    // Club 100 of the foreign fanciers, which every start makes where it is missing.
    db.Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (100, 'Fremde')");
    for (int v = 1; v <= 3; ++v)
        db.Ausführen("INSERT INTO Vereine (VNr, Name) VALUES (?, ?)",
                     {v, QStringLiteral("Verein %1").arg(v)});
    for (int o = 1; o <= 30; ++o)
        db.Ausführen(
            "INSERT INTO Orte (Name, Länge, Breite, RVEntfernung) VALUES (?, ?, ?, ?)",
            {QStringLiteral("Ort %1").arg(o), 4000000 + o * 1237, 49000000 + o * 977, 100 + o * 7});
    for (int o = 1; o <= 80; ++o)
        db.Ausführen(
            "INSERT INTO Verbandsorte (Name, PlatzLang, Länge, Breite) VALUES (?, ?, ?, ?)",
            {QStringLiteral("Verbandsort %1").arg(o), text(20), 3900000 + o * 311,
             48000000 + o * 173});
    for (int f = 1; f <= 6; ++f)
        db.Ausführen(
            "INSERT INTO Flüge (Nummer, OrtID, Auflaß) VALUES (?, ?, ?)",
            {f, f * 4, QStringLiteral("2026-05-%1 07:30:00").arg(f + 2, 2, 10, QChar(u'0'))});
    for (int z = 1; z <= 60; ++z) {
        db.Ausführen("INSERT INTO Züchter (KV, RV, VNr, ZNr, Name, Länge, Breite) "
                     "VALUES (12, 3, ?, ?, ?, ?, ?)",
                     {1 + z % 3, z, QStringLiteral("Züchter %1").arg(z), 7000000 + z * 53,
                      51000000 + z * 71});
        for (int t = 1; t <= 10; ++t)
            db.Ausführen("INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, LfdNr, "
                         "Geschlecht, ERing, RingInfo) VALUES (?, 'DV', 24, 601, ?, ?, ?, ?)",
                         {z, z * 100 + t, t % 2 ? "M" : "W",
                          QStringLiteral("%1FF").arg(z * 100 + t, 8, 16, QChar(u'0')),
                          text(zufall.bounded(4, 30))});
        for (int f = 1; f <= 6; ++f) {
            db.Ausführen("INSERT INTO ZüchterEntfernungen (ZüchterID, OrtID, Entfernung) "
                         "VALUES (?, ?, ?)",
                         {z, f * 4, 150000 + z * 800 + f});
            db.Ausführen("INSERT INTO Züchterflugdaten (Flugnummer, ZüchterID, TGesetzt) "
                         "VALUES (?, ?, ?)",
                         {f, z, 5 + z % 5});
            db.Ausführen("INSERT INTO Uhren (Flugnummer, ZüchterID, Uhrnummer, Gestellt, "
                         "Kontrolle, Kontrollschlag, Faktor) VALUES (?, ?, 1, ?, ?, ?, ?)",
                         {f, z, "2026-05-01 19:00:00", "2026-05-09 19:00:00",
                          QStringLiteral("2026-05-09 19:00:%1").arg(z % 60, 2, 10, QChar(u'0')),
                          1.0 + z / 1000.0});
            db.Ausführen("INSERT INTO Geldsätze (Flugnummer, ZüchterID, SpielNr, K1, K2, K3, "
                         "Poul1, Poul2, Sieg1, Toto, SerieA) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, "
                         "?, ?)",
                         {f, z, 0.5 * z, 1.25 * f, 3.1, 2.0 + z, 0.75, 1.5 * f, 4.4, 0.1 * z});
        }
    }
    // Every second pigeon of a fancier clocked in each race.
    for (int f = 1; f <= 6; ++f)
        for (int taube = 1; taube <= 600; taube += 2)
            db.Ausführen("INSERT INTO Taubenflugdaten (Flugnummer, ZüchterID, TaubenID, Ankunft, "
                         "Uhrnummer, Benennungen, Klasse1, Poul2) VALUES (?, ?, ?, ?, 1, ?, ?, ?)",
                         {f, (taube - 1) / 10 + 1, taube,
                          QStringLiteral("2026-05-0%1 %2:%3:%4")
                              .arg(f + 2)
                              .arg(10 + taube % 8)
                              .arg(taube % 60, 2, 10, QChar(u'0'))
                              .arg(f * 7 % 60, 2, 10, QChar(u'0')),
                          taube % 8, taube % 3, f % 2});
    for (int p = 1; p <= 400; ++p)
        db.Ausführen("INSERT INTO Preisliste (Eintrag) VALUES (?)",
                     {p % 25 == 0 ? text(5000 + zufall.bounded(4000)) : text(60 + p % 50)});
    for (int z = 1; z <= 5; ++z)
        db.Ausführen("INSERT INTO Züchterzettel (Kopf1, Kopf2, Zettel) VALUES (?, ?, ?)",
                     {QStringLiteral("Kopf %1").arg(z), text(30), text(400)});
    for (int z = 1; z <= 40; ++z)
        db.Ausführen("INSERT INTO PlovaDaten (ZüchterID, Ring, Uhrzeit, Tag, Status) VALUES "
                     "(?, ?, '101530', '05', 'A')",
                     {z, QStringLiteral("DV0%1").arg(z * 13)});
    for (int z = 1; z <= 20; ++z)
        db.Ausführen("INSERT INTO TaurisDaten (ZüchterID, UhrNr, Gestellt, Taubenflugdaten) "
                     "VALUES (?, 1, '01.05.2026 19:00:00', ?)",
                     {z, text(120)});
    for (int z = 1; z <= 8; ++z)
        db.Ausführen("INSERT INTO Flugleiter (Nummer, FLName) VALUES (?, ?)",
                     {QString::number(z), QStringLiteral("Flugleiter %1").arg(z)});
    transaktion.Bestätigen();
    // Pages set free: the flight data of the last race, and long entries of the price list.
    db.Ausführen("DELETE FROM Taubenflugdaten WHERE Flugnummer = 6");
    db.Ausführen("DELETE FROM Preisliste WHERE rowid % 50 = 0");
}

// The rows a start makes where they are missing (the association's record, club 100 of the
// foreign fanciers): none of them a row the repair kept.
const QMap<QString, QString> Startzeilen{{"RV", "KVNr=0 AND RVNr=0 AND Name=''"},
                                         {"Vereine", "VNr=100 AND Name IS NULL"}};

struct Sweepfall
{
    std::string name;
    enum { Gesund, Seite, Wurzel } was = Gesund;
    Seitenart art = Seitenart::Tabellenblatt;
    Seitenschaden schaden = Seitenschaden::Zufallsbytes;
    Wurzelschaden wurzel = Wurzelschaden::EigenesBlatt;
    int teile = 1; // the pages of the kind (the tables) split into so many runs
    int teil = 0;  // this one's
};

void PrintTo(const Sweepfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

// Whether SQLite's integrity check of the damaged file finds nothing: damage no witness sees.
bool Ungesehen(const QString& datei)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* prüfen = nullptr;
    bool heil = false;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &prüfen, nullptr) == SQLITE_OK &&
        sqlite3_step(prüfen) == SQLITE_ROW)
        heil =
            std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(prüfen, 0)), "ok") == 0;
    sqlite3_finalize(prüfen);
    sqlite3_close(db);
    return heil;
}

// The damage of every page of one kind, or of the root page of every table, each repaired by
// the start in processes of its own, twice from the same damaged folder and once more after the
// first; what each case breaks is counted by kind (Reparaturbefund.h) and printed at the end.
class Reparatursweep : public Abbruchlauf, public ::testing::WithParamInterface<Sweepfall>
{
protected:
    void SetUp() override
    {
        Abbruchlauf::SetUp();
        ASSERT_TRUE(QFile::remove(Datenbankdatei()));
        KleineSaisonAnlegen(Datenbankdatei());
        Markieren(Datenbankdatei());
        ini.StringValue("Brevolux", "Started", "False");
        anfang = Ordnerstand();
        heil = anfang.value("Stamm.mdb");
        plan = std::make_unique<Seitenplan>(Datenbankdatei());
        heilerBestand = BestandLesen(Datenbankdatei());
        ASSERT_EQ(heilerBestand.size(), plan->tabellen.size());
    }

    void TearDown() override
    {
        std::printf(
            "%s", qPrintable(tafel.Tafel(
                      QStringLiteral("[sweep] %1 ").arg(QString::fromStdString(GetParam().name)))));
        QStringList arten;
        for (const Seitenart art :
             {Seitenart::Tabellenblatt, Seitenart::Tabellenknoten, Seitenart::Indexblatt,
              Seitenart::Indexknoten, Seitenart::Überlauf, Seitenart::Freilistenstamm,
              Seitenart::Freilistenblatt, Seitenart::Schema})
            arten.append(QStringLiteral("%1 %2").arg(Artname(art)).arg(plan->VonArt(art).size()));
        std::printf("[sweep] %s cases %d, unseen by SQLite's check %d; the file's %lld pages: "
                    "%s\n",
                    GetParam().name.c_str(), tafel.Fälle(), ungesehen,
                    static_cast<long long>(plan->seitenzahl), qPrintable(arten.join(", ")));
        Abbruchlauf::TearDown();
    }

    // The cases of this run: the damaged file, the tables with an index the damage left
    // whole, and whether it touched only index pages or the freelist.
    struct Schadensbild
    {
        QString name;
        QByteArray datei;
        Schadenslage lage;
    };
    QList<Schadensbild> Schadensbilder() const;

    // One case: the three starts, their findings noted on the table.
    void Durchlaufen(const Schadensbild& bild);

    QMap<QString, QByteArray> anfang;
    QByteArray heil;
    std::unique_ptr<Seitenplan> plan;
    Bestand heilerBestand;
    Befundtafel tafel;
    int ungesehen = 0; // cases whose damage SQLite's integrity check does not see
};

// The share `teil` of `teile` of the list.
template <typename T> QList<T> Anteil(const QList<T>& liste, int teile, int teil)
{
    const qsizetype von = liste.size() * teil / teile;
    const qsizetype bis = liste.size() * (teil + 1) / teile;
    return liste.mid(von, bis - von);
}

QList<Reparatursweep::Schadensbild> Reparatursweep::Schadensbilder() const
{
    const Sweepfall& fall = GetParam();
    QList<Schadensbild> bilder;
    if (fall.was == Sweepfall::Gesund) {
        bilder.append({QStringLiteral("sound file"), heil, LageNachSeite(*plan)});
    } else if (fall.was == Sweepfall::Seite) {
        for (const Seite& seite : Anteil(plan->VonArt(fall.art), fall.teile, fall.teil)) {
            const auto datei =
                Beschädigt(heil, *plan, seite, fall.schaden, static_cast<quint32>(seite.nummer));
            if (!datei)
                continue;
            bilder.append({QStringLiteral("page %1 (%2 of %3)")
                               .arg(seite.nummer)
                               .arg(Artname(seite.art), seite.baum),
                           *datei, LageNachSeite(*plan, seite)});
        }
    } else {
        for (const QString& tabelle : Anteil(plan->tabellen, fall.teile, fall.teil)) {
            const auto wurzel = FalscheWurzel(*plan, tabelle, fall.wurzel);
            if (!wurzel)
                continue;
            const QString datei = Datei("Wurzel.mdb");
            DateiSchreiben(datei, heil);
            WurzelÄndern(datei, tabelle, *wurzel);
            bilder.append({QStringLiteral("root of %1 set to page %2").arg(tabelle).arg(*wurzel),
                           Dateiinhalt(datei), LageNachWurzel(*plan, tabelle)});
            QFile::remove(datei);
        }
    }
    return bilder;
}

void Reparatursweep::Durchlaufen(const Schadensbild& bild)
{
    QMap<QString, QByteArray> stand = anfang;
    stand["Stamm.mdb"] = bild.datei;
    QList<Befund> befunde;
    Hinlegen(stand);
    ungesehen += Ungesehen(Datenbankdatei());
    Schadenslage lage = bild.lage;
    lage.ohneDefinition = OhneDefinition(heilerBestand, Datenbankdatei());
    if (LesbareTabellen(Datenbankdatei()).isEmpty()) {
        // Nothing to rebuild from: the start offers the restore, and ends when it is declined.
        const Startlauf lauf = StartlaufAusführen(Programmordner::Pfad());
        const bool angeboten =
            !lauf.meldungen.isEmpty() &&
            lauf.meldungen.last().startsWith("Die Datenbank ist wahrscheinlich beschädigt.");
        if (lauf.weiter != false || !angeboten)
            befunde.append({Verstoß::KeinStart, QStringLiteral("no table definition readable, "
                                                               "no restore offered: ") +
                                                    lauf.meldungen.join(" | ")});
        tafel.Hinzufügen(bild.name, befunde);
        EXPECT_TRUE(befunde.isEmpty()) << bild.name.toStdString();
        return;
    }
    std::optional<Bestand> ersterBestand;
    for (int lauf = 1; lauf <= 2; ++lauf) {
        if (lauf == 2)
            Hinlegen(stand);
        const Startlauf start = StartlaufAusführen(Programmordner::Pfad());
        if (start.weiter != true) {
            befunde.append(
                {Verstoß::KeinStart,
                 QStringLiteral("run %1: %2").arg(lauf).arg(start.meldungen.join(" | "))});
            continue;
        }
        const Bestand bestand = BestandLesen(Datenbankdatei(), heilerBestand.keys(), Startzeilen);
        if (lauf == 2) {
            if (ersterBestand && *ersterBestand != bestand)
                befunde.append({Verstoß::LäufeVerschieden, QStringLiteral("the second run kept "
                                                                          "other rows")});
            continue;
        }
        ersterBestand = bestand;
        const QVariant prüfung =
            Datenbankverbindung(Datenbankdatei()).Einzelwert("PRAGMA integrity_check");
        if (prüfung != QVariant("ok"))
            befunde.append({Verstoß::Ungeprüft, prüfung.toString().left(200)});
        if (Dateiinhalt(Datei("Copy.mdb")) != bild.datei)
            befunde.append({Verstoß::KopieFalsch, QStringLiteral("\"Copy.mdb\" of %1 bytes")
                                                      .arg(Dateiinhalt(Datei("Copy.mdb")).size())});
        befunde += LaufPrüfen(heilerBestand, lage, bestand, start.meldungen);
        const Startlauf dritter = StartlaufAusführen(Programmordner::Pfad());
        if (dritter.weiter != true || !dritter.meldungen.isEmpty())
            befunde.append({Verstoß::DritterNichtStill, dritter.meldungen.join(" | ")});
        else if (BestandLesen(Datenbankdatei(), heilerBestand.keys(), Startzeilen) != bestand)
            befunde.append({Verstoß::DritterAnders, QStringLiteral("other rows after the third")});
    }
    tafel.Hinzufügen(bild.name, befunde);
    QStringList texte;
    for (const Befund& befund : befunde)
        texte.append(QStringLiteral("%1: %2").arg(Verstoßname(befund.art), befund.text));
    EXPECT_TRUE(befunde.isEmpty())
        << bild.name.toStdString() << "\n  " << texte.join("\n  ").toStdString();
}

// Every start comes up (or, where SQLite reads no table definition, offers the restore); the
// rebuilt file is sound and both repairs of the same folder keep the same rows, every one a row
// of the sound file with its values; every table that lost rows is named, with the exact count
// where an index of it is whole, and none that lost nothing (but one whose own pages were hit
// and that no whole index vouches for, named without a count); damage to an index or the
// freelist alone costs no row; "Copy.mdb" holds the damaged bytes; the start after the repair
// says nothing and keeps the rows.
TEST_P(Reparatursweep, each_damaged_file_is_repaired_alike_with_no_foreign_row_and_its_loss_told)
{
    const QList<Schadensbild> bilder = Schadensbilder();
    for (const Schadensbild& bild : bilder) {
        SCOPED_TRACE(bild.name.toStdString());
        Durchlaufen(bild);
    }
}

// The sweep's runs: for each kind of page each damage that applies to it over its pages in
// `teile` runs; each wrong root page over the tables in two. The counts keep a run of the
// small season well under a minute.
std::vector<Sweepfall> Sweepfälle()
{
    std::vector<Sweepfall> fälle{{"sound_file"}};
    const QList<std::pair<Seitenart, int>> arten{
        {Seitenart::Tabellenblatt, 6},   {Seitenart::Tabellenknoten, 1},
        {Seitenart::Indexblatt, 4},      {Seitenart::Indexknoten, 1},
        {Seitenart::Überlauf, 2},        {Seitenart::Freilistenstamm, 1},
        {Seitenart::Freilistenblatt, 2}, {Seitenart::Schema, 1}};
    for (const auto& [art, teile] : arten)
        for (const Seitenschaden schaden : Schäden(art))
            for (int teil = 0; teil < teile; ++teil) {
                Sweepfall fall;
                fall.name = std::string(Artname(art)) + "_" + Schadensname(schaden) +
                            (teile > 1 ? "_part" + std::to_string(teil + 1) : "");
                fall.was = Sweepfall::Seite;
                fall.art = art;
                fall.schaden = schaden;
                fall.teile = teile;
                fall.teil = teil;
                fälle.push_back(fall);
            }
    for (const Wurzelschaden wurzel :
         {Wurzelschaden::EigenesBlatt, Wurzelschaden::FremdesBlatt, Wurzelschaden::Indexseite,
          Wurzelschaden::FreieSeite, Wurzelschaden::HinterEnde})
        for (int teil = 0; teil < 2; ++teil) {
            Sweepfall fall;
            fall.name = std::string(Wurzelname(wurzel)) + "_part" + std::to_string(teil + 1);
            fall.was = Sweepfall::Wurzel;
            fall.wurzel = wurzel;
            fall.teile = 2;
            fall.teil = teil;
            fälle.push_back(fall);
        }
    return fälle;
}

INSTANTIATE_TEST_SUITE_P(Programmstart, Reparatursweep, ::testing::ValuesIn(Sweepfälle()),
                         [](const auto& info) { return info.param.name; });

} // namespace
