#include "Zuechterliste.h"
#include "Auswertungsumgebung.h"
#include "Berechnung.h"
#include "Codepage.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "Programm.h"
#include "Testumgebung.h"
#include "Zeitdienst.h"

#include <QDir>

namespace {

class Züchterlistentest : public Auswertungsumgebung
{
protected:
    void SetUp() override
    {
        Auswertungsumgebung::SetUp();
        // Derby pigeons are this year's and last year's: 24 and 23.
        Zeitdienst::JetztSetzen(QDateTime(QDate(2024, 8, 1), QTime(12, 0)));
    }

    void Schreiben(const Preisvergabe& vergabe)
    {
        ZüchterlisteSchreiben(*Datenbank, Flug(), vergabe, Datei(QStringLiteral("ZListe.txt")));
    }
    Preisvergabe Berechnen()
    {
        const std::optional<Preisvergabe> vergabe = FlugBerechnen(*Datenbank, Flug());
        EXPECT_TRUE(vergabe.has_value()) << qPrintable(dialoge->texte().join('|'));
        hauptfenster.aufrufe.clear();
        return vergabe.value_or(Preisvergabe{});
    }

    // The nominations, action code, sex and year of a pigeon in race 1.
    void Benennen(qint32 taube, int benennungen, int aktion, const QVariant& geschlecht,
                  int jahrgang)
    {
        Datenbank->Ausführen(
            QStringLiteral("UPDATE Taubenflugdaten SET Benennungen=?, AktionSK=? WHERE TaubenID=?"),
            {benennungen, aktion, taube});
        Datenbank->Ausführen(
            QStringLiteral("UPDATE Tauben SET Geschlecht=?, Jahrgang=? WHERE ID=?"),
            {geschlecht, jahrgang, taube});
    }

    void AlteSeiten()
    {
        Testverband v(*Datenbank);
        for (const char* kopf : {"Züchterliste", "012 03 01 001", "ASListe", "Züchterliste"})
            v.Einfügen(QStringLiteral("Züchterzettel"),
                       {{"Kopf1", QString::fromUtf8(kopf)}, {"Zettel", QStringLiteral("alt")}});
    }
    QStringList Seiten()
    {
        return Abfrage(QStringLiteral(
            "SELECT Zettel FROM Züchterzettel WHERE Kopf1='Züchterliste' ORDER BY rowid"));
    }

    // The expected file, with the program's version in its page headers.
    static QByteArray Erwartet(const QString& name)
    {
        const QStringList version = Programm::Version.split(u'.');
        return Dateiinhalt(Testdaten(QStringLiteral("zliste/") + name))
            .replace("Brevolux (R) V1.0", "Brevolux (R) V" + version.value(0).toLatin1() + '.' +
                                              version.value(1).toLatin1());
    }

    // The written file is `erwartet`, and the stored pages are its pages without the form
    // feeds and the last line end.
    void DateiUndSeitenPrüfen(const QByteArray& erwartet)
    {
        EXPECT_EQ(Dateiinhalt(Datei(QStringLiteral("ZListe.txt"))), erwartet);
        QByteArrayList seiten = erwartet.split('\f');
        for (qsizetype i = 1; i < seiten.size(); ++i)
            seiten[i].remove(0, 2); // the CR LF after the form feed
        seiten.last().chop(2);
        QStringList gespeichert;
        for (const QString& seite : Seiten())
            gespeichert << QString::fromLatin1(Codepage::AlsAnsi(seite));
        QStringList texte;
        for (const QByteArray& seite : seiten)
            texte << QString::fromLatin1(seite);
        EXPECT_EQ(gespeichert, texte);
    }
};

// Five fanciers of two clubs, 43 pigeons set, 13 %: six prizes. A medal nomination, action
// series, derby pigeons of this and last year and one of 2022, a fancier who clocked none,
// one whose clocked pigeon won nothing, and a name with an apostrophe.
TEST_F(Züchterlistentest, narrow_summary_of_a_worked_race_replaces_only_the_old_summary)
{
    Parameter({{"ProzentPreise", 13}});
    const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 123456, 3);
    const qint32 b = Züchter(1, 12, QStringLiteral("Bäcker"), 301500, 32);
    Züchter(2, 7, QStringLiteral("Claßen"), 0, 2);
    const qint32 d = Züchter(2, 3, QStringLiteral("Dorn"), 250000, 4);
    const qint32 e = Züchter(2, 10, QStringLiteral("Ernst O'Neil"), 200000, 2);
    for (qint32 z : {a, b, d, e})
        RichtigeUhr(z);
    const QString cock = QStringLiteral(""); // a cock's sex: the empty text, not Null
    const QString hen = QStringLiteral("w");
    // Adler: medal 2, one series (code 5), a hen of 24 and a cock of 23: derby 2.
    Benennen(Taube(a, 101, Zeit(6, 15, 8, 30)), 128, 5, cock, 24);
    Benennen(Taube(a, 102, Zeit(6, 15, 9, 0)), 160, 0, hen, 24);
    Benennen(Taube(a, 103, QDateTime(), 0), 32, 5, cock, 23);
    // Bäcker: derby hen of 2022 (counts nothing), a hen of 23; code 7 three times, 9 twice.
    Benennen(Taube(b, 201, Zeit(6, 15, 11, 20)), 32, 0, hen, 22);
    Benennen(Taube(b, 202, QDateTime(), 0), 32, 0, hen, 23);
    for (qint32 lfdNr : {203, 204, 205})
        Benennen(Taube(b, lfdNr, QDateTime(), 0), 0, 7, cock, 24);
    for (qint32 lfdNr : {206, 207})
        Benennen(Taube(b, lfdNr, QDateTime(), 0), 0, 9, cock, 24);
    // Dorn: all four set win; a medal and derby cock, and a nomination of another kind.
    Benennen(Taube(d, 401, Zeit(6, 15, 10, 30)), 160, 0, cock, 24);
    Benennen(Taube(d, 402, Zeit(6, 15, 10, 31)), 64, 0, cock, 24);
    Taube(d, 403, Zeit(6, 15, 10, 32));
    Taube(d, 404, Zeit(6, 15, 10, 33));
    // Ernst: below the minimum speed, no prize.
    Taube(e, 501, Zeit(6, 15, 14, 0));
    AlteSeiten();
    const Preisvergabe vergabe = Berechnen();
    ASSERT_EQ(vergabe.mitGleichstand, 6);

