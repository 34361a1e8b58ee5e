#include "Austauschverband.h"
#include "Datenbank.h"
#include "Datenbankabbild.h"
#include "Datenbankhilfen.h"
#include "Flugdatenimport.h"
#include "Globale.h"
#include "Stammdatendatei.h"
#include "Taubendatei.h"
#include "Zeitdienst.h"

// Files that the program's own exports wrote, each spoiled in one place as a hand edit, a bad
// copy or another office's program spoils it: refused with the file, the line and what is
// wrong, the database unchanged. The sound files come in.

namespace {

QDateTime Um(int monat, int tag, int stunde = 0, int minute = 0, int sekunde = 0)
{
    return QDateTime(QDate(2026, monat, tag), QTime(stunde, minute, sekunde), Qt::UTC);
}

enum class Art { W, S, T };

// One place of a file spoiled: in the first line that begins with `anfang`, the character at
// `spalte` (from 1) replaced by `zeichen`, or taken out where `zeichen` is 0.
struct Verderbnis
{
    const char* name;
    Art art;
    QByteArray anfang;
    int spalte;
    char zeichen;
    QString grund;
    // A form that the transfer files' reader takes: refused in the W file only.
    bool nurW = false;
};

QByteArray Verdorben(const QByteArray& inhalt, const Verderbnis& v)
{
    QList<QByteArray> zeilen = inhalt.split('\n');
    for (QByteArray& zeile : zeilen) {
        if (!zeile.startsWith(v.anfang))
            continue;
        if (v.zeichen == 0)
            zeile.remove(v.spalte - 1, 1);
        else
            zeile[v.spalte - 1] = v.zeichen;
        return zeilen.join('\n');
    }
    ADD_FAILURE() << "no line begins with " << v.anfang.toStdString();
    return inhalt;
}

// The association 12/03 with one club, two fanciers and their pigeons in race 1 (Reims,
// 9 May 2026): one of them clocked with nominations and stakes, a stakes row of game 3.
class VerdorbeneDateien : public Austauschtest
{
protected:
    void SetUp() override
    {
        Austauschtest::SetUp();
        Zeitdienst::JetztSetzen(Um(5, 20, 10));
        ProgrammIni.File(Pfad(QStringLiteral("Brevolux.ini")));
        AktFlugnummer = 0;
        Testverband v(*Datenbank);
        v.Einfügen("Flugleiter", {{"Nummer", "012-2023"}, {"FLName", "Lehmann"}});
        v.Einfügen("Vereine", {{"VNr", 1}, {"Name", "Heimatliebe"}, {"Verband", 6013}});
        v.Verein(100, "Fremde");
        const qint32 reims =
            v.Ort("Reims", 4021230, 49151230, {{"Platz", "Champagne"}, {"VID", 17}});
        v.Flug(1, reims, Um(5, 9, 7, 30), {{"Art", 0}, {"Medaille", 2}});
        const Felder eigen{{"KV", 12}, {"RV", 3}, {"Aktiv", 0}};
        const qint32 jörg =
            v.Züchter(1, 7, "Jörg Weiß",
                      eigen + Felder{{"Breite", 51012340}, {"Länge", 7123450}, {"MGNummer", 123}});
        const qint32 anna =
            v.Züchter(1, 8, "Anna",
                      eigen + Felder{{"Breite", 50123400}, {"Länge", 8123400}, {"MGNummer", 456}});
        v.ZüchterImFlug(1, jörg, 2);
        v.TaubeImFlug(
            1, jörg,
            v.Taube(jörg, "D", 26, 1234, 78, {{"Geschlecht", "w"}, {"ERing", "0A1B2C3D4E"}}),
            {{"Uhrnummer", 1},
             {"Ankunft", Um(5, 9, 14, 5, 9)},
             {"Benennungen", 129},
             {"AktionSK", 3},
             {"Klasse1", 1},
             {"Poul1", 1},
             {"SerieA1", 12}});
        v.TaubeImFlug(1, jörg, v.Taube(jörg, "NL", 25, 0, 1234567, {{"Geschlecht", "m"}}));
        v.ZüchterImFlug(1, anna, 1);
        v.TaubeImFlug(1, anna, v.Taube(anna, "D", 25, 1234, 5, {{"Geschlecht", "m"}}));
        for (const qint32 züchter : {jörg, anna})
            v.Einfügen("Uhren", {{"Flugnummer", 1},
                                 {"ZüchterID", züchter},
                                 {"Uhrnummer", 1},
                                 {"Gestellt", Um(5, 8, 18, 30)},
                                 {"Kontrolle", Um(5, 9, 20, 15, 10)},
                                 {"Kontrollschlag",
                                  QDateTime(QDate(1899, 12, 30), QTime(20, 15, 42), Qt::UTC)}});
        v.Einfügen("Geldsätze", {{"Flugnummer", 1},
                                 {"ZüchterID", jörg},
                                 {"SpielNr", 3},
                                 {"K1", 5},
                                 {"Poul1", 2},
                                 {"SerieA", 3}});
        Exportieren();
    }

