/*
 * Fills a fresh test database with a small association and opens the real main window on it. The
 * keys that the inserts return are kept in members, so later inserts and the tests refer to rows
 * by key; this fixes the order: clubs, fanciers, pigeons and sites first, races and race entries
 * after them. The window is built on top of this data and is destroyed before it. The row helpers
 * work through the window's own list, finding rows by the beginning of their text.
 */
#include "Testverein.h"

#include "Abwarten.h"
#include "Datenbank.h"
#include "Datendialoge.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Zeitdienst.h"

#include <QListWidget>
#include <QTest>

namespace {

// The year is always 2026, so zeit(5, 3, 7, 30) is 3 May 2026, 07:30:00.
QDateTime zeit(int monat, int tag, int stunde, int minute, int sekunde = 0)
{
    return QDateTime(QDate(2026, monat, tag), QTime(stunde, minute, sekunde));
}

} // namespace

void Testverein::SetUp()
{
    StammdatenTestumgebung::SetUp();
    // With the clock at 15 June, races 1, 2, 4 and 5 lie in the past, 3, 8 and 99 in the future,
    // and race 6 has no date.
    Zeitdienst::JetztSetzen(zeit(6, 15, 10, 0));
    Testverband v(*Datenbank);
    v.Verein(3, QStringLiteral("Adler Nord"));
    v.Verein(5, QStringLiteral("Blitz"));
    v.Verein(7, QStringLiteral("Zukunft"));
    v.Verein(100, QStringLiteral("Fremde"));
    müller = v.Züchter(3, 12, QStringLiteral("Müller, Hans"),
                       {{"Länge", 7123456}, {"Breite", 51012345}, {"Aktiv", 1}});
    schmidt = v.Züchter(3, 4, QStringLiteral("Schmidt"),
                        {{"Länge", 8000000}, {"Breite", 50300000}, {"Aktiv", 0}});
    weber = v.Züchter(7, 1, QStringLiteral("Weber"),
                      {{"Länge", 6543210}, {"Breite", 49354321}, {"Aktiv", 1}});
    janssen = v.Züchter(100, 8, QStringLiteral("Janssen"),
                        {{"KV", 12},
                         {"RV", 34},
                         {"FremdVerein", 7},
                         {"Länge", 5123450},
                         {"Breite", 52000000},
                         {"Aktiv", 1}});

    // The pigeons differ in ERing on purpose: a mixed value, all F, all zeros and, for Weber's,
    // none given.
    taubeD123 =
        v.Taube(müller, QStringLiteral("D"), 21, 6013, 123,
                {{"Geschlecht", "w"}, {"ERing", "1A2B3C4D5E"}, {"RingInfo", "0491234567890"}});
    taubeNL = v.Taube(müller, QStringLiteral("NL"), 5, 0, 1234567,
                      {{"Geschlecht", "m"}, {"ERing", "FFFFFFFFFF"}});
    taubeD45 =
        v.Taube(müller, QStringLiteral("D"), 26, 6013, 45,
                {{"Geschlecht", ""}, {"ERing", "0000000000"}, {"RingInfo", "ABC1234567890"}});
    taubeWeber = v.Taube(weber, QStringLiteral("D"), 26, 6013, 7);

    reims = v.Ort(QStringLiteral("Reims"), 4021230, 49151230,
                  {{"Platz", "Champagne"}, {"VID", 17}, {"RVEntfernung", 312}});
    // Covers a negative Länge and NULL in VID and RVEntfernung, which Reims does not have.
    bordeaux = v.Ort(QStringLiteral("Bordeaux"), -573400, 44502100,
                     {{"VID", QVariant()}, {"RVEntfernung", QVariant()}});

    // The numbers skip 7 and jump to 99, so a race number cannot pass for a row count.
    v.Flug(1, reims, zeit(5, 3, 7, 30), {{"Art", 0}, {"Medaille", 0}});
    v.Flug(2, bordeaux, zeit(3, 8, 6, 15), {{"Art", 1}, {"Medaille", 1}});
    v.Flug(3, reims, zeit(9, 20, 8, 0), {{"Art", 2}, {"Medaille", 2}});
    v.Flug(4, reims, zeit(6, 7, 9, 5), {{"Art", 0}, {"Medaille", 3}});
    v.Flug(5, reims, zeit(6, 14, 10, 45), {{"Art", 7}, {"Medaille", 4}});
    v.Flug(6, reims, QDateTime(), {{"Art", 1}, {"Medaille", 5}});
    v.Flug(8, 999, zeit(7, 1, 7, 0)); // its site does not exist
    v.Flug(99, bordeaux, zeit(12, 31, 23, 59), {{"Art", 2}, {"Medaille", 0}});

    // The last argument agrees with the pigeon rows below for Müller (3) and Weber (1); Janssen
    // has 2 but no pigeon rows.
    v.ZüchterImFlug(1, müller, 3);
    v.ZüchterImFlug(1, weber, 1);
    v.ZüchterImFlug(1, janssen, 2);
    // Benennungen is a sum of different powers of two, one bit per term: 1 + 4 + 128 = 133 here, 2
    // + 8 + 64 = 74 for taubeD45.
    v.TaubeImFlug(1, müller, taubeD123,
                  {{"Ankunft", zeit(5, 3, 11, 45, 7)},
                   {"Uhrnummer", 1},
                   {"Benennungen", 1 + 4 + 128},
                   {"AktionSK", 5}});
    v.TaubeImFlug(1, müller, taubeNL, {{"Ankunft", zeit(5, 3, 12, 0)}, {"Uhrnummer", 0}});
    v.TaubeImFlug(1, müller, taubeD45, {{"Benennungen", 2 + 8 + 64}, {"AktionSK", 3}});
    v.TaubeImFlug(1, weber, taubeWeber, {{"Benennungen", 1 + 128}});

    // As text "10" sorts before "2", as a number after it, so the two orders can be told apart.
    v.Einfügen(QStringLiteral("Flugleiter"), {{"Nummer", "2"}, {"FLName", "Krause"}});
    v.Einfügen(QStringLiteral("Flugleiter"), {{"Nummer", "10"}, {"FLName", "Lehmann"}});
}