    Schreiben(vergabe);

    DateiUndSeitenPrüfen(Erwartet(QStringLiteral("ZListe-schmal.txt")));
    EXPECT_EQ(Abfrage(QStringLiteral(
                  "SELECT Kopf1, Kopf2, Kopf3, Kopf4 FROM Züchterzettel ORDER BY rowid")),
              QStringList({QStringLiteral("012 03 01 001|Null|Null|Null"),
                           QStringLiteral("ASListe|Null|Null|Null"),
                           QStringLiteral("Züchterliste|Null|Null|Null")}));
    EXPECT_EQ(hauptfenster.aufrufe,
              QStringList({QStringLiteral("0:Züchterliste wird erstellt...   "), "21", "40", "60",
                           "79", "99", "100"}));
}

// Foreign fanciers (club 100) widen the list and come after every club, by their home club. A
// prize winner without pigeons set shows 0,00 %.
TEST_F(Züchterlistentest, wide_summary_with_foreign_fanciers_after_all_clubs)
{
    Parameter({{"ProzentPreise", 40}});
    const Felder eigen{{"KV", 12}, {"RV", 3}};
    const qint32 adler = Züchter(1, 1, QStringLiteral("Adler"), 300000, 0, eigen);
    Züchter(2, 1, QStringLiteral("Zander"), 310000, 1, eigen);
    const qint32 eins = Züchter(100, 9, QStringLiteral("Fremder Eins"), 299000, 1,
                                {{"KV", 7}, {"RV", 4}, {"FremdVerein", 1}});
    const qint32 fünf = Züchter(100, 3, QStringLiteral("Fremder Fünf"), 298000, 1,
                                {{"KV", 7}, {"RV", 4}, {"FremdVerein", 5}});
    for (qint32 z : {adler, eins, fünf})
        RichtigeUhr(z);
    Taube(adler, 101, Zeit(6, 15, 12, 0));
    Taube(eins, 301, Zeit(6, 15, 11, 50));
    Taube(fünf, 501, Zeit(6, 15, 12, 30));

    Schreiben(Berechnen());

    DateiUndSeitenPrüfen(Erwartet(QStringLiteral("ZListe-breit.txt")));
}

class Seitenteilung : public Züchterlistentest, public ::testing::WithParamInterface<int>
{
};

// 50 fanciers a page; at exactly 50 the totals stand alone on a page without header.
TEST_P(Seitenteilung, fifty_fanciers_a_page_and_a_form_feed_after_each_full_page)
{
    const int anzahl = GetParam();
    for (int i = 1; i <= anzahl; ++i)
        Züchter(1, i, QStringLiteral("Züchter %1").arg(i), 100000 + i, 1);

    Schreiben(Preisvergabe{.gesetzt = anzahl});

    DateiUndSeitenPrüfen(Erwartet(QStringLiteral("ZListe-%1.txt").arg(anzahl)));
}

INSTANTIATE_TEST_SUITE_P(Züchterliste, Seitenteilung, ::testing::Values(49, 50, 51));