    // The three files as the exports write them: W through its windows, S and T beside it.
    void Exportieren()
    {
        ASSERT_EQ(FlugdatenExportieren(1, Pfad(Name(Art::W))),
                  QStringList({"frmfleiter", "frmMsg"}))
            << dialoge->texte().join(u'\n').toStdString();
        AktFlugnummer = 0;
        ExportS(*Datenbank, Pfad(QStringLiteral("S01203.D00")));
        ExportT(*Datenbank, false, Pfad(QStringLiteral("T01203.D00")));
        for (const Art art : {Art::W, Art::S, Art::T})
            exporte[static_cast<int>(art)] = Dateiinhalt(Pfad(Name(art)));
        dialoge->meldungen.clear();
        AktFlugnummer = 1;
    }

    static QString Name(Art art)
    {
        return art == Art::W   ? QStringLiteral("W012031926_0017.D00")
               : art == Art::S ? QStringLiteral("S01203.D00")
                               : QStringLiteral("T01203.D00");
    }

    // Imports the bytes as the file of that kind; a W file in the dialect.
    bool Import(Art art, const QByteArray& inhalt, const Importdialekt& dialekt = Wdialekt())
    {
        const QString datei = Datei(Name(art), inhalt);
        switch (art) {
        case Art::W:
            return FlugdatenImportieren(*Datenbank, datei, dialekt);
        case Art::S:
            Wählen(datei);
            return ImportS(*Datenbank);
        case Art::T:
            Wählen(datei);
            return ImportT(*Datenbank);
        }
        return false;
    }

    // The flight data of the race.
    QStringList Flugdaten()
    {
        QStringList zeilen;
        for (const char* tabelle : {"Züchterflugdaten", "Uhren", "Taubenflugdaten", "Geldsätze"})
            zeilen << Zeilen(*Datenbank,
                             QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(tabelle));
        return zeilen;
    }

    QByteArray exporte[3];
};

const QList<const Importdialekt*> Dialekte{&Wdialekt(), &Fernabschlagdialekt(),
                                           &Clubabschlagdialekt()};

} // namespace

TEST_F(VerdorbeneDateien, the_own_exports_come_in_as_they_were_written)
{
    const QStringList flugdaten = Flugdaten();
    // A line of an unknown type in a fancier's block is passed over.
    QByteArray unbekannt = exporte[0];
    unbekannt.replace("\r\n4010073", "\r\n701007 Kommentar\r\n4010073");
    for (const Importdialekt* dialekt : Dialekte) {
        for (const QByteArray& inhalt : {exporte[0], unbekannt}) {
            SCOPED_TRACE(dialekt->lauftext.toStdString() + (inhalt == unbekannt ? "+7" : ""));
            for (const char* tabelle :
                 {"Züchterflugdaten", "Uhren", "Taubenflugdaten", "Geldsätze"})
                Datenbank->Ausführen(QStringLiteral("DELETE FROM ") + QString::fromUtf8(tabelle));
            dialoge->meldungen.clear();

            EXPECT_TRUE(Import(Art::W, inhalt, *dialekt));

            // A transfer file has no next-race record: the W file's is out of order there.
            EXPECT_EQ(dialoge->texte(), dialekt->folgeflugsatz
                                            ? QStringList()
                                            : QStringList{"Falsche Reihenfolge der Datensätze!"});
            EXPECT_EQ(Flugdaten(), flugdaten);
        }
    }
    // The pigeon file carries no ring as blanks, which read as "FFFFFFFFFF".
    Datenbank->Ausführen("UPDATE Tauben SET ERing='FFFFFFFFFF' WHERE ERing IS NULL");
    const QStringList vorher = ZeilenAbbild(*Datenbank);
    dialoge->meldungen.clear();

    EXPECT_TRUE(Import(Art::S, exporte[1]));
    EXPECT_TRUE(Import(Art::T, exporte[2]));

    EXPECT_EQ(dialoge->texte(), QStringList{"1 Vereine und 2 Züchter wurden übernommen."});
    EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
}