void Fenstertest::SetUp()
{
    Testverein::SetUp();
    ProgrammIni.File(Datei(QStringLiteral("Brevolux.ini")));
    fenster = std::make_unique<FRMMAIN>();
    // A failure here ends SetUp at once; GoogleTest then skips the test body but still runs
    // TearDown.
    ASSERT_TRUE(AktivZeigen(fenster.get()));
    Ansicht(QStringLiteral("F"));
}

void Fenstertest::TearDown()
{
    // The window goes first, while the database it works on still exists. The two globals after it
    // would otherwise carry over into the next test.
    fenster.reset();
    Datendialog = {};
    TaubeFormOffen = false;
    Testverein::TearDown();
}

namespace {

// Returns the first match. Without one the test is marked as failed but runs on, and the -1 leaves
// the list without a current row.
int Zeile(const QListWidget* liste, const QString& anfang)
{
    for (int i = 0; i < liste->count(); ++i) {
        if (liste->item(i)->text().trimmed().startsWith(anfang))
            return i;
    }
    ADD_FAILURE() << "no row " << anfang.toStdString();
    return -1;
}

} // namespace

void Fenstertest::Ansicht(const QString& ansicht)
{
    // Must be set before the load, which fills the list for this view.
    fenster->ListeTag = ansicht;
    fenster->Liste_laden();
}

void Fenstertest::Wählen(const QString& anfang)
{
    fenster->Liste->setCurrentRow(Zeile(fenster->Liste, anfang));
}

void Fenstertest::Markieren(const QStringList& anfänge)
{
    fenster->Liste->clearSelection();
    // Select adds the row to the selection; the default would drop the rows marked before it.
    for (const QString& anfang : anfänge)
        fenster->Liste->setCurrentRow(Zeile(fenster->Liste, anfang), QItemSelectionModel::Select);
}

QString Fenstertest::AktuelleZeile() const
{
    return fenster->AktuelleZeile().trimmed();
}

qint32 Fenstertest::AktuellerSchlüssel() const
{
    return fenster->AktuellerSchlüssel().value_or(-1);
}

void Fenstertest::Taste(int taste, Qt::KeyboardModifiers umschalt)
{
    QTest::keyClick(fenster->Liste, static_cast<Qt::Key>(taste), umschalt);
}