TEST_F(Züchterlistentest, an_empty_fancier_list_gives_the_totals_alone)
{
    Schreiben(Preisvergabe{});

    DateiUndSeitenPrüfen(QByteArray(85, '-') +
                         "\r\nGesamt Z\xFC"
                         "chter: 0\r\nGesamt gesetzt: 0\r\nGesamt Preise : 0\r\n"
                         "Gesamt Medaillenbenannte : 0\r\n"
                         "Gesamt \"Aktion Sorgenkind/Mensch\"-Serien: 0\r\n"
                         "Gesamt \"Deutschland Derby\": 0\r\n"
                         "Weibchen & j\xE4hrig & \"Deutschland Derby\": 0\r\n"
                         "Vogel & j\xE4hrig & \"Deutschland Derby\": 0\r\n");
}

// The year of young and yearling pigeons is the year the summary is made, not the race's.
TEST_F(Züchterlistentest, derby_pigeons_are_of_this_and_last_year_when_the_summary_is_made)
{
    const qint32 a = Züchter(1, 1, QStringLiteral("Adler"), 300000, 3);
    Benennen(Taube(a, 101, QDateTime(), 0), 32, 0, QStringLiteral("w"), 23);
    Benennen(Taube(a, 102, QDateTime(), 0), 32, 0, QStringLiteral(""), 24);
    Benennen(Taube(a, 103, QDateTime(), 0), 32, 0, QStringLiteral(""), 25);
    const struct
    {
        int jahr;
        const char* derby; // the fancier's derby field, then hens and cocks of the totals
    } fälle[] = {{2024, " 2|: 1|: 1"}, {2025, " 2|: 0|: 2"}, {2026, " 1|: 0|: 1"}};
    for (const auto& fall : fälle) {
        Zeitdienst::JetztSetzen(QDateTime(QDate(fall.jahr, 1, 2), QTime(8, 0)));

        Schreiben(Preisvergabe{});

        const QStringList zeilen = Seiten().value(0).split(QStringLiteral("\r\n"));
        ASSERT_EQ(zeilen.size(), 18);
        EXPECT_EQ(
            QStringList({zeilen[8].right(2), zeilen.value(16).right(3), zeilen.value(17).right(3)})
                .join(u'|'),
            QString::fromLatin1(fall.derby))
            << fall.jahr;
    }
}

enum class Störfall { Datei, Seite, Überlauf };

class Fehlschlag : public Züchterlistentest, public ::testing::WithParamInterface<Störfall>
{
};

// The file cannot be written, the second page cannot be stored, or 32,768 medal nominations,
// one more than the old 16-bit total could hold: the run throws and the old pages stay.
TEST_P(Fehlschlag, a_failure_leaves_the_old_summary_pages)
{
    qint32 letzter = 0;
    for (int i = 1; i <= 51; ++i)
        letzter = Züchter(1, i, QStringLiteral("Züchter %1").arg(i), 100000 + i, 1);
    AlteSeiten();
    long fehler = 0;
    switch (GetParam()) {
    case Störfall::Datei:
        ASSERT_TRUE(QDir(ordner.path()).mkdir(QStringLiteral("ZListe.txt")));
        fehler = 75;
        break;
    case Störfall::Seite:
        Störung(*Datenbank, QStringLiteral("INSERT ON Züchterzettel WHEN NEW.Zettel LIKE "
                                           "'%Gesamt Züchter%'"));
        fehler = 3000;
        break;
    case Störfall::Überlauf:
        Datenbank->Ausführen(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE "
                           "i<32768) INSERT INTO Tauben (ZüchterID, Land, Jahrgang, Verband, "
                           "LfdNr) SELECT ?, 'D', 24, 6013, i FROM n"),
            {letzter});
        Datenbank->Ausführen(
            QStringLiteral("INSERT INTO Taubenflugdaten (Flugnummer, ZüchterID, TaubenID, "
                           "Benennungen) SELECT 1, ?, ID, 128 FROM Tauben"),
            {letzter});
        fehler = 6;
        break;
    }

    EXPECT_EQ(FehlerBei([this] { Schreiben(Preisvergabe{}); }), fehler);

    EXPECT_EQ(Abfrage(QStringLiteral("SELECT Kopf1, Zettel FROM Züchterzettel ORDER BY rowid")),
              QStringList({QStringLiteral("Züchterliste|alt"), QStringLiteral("012 03 01 001|alt"),
                           QStringLiteral("ASListe|alt"), QStringLiteral("Züchterliste|alt")}));
}

INSTANTIATE_TEST_SUITE_P(Züchterliste, Fehlschlag,
                         ::testing::Values(Störfall::Datei, Störfall::Seite, Störfall::Überlauf));

} // namespace
