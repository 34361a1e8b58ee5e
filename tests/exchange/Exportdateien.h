#pragma once

#include "Auflassortdatei.h"
#include "Austauschverband.h"
#include "Datenbank.h"
#include "Datenbankabbild.h"
#include "Datenbankhilfen.h"
#include "Flugdatenimport.h"
#include "Globale.h"
#include "Reiseplandatei.h"
#include "Stammdatendatei.h"
#include "Taubendatei.h"
#include "Zeitdienst.h"

#include <functional>

// The files that the program's own exports wrote, and how the tests spoil and import them.

inline QDateTime Um(int monat, int tag, int stunde = 0, int minute = 0, int sekunde = 0)
{
    return QDateTime(QDate(2026, monat, tag), QTime(stunde, minute, sekunde), Qt::UTC);
}

enum class Art { W, S, T, A, R };

// One place of a file spoiled: in the first line that begins with `anfang`, the character at
// `spalte` (from 1) replaced by `zeichen`, taken out where `zeichen` is 0, or the line split
// before it where `zeichen` is a line feed.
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

inline QByteArray Verdorben(const QByteArray& inhalt, const Verderbnis& v)
{
    QList<QByteArray> zeilen = inhalt.split('\n');
    for (QByteArray& zeile : zeilen) {
        if (!zeile.startsWith(v.anfang))
            continue;
        if (v.zeichen == 0)
            zeile.remove(v.spalte - 1, 1);
        else if (v.zeichen == '\n')
            zeile.insert(v.spalte - 1, "\r\n");
        else
            zeile[v.spalte - 1] = v.zeichen;
        return zeilen.join('\n');
    }
    ADD_FAILURE() << "no line begins with " << v.anfang.toStdString();
    return inhalt;
}

// The association 12/03 with one club, three fanciers and their pigeons in race 1 (Reims,
// 9 May 2026): one of them clocked with nominations and stakes, a stakes row of game 3, one
// whose loft lies west of Greenwich with pigeons of six- and eight-character electronic rings;
// race 2 from a site west of Greenwich.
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
        const qint32 bernd = v.Züchter(1, 9, "Bernd Groß",
                                       Felder{{"KV", 12},
                                              {"RV", 3},
                                              {"Aktiv", 3},
                                              {"Breite", 48012340},
                                              {"Länge", -1123450},
                                              {"MGNummer", 789}});
        v.ZüchterImFlug(1, bernd, 2);
        v.TaubeImFlug(1, bernd,
                      v.Taube(bernd, "D", 26, 1234, 80, {{"Geschlecht", ""}, {"ERing", "ABCDEF"}}));
        v.TaubeImFlug(
            1, bernd,
            v.Taube(bernd, "B", 24, 0, 12345678, {{"Geschlecht", "w"}, {"ERing", "0A1B2C3D"}}),
            {{"Uhrnummer", 1}, {"Ankunft", Um(5, 9, 15, 30, 1)}, {"Klasse5", 9}, {"SerieB5", 99}});
        v.Flug(2, v.Ort("Brest", -4294500, 48235600, {{"Platz", "Bretagne"}, {"VID", 9}}),
               Um(5, 16, 6, 45), {{"Art", 0}, {"Medaille", 0}});
        for (const qint32 züchter : {jörg, anna, bernd})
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

    // The files as the exports write them: W through its windows, S and T beside it, A and R
    // from the menu.
    void Exportieren()
    {
        ASSERT_EQ(FlugdatenExportieren(1, Pfad(Name(Art::W))),
                  QStringList({"frmfleiter", "frmMsg"}))
            << dialoge->texte().join(u'\n').toStdString();
        // Race 2 follows: no question whether race 1 is the last.
        dialoge->antworten.clear();
        AktFlugnummer = 0;
        ExportS(*Datenbank, Pfad(QStringLiteral("S01203.D00")));
        ExportT(*Datenbank, false, Pfad(QStringLiteral("T01203.D00")));
        Wählen(Pfad(Name(Art::A)));
        ExportA(*Datenbank);
        Wählen(Pfad(Name(Art::R)));
        ExportR(*Datenbank);
        for (const Art art : {Art::W, Art::S, Art::T, Art::A, Art::R})
            exporte[static_cast<int>(art)] = Dateiinhalt(Pfad(Name(art)));
        dialoge->meldungen.clear();
        AktFlugnummer = 1;
    }

    static QString Name(Art art)
    {
        switch (art) {
        case Art::W:
            return QStringLiteral("W012031926_0017.D00");
        case Art::S:
            return QStringLiteral("S01203.D00");
        case Art::T:
            return QStringLiteral("T01203.D00");
        case Art::A:
            return QStringLiteral("A01203.D00");
        case Art::R:
            return QStringLiteral("R01203.D00");
        }
        return {};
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
        case Art::A:
            Wählen(datei);
            return ImportA(*Datenbank);
        case Art::R:
            Wählen(datei);
            dialoge->Antworten({vbYes}); // every race goes
            return ImportR(*Datenbank);
        }
        return false;
    }

    // What an import of the bytes leaves in a database without the rows it writes, undone
    // afterwards: its messages, then every row.
    QStringList Eingelesen(Art art, const QByteArray& inhalt, const Importdialekt& dialekt)
    {
        Datenbankstand stand(*Datenbank);
        const QStringList tabellen =
            art == Art::W ? QStringList{"Züchterflugdaten", "Uhren", "Taubenflugdaten", "Geldsätze",
                                        "Flugleiter"}
            : art == Art::S ? QStringList{"Züchter", "Vereine WHERE VNr<>100"}
                            : QStringList();
        for (const QString& tabelle : tabellen)
            Datenbank->Ausführen(QStringLiteral("DELETE FROM ") + tabelle);
        dialoge->meldungen.clear();
        Import(art, inhalt, dialekt);
        const QStringList ergebnis = dialoge->texte() + ZeilenAbbild(*Datenbank);
        stand.Zurücksetzen();
        dialoge->antworten.clear();
        return ergebnis;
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

    QByteArray exporte[5];
};

inline const QList<const Importdialekt*> Dialekte{&Wdialekt(), &Fernabschlagdialekt(),
                                                  &Clubabschlagdialekt()};

// The file with each line (without its end) given to `ändern`.
inline QByteArray Zeilenweise(const QByteArray& inhalt,
                              const std::function<QByteArray(const QByteArray&)>& ändern)
{
    QList<QByteArray> zeilen = inhalt.split('\n');
    for (QByteArray& zeile : zeilen) {
        const bool ende = zeile.endsWith('\r');
        if (ende)
            zeile.chop(1);
        if (!zeile.isEmpty())
            zeile = ändern(zeile);
        if (ende)
            zeile += '\r';
    }
    return zeilen.join('\n');
}