TEST_F(VerdorbeneDateien, a_file_spoiled_in_one_place_is_refused_by_its_line_and_changes_nothing)
{
    // W: 1 version, 2 header, 3 Jörg, 4 his clock, 5 and 6 his pigeons, 7 his stakes, 8 Anna.
    // S: 1 and 2 the association, 3 the club, 4 Jörg. T: 1 Jörg's German pigeon.
    const QList<Verderbnis> verderbnisse{
        {"a dot in a stake", Art::W, "4010073", 9, '.',
         "hat in Zeile 7, Spalte 8 bis 10, keine Zahl: '0.5'."},
        {"a letter in a stake", Art::W, "4010073", 8, 'O',
         "hat in Zeile 7, Spalte 8 bis 10, keine Zahl: 'O05'."},
        {"a letter as the stake's game", Art::W, "4010073", 7, 'x',
         "hat in Zeile 7, Spalte 7, keine Zahl: 'x'."},
        {"a comma as a pigeon's class", Art::W, "301007  26", 43, ',',
         "hat in Zeile 5, Spalte 43, keine Zahl: ','."},
        {"a letter as a pigeon's clock", Art::W, "301007  26", 20, 'l',
         "hat in Zeile 5, Spalte 20, keine Zahl: 'l'."},
        // A letter first in the clock's times would stand for no times at all.
        {"a letter in a clock's time", Art::W, "201007", 8, 'O',
         "hat in Zeile 4, Spalte 8 bis 17, keine Zahl: 'O805183000'.", true},
        {"a letter in a fancier's latitude", Art::W, "101007", 33, 'O',
         "hat in Zeile 3, Spalte 30 bis 37, keine Zahl: '510O2340'."},
        // K1 5 would be 0, Poul1 2 would be 20 and SerieA 3 would be 30.
        {"a stake record that lost a digit", Art::W, "4010073", 10, 0,
         "hat in Zeile 7 die falsche Satzlänge: 66 statt 64 oder 67 Zeichen."},
        // A pigeon without electronic ring: the record ends after its last stake.
        {"a pigeon record that lost a digit", Art::W, "301007NL", 50, 0,
         "hat in Zeile 6 die falsche Satzlänge: 81 statt 80 oder 82 Zeichen."},
        {"an electronic ring with a character that is no hexadecimal digit", Art::W, "301007  26",
         89, '_', "hat in Zeile 5, Spalte 83 bis 92, keinen elektronischen Ring: '0A1B2C_D4E'."},
        // Its coordinates would read ten times too large.
        {"a fancier line that lost a letter of its name", Art::S, "401007", 8, 0,
         "hat in Zeile 4 die falsche Satzlänge: 58 statt 53 oder 59 Zeichen."},
        // Its membership number would stay 0.
        {"a fancier line that lost the last digit of its membership number", Art::S, "401007", 59,
         0, "hat in Zeile 4 die falsche Satzlänge: 58 statt 53 oder 59 Zeichen."},
        // Its federation number would read 601.
        {"a club line that lost the last digit of its federation number", Art::S, "301", 41, 0,
         "hat in Zeile 3 die falsche Satzlänge: 40 statt 41 Zeichen."},
        {"an electronic ring with a character that is no hexadecimal digit", Art::T, "001007  26",
         26, '_', "hat in Zeile 1, Spalte 20 bis 29, keinen elektronischen Ring: '0A1B2C_D4E'."},
    };
    const QStringList vorher = ZeilenAbbild(*Datenbank);
    for (const Verderbnis& v : verderbnisse) {
        SCOPED_TRACE(v.name);
        const QByteArray inhalt = Verdorben(exporte[static_cast<int>(v.art)], v);
        for (const Importdialekt* dialekt :
             v.art == Art::W && !v.nurW ? Dialekte : Dialekte.mid(0, 1)) {
            SCOPED_TRACE(dialekt->lauftext.toStdString());
            dialoge->meldungen.clear();

            EXPECT_FALSE(Import(v.art, inhalt, *dialekt));

            EXPECT_EQ(dialoge->texte(), QStringList{"Die Datei " + Name(v.art) + " " + v.grund +
                                                    "\nDie Datenbank bleibt unverändert."});
            EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
        }
    }
}
