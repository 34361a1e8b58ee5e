#include "Exportdateien.h"
#include "Uebergabedatei.h"
#include "Vorpruefung.h"
#include "Zeigeraufzeichnung.h"

#include <QRegularExpression>

// Files that the program's own exports wrote, each spoiled in one place as a hand edit, a bad
// copy or another office's program spoils it: refused with the file, the line and what is
// wrong, the database unchanged. The sound files come in.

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

    EXPECT_EQ(dialoge->texte(), QStringList{"1 Vereine und 3 Züchter wurden übernommen."});
    EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
}

TEST_F(VerdorbeneDateien, a_file_that_differs_only_where_no_reader_reads_comes_in_as_its_sound_twin)
{
    const QByteArray w = exporte[static_cast<int>(Art::W)];
    // Weather after the next-race record, the texts in the Windows code page, then in the DOS
    // one, whose "ü" the Windows one leaves undefined.
    const QByteArray wetter = "7M\xfcnster 12 Grad\r\n90Sonne \xfc"
                              "ber M\xfcnster\r\n";
    const QByteArray dosWetter = QByteArray(wetter).replace('\xfc', '\x81');
    struct Zwilling
    {
        const char* name;
        Art art;
        QByteArray gesund;
        QByteArray anders;
        bool nurFremd = false;      // a tolerance of the transfer files' reader alone
        QStringList meldungen = {}; // the per-line messages the import gives besides
    };
    const auto blanks = [&](int bis) {
        return Zeilenweise(w, [bis](const QByteArray& z) { return z.leftJustified(bis); });
    };
    const auto uhrEnde = [&](const QByteArray& ab34) {
        return Zeilenweise(
            w, [&](const QByteArray& z) { return z.startsWith('2') ? z.left(33) + ab34 : z; });
    };
    const auto kopfort = [&](const QByteArray& ort) {
        return Zeilenweise(w, [&](const QByteArray& z) {
            return z.startsWith('0') ? z.left(15) + ort + z.mid(35) : z;
        });
    };
    const QByteArray s = exporte[static_cast<int>(Art::S)];
    const QByteArray t = exporte[static_cast<int>(Art::T)];
    const QByteArray r = exporte[static_cast<int>(Art::R)];
    const auto eingerückt = [](const QByteArray& z) { return "   " + z; };
    const QList<Zwilling> zwillinge{
        {"a blank after every record", Art::W, w,
         Zeilenweise(w, [](const QByteArray& z) { return z + ' '; })},
        {"every record padded with blanks to column 100", Art::W, w, blanks(100)},
        // The race manager's field runs to the line's end: its blanks are read once.
        {"a megabyte of blanks after the next-race record", Art::W, w,
         Zeilenweise(w,
                     [](const QByteArray& z) {
                         return z.startsWith('5') ? z + QByteArray(1024 * 1024, ' ') : z;
                     })},
        {"the clock records' column 34 blank", Art::W, w, uhrEnde(" "), true},
        {"a note after the clock records' column 33", Art::W, w, uhrEnde("0 Uhr 2 nachgestellt"),
         true},
        {"the header's site in the Windows code page", Art::W, w,
         kopfort(QByteArray("M\xfchlhausen").leftJustified(20))},
        {"the header's site in UTF-8", Art::W, w,
         kopfort(QByteArray("M\xc3\xbchlhausen").leftJustified(21))},
        {"the next-race, club, race-schedule and weather records in the DOS code page", Art::W,
         w + wetter,
         Zeilenweise(w,
                     [](const QByteArray& z) {
                         return z.startsWith('5') || z.startsWith('8') || z.startsWith('F')
                                    ? QByteArray(z).replace('e', '\x81')
                                    : z;
                     }) +
             dosWetter},
        {"the digits before every fancier's membership code written as 0", Art::W, w,
         Zeilenweise(w,
                     [](const QByteArray& z) {
                         return z.startsWith('1') && z.size() > 48 ? z.left(45) + "000" + z.mid(48)
                                                                   : z;
                     })},
        {"a version line and comment lines", Art::S, s, "*Version 3.07\r\n" + s + "Ende\r\n"},
        {"every line indented by blanks", Art::S, s, Zeilenweise(s, eingerückt)},
        {"every line indented by blanks", Art::T, t, Zeilenweise(t, eingerückt)},
        {"the association's name beyond its 30 characters in the Windows code page", Art::S, s,
         Zeilenweise(s,
                     [](const QByteArray& z) {
                         return z.startsWith("2 ") ? z.leftJustified(36) + "  Gr\xfc\xdf"
                                                                           "e"
                                                   : z;
                     })},
        {"a race line whose number is blank and one wider than its field",
         Art::R,
         r,
         r + "  " + r.mid(2, 49) + "\r\n" + "100" + r.mid(2, 49) + "\r\n",
         false,
         {"Falsche Satzlänge!", "Falsche Satzlänge!"}},
    };
    for (const Zwilling& zwilling : zwillinge) {
        for (const Importdialekt* dialekt : zwilling.art != Art::W ? Dialekte.mid(0, 1)
                                            : zwilling.nurFremd    ? Dialekte.mid(1)
                                                                   : Dialekte) {
            SCOPED_TRACE(std::string(zwilling.name) + " / " + dialekt->lauftext.toStdString());
            QStringList erwartet = Eingelesen(zwilling.art, zwilling.gesund, *dialekt);
            // After the question whether every race goes.
            for (const QString& meldung : zwilling.meldungen)
                erwartet.insert(1, meldung);

            EXPECT_EQ(Eingelesen(zwilling.art, zwilling.anders, *dialekt), erwartet);
        }
    }
}

TEST_F(VerdorbeneDateien, the_own_w_file_of_a_race_manager_of_another_length_comes_back)
{
    const QStringList flugdaten = Flugdaten();
    for (const char* nummer : {"12-2023", "0012-2023"}) {
        SCOPED_TRACE(nummer);
        Datenbank->Ausführen("UPDATE Flugleiter SET Nummer=?", {QString::fromLatin1(nummer)});
        ASSERT_EQ(FlugdatenExportieren(1, Pfad(Name(Art::W))),
                  QStringList({"frmfleiter", "frmMsg"}));
        const QByteArray inhalt = Dateiinhalt(Pfad(Name(Art::W)));
        for (const Importdialekt* dialekt : Dialekte) {
            SCOPED_TRACE(dialekt->lauftext.toStdString());
            for (const char* tabelle :
                 {"Züchterflugdaten", "Uhren", "Taubenflugdaten", "Geldsätze", "Flugleiter"})
                Datenbank->Ausführen(QStringLiteral("DELETE FROM ") + QString::fromUtf8(tabelle));
            dialoge->meldungen.clear();
            dialoge->antworten.clear();

            EXPECT_TRUE(Import(Art::W, inhalt, *dialekt));

            EXPECT_EQ(Flugdaten(), flugdaten);
            // Only the W file's reader reads the next-race record.
            EXPECT_EQ(Zeilen(*Datenbank, "SELECT Nummer FROM Flugleiter"),
                      dialekt->folgeflugsatz ? QStringList{nummer} : QStringList());
        }
        Datenbank->Ausführen("INSERT INTO Flugleiter (Nummer) VALUES (?)",
                             {QString::fromLatin1(nummer)});
    }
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
        // The first half is a pigeon without stakes, the second a header where none may stand.
        {"a pigeon record split in two", Art::W, "301007NL", 43, '\n',
         "hat in Zeile 7, Spalte 1, keine Satzart: '0'."},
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

// A transfer that lost every line break leaves the sites of an A file on one line of a megabyte;
// an edit may leave a megabyte of blanks after a wrong sex in the W file. Each is refused by its
// line, in every reader of the file, and nothing changes; the pointer is busy while the check
// runs.
TEST_F(VerdorbeneDateien, a_line_of_a_megabyte_is_refused_by_its_line_and_changes_nothing)
{
    constexpr qsizetype Megabyte = 1024 * 1024;
    const QByteArray reims = exporte[static_cast<int>(Art::A)].left(63);
    ASSERT_TRUE(reims.startsWith("Reims") && reims.endsWith("0017"));
    QByteArray verbunden;
    while (verbunden.size() < Megabyte)
        verbunden += reims;
    // Line 10: Anna's pigeon.
    const QByteArray w = Zeilenweise(exporte[static_cast<int>(Art::W)], [&](const QByteArray& z) {
        return z.startsWith("301008") ? z.left(18) + 'Q' + z.mid(19) + QByteArray(Megabyte, ' ')
                                      : z;
    });
    const QStringList vorher = ZeilenAbbild(*Datenbank);
    struct Fall
    {
        Art art;
        QByteArray inhalt;
        const Importdialekt* dialekt;
        QString grund;
    };
    QList<Fall> fälle{
        {Art::A, verbunden + "\r\n", &Wdialekt(),
         "hat in Zeile 1 zwei Sätze in einer Zeile: der zweite beginnt in Spalte 64."}};
    for (const Importdialekt* dialekt : Dialekte)
        fälle.append({Art::W, w, dialekt, "hat in Zeile 10, Spalte 19, kein Geschlecht: 'Q'."});
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(Name(fall.art).toStdString() + " " + fall.dialekt->lauftext.toStdString());
        dialoge->meldungen.clear();
        Zeigeraufzeichnung zeiger;

        EXPECT_FALSE(Import(fall.art, fall.inhalt, *fall.dialekt));

        EXPECT_EQ(dialoge->texte(), QStringList{"Die Datei " + Name(fall.art) + " " + fall.grund +
                                                "\nDie Datenbank bleibt unverändert."});
        EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
        // Busy while the file is read and checked, normal again for the refusal.
        EXPECT_EQ(zeiger.Verlauf(), QList<int>({11, 0}));
    }
}

TEST_F(VerdorbeneDateien, a_fancier_west_of_greenwich_comes_back_from_the_s_and_the_w_file)
{
    const QString bernd = QStringLiteral(
        "SELECT Name, Breite, Länge, MGNummer, Aktiv FROM Züchter WHERE ZNr=9 AND VNr=1");
    const auto entfernen = [] {
        Datenbank->Ausführen("DELETE FROM Züchter WHERE ZNr=9 AND VNr=1");
    };
    entfernen();

    // A new fancier takes his number and coordinates, his status from the file S alone.
    EXPECT_TRUE(Import(Art::S, exporte[static_cast<int>(Art::S)]));
    EXPECT_EQ(Zeilen(*Datenbank, bernd), QStringList{"Bernd Groß|48012340|-1123450|789|3"});
    entfernen();
    EXPECT_TRUE(Import(Art::W, exporte[static_cast<int>(Art::W)]));
    EXPECT_EQ(Zeilen(*Datenbank, bernd), QStringList{"Bernd Groß|48012340|-1123450|789|0"});
}

namespace {

// What the readers read of the lines that the writers write, and what may stand there, as
// patterns of the line as its reader takes it: an oracle apart from the check's descriptions. N
// a number's column (digits, and blanks, which the readers skip), T a text's column, H a
// hexadecimal digit, "." a column that no reader reads. Blanks after a record are free, and so
// is after a whole record whatever a blank or a tab sets apart from it (Nach).
const QString N = QStringLiteral("[\\d ]");
const QString T = QStringLiteral("[^\\t]");
const QString H = QStringLiteral("[\\dA-Fa-f]");

QString Mal(const QString& zeichen, int n)
{
    return QStringLiteral("%1{%2}").arg(zeichen).arg(n);
}

// After a whole record: nothing, or a blank or a tab and anything after it.
QString Nach()
{
    return QStringLiteral("(?:[ \\t].*)?");
}

// A coordinate of eight digits, the eighth not read, or eight blanks (read as 0).
QString Koordinate(bool vorzeichen = false)
{
    return "(?:" + QString(vorzeichen ? "-?" : "") + Mal(N, 7) + "\\d| {8})";
}

// The fields one after another; the record may end after any of them from the `ab`-th on
// (counted from 1).
QString Kette(const QStringList& felder, int ab)
{
    QString muster;
    for (qsizetype i = felder.size() - 1; i >= 0; --i)
        muster = felder[i] +
                 (muster.isEmpty() ? QString() : (i + 1 >= ab ? "(?:" + muster + ")?" : muster));
    return muster;
}

QRegularExpression Ganz(const QStringList& formen)
{
    return QRegularExpression("^(?:" + formen.join('|') + ")$",
                              QRegularExpression::DotMatchesEverythingOption);
}

// The records "0" to "5" of a W file as its reader (or, `fremd`, the transfer files' reader)
// reads them. The transfer files' reader takes besides a clock record of its key alone, a
// letter as its clock or first in its times and any character in its column 34; it reads no
// header, nothing of a fancier record from column 45 on, and no next-race record. The eighth
// digit of a fancier's coordinates is not read, but written as a digit; the digits behind the
// header's release and before the fancier's membership code are not read either. The short
// fancier record, ending after his loft, may be followed by a note as the full one. The race
// manager's number in its usual form ends before a blank.
QRegularExpression Wsätze(bool fremd)
{
    const QString zeiten = [] {
        QStringList formen{Mal(N, 10)};
        for (int k = 0; k < 10; ++k)
            formen << Mal(" ", k) + "[A-Za-z]" + Mal(N, 9 - k);
        return "(?:" + formen.join('|') + ")";
    }();
    QStringList taube{"3", Mal(N, 5),  "[A-Za-z0 ]{2}",     Mal(N, 10), "[ wmWM]",
                      N,   Mal(T, 10), "[A-Za-z\\d .-]{8}", Mal(N, 2),  Mal(N, 2)};
    for (int spiel = 0; spiel < 5; ++spiel)
        taube << N << N << N << N << Mal(N, 2) << Mal(N, 2);
    taube << "(?:" + Mal(H, 6) + "|" + Mal(H, 8) + "|(?:" + Mal(H, 10) + "|" + Mal(H, 8) + " {2}|" +
                 Mal(H, 6) + " {4}| {10})" + Nach() + ")";
    QStringList geld{"4", Mal(N, 5), N};
    for (int i = 0; i < 19; ++i)
        geld << Mal(N, 3);
    geld << Mal(N, 3) + Nach();
    const QString uhr =
        fremd ? "(?:" +
                    Kette({"2", Mal(N, 5), "[\\dA-Za-z ]", zeiten, Mal(N, 4), Mal(N, 6), Mal(N, 6)},
                          2) +
                    " *|2" + Mal(N, 5) + "[\\dA-Za-z ]" + zeiten + Mal(N, 16) + "." + Nach() + ")"
              : Kette({"2", Mal(N, 5), N, Mal(N, 10), Mal(N, 4), Mal(N, 6), Mal(N, 6),
                       "[01]" + Nach()},
                      3) +
                    " *";
    const QString flugleiter =
        "(?:\\d{3}-\\d{4}" + Nach() + "|(?!\\d{3}-\\d{4})[^\\t]*[^\\t ][^\\t]*)";
    return Ganz(
        {fremd ? "0.*" : "0" + Mal(N, 10) + "(?:\\d{4}.*)? *",
         // A number there that no reader reads may be written wider, up to ten digits.
         Kette({"1", Mal(N, 5), Mal(N, 3), Mal(T, 20), Koordinate(), Koordinate(true), "\\d", "..",
                (fremd ? "(?:.{6}|[\\d ]{7,10})" : Mal(N, 6)) + Nach()},
               2) +
             " *",
         "1" + Mal(N, 5) + Mal(N, 3) + Mal(T, 20) + Koordinate() + Koordinate(true) + Nach(), uhr,
         Kette(taube, 5) + " *", Kette(geld, 3) + " *",
         fremd ? "5.*" : "5" + Mal(N, 6) + ".{22}\\d{8}-?\\d{8}" + flugleiter});
}

// A line of a W file in its place: the header only in the header's place (after a version
// line), a record "1" to "5" as its reader reads it, nothing read after the next-race record
// up to the next fancier record; a line of any other first character free, a "0" elsewhere a
// record that lost its type, but a sound header as the first line that the record loop reads
// when another line took the header's place (`vorn`): out of order there, its first character
// alone read.
bool WZeileGelesen(const QByteArray& zeile, qsizetype i, qsizetype kopfstelle, bool übergangen,
                   bool vorn, const Importdialekt& dialekt)
{
    static const QRegularExpression eigene = Wsätze(false), fremde = Wsätze(true),
                                    kopf = Ganz({"0" + Mal(N, 10) + "(?:\\d{4}.*)? *"});
    const char art = zeile.isEmpty() ? ' ' : zeile.at(0);
    // The W file's reader passes over whatever stands in the header's place but a header, the
    // transfer files' reader a header there.
    if (übergangen || (i == kopfstelle && (art == '0') != dialekt.kopfPrüfen))
        return true;
    if (art == '0' && i != kopfstelle)
        return vorn && kopf.match(QString::fromLatin1(zeile)).hasMatch();
    if (art != '0' && (art < '1' || art > '5'))
        return true;
    return (dialekt.uhrDreiErsatz ? fremde : eigene).match(QString::fromLatin1(zeile)).hasMatch();
}

// True for the first line that the W file's record loop reads when the line in the header's
// place is no header: the W file's reader passes that place over, the transfer files' reader
// reads on from it past star and blank lines.
bool WVorn(const QList<QByteArray>& zeilen, qsizetype i, qsizetype kopfstelle,
           const Importdialekt& dialekt)
{
    if (zeilen[kopfstelle].startsWith('0'))
        return false;
    if (dialekt.kopfPrüfen)
        return i == kopfstelle + 1;
    for (qsizetype k = kopfstelle; k < i; ++k)
        if (!zeilen[k].startsWith('*') && !Getrimmt(zeilen[k]).isEmpty())
            return false;
    return i >= kopfstelle;
}

// A site line of the file A: 63 or 59 characters; a line of any other length the reader passes
// over with its message.
bool OrtGelesen(const QString& zeile)
{
    QStringList länge{Mal(N, 9)};
    for (int k = 0; k < 9; ++k)
        länge << Mal(" ", k) + "-" + Mal(N, 8 - k);
    static const QRegularExpression a =
        Ganz({Mal(T, 40) + " (?:" + länge.join('|') + ") " + Mal(N, 8) + "(?:" + Mal(N, 4) + ")?"});
    if (zeile.size() != 59 && zeile.size() != 63)
        return true;
    return a.match(zeile).hasMatch();
}

// A race line of the file R: 51 characters, 52 with a western longitude's sign in column 36; a
// line of any other length the reader passes over with its message.
bool FlugGelesen(const QString& zeile)
{
    static const QRegularExpression r =
        Ganz({"[\\d ]{2}" + Mal(T, 20) + "\\d{10}[\\d ]{3}-?" + Mal(N, 16)});
    const bool west = zeile.size() > 35 && zeile.at(35) == u'-';
    const int ende = west ? 52 : 51;
    if (zeile.size() != ende)
        return true;
    return r.match(zeile).hasMatch();
}

// A file of that kind (and dialect) that the check before the import must take: every line a
// form its reader reads as a writer writes it.
bool Angenommen(Art art, const Importdialekt& dialekt, const QList<QByteArray>& zeilen)
{
    // A club line ends in its name, or after its number, where its reader trims the blanks of
    // a missing name and federation number away; a fancier line in his name or after his
    // latitude, where his coordinates, status and membership number are missing; the regional
    // record after its type, its number blank. A line of any other first character, a digit
    // too, is passed over.
    static const QRegularExpression s = Ganz(
        {"1(?:" + Mal(N, 3) + Nach() + ")?",
         "2 " + Mal(N, 2) + "(?:  " + T + "{1,30}|  " + T + "{30}.+)?",
         "3" + Mal(N, 2) + "(?:   " + T + "{1,30}|   " + Mal(T, 30) + Mal(N, 5) + Nach() + ")?",
         "4" + Mal(N, 5) + "(?:" + T + "{1,20}|" + Mal(T, 20) + Koordinate() +
             "(?:" + Koordinate(true) + "(?: {10}" + N + "(?:" + Mal(N, 6) + Nach() + ")?)?)?)?",
         "[^1-4].*"});
    static const QRegularExpression t = [] {
        // The electronic ring: 6, 8 or 10 hexadecimal digits with blanks around them in its ten
        // columns, or blanks alone.
        QStringList ring{" {10}"};
        for (const int n : {6, 8, 10})
            for (int k = 0; k <= 10 - n; ++k)
                ring << Mal(" ", k) + Mal(H, n) + Mal(" ", 10 - n - k);
        const QString nummer = "0" + Mal(N, 5) + "[A-Za-z0 ]{2}" + Mal(N, 10);
        return Ganz({nummer + "(?:[ wmWM](?: {0,4}" + Mal(H, 6) + "| {0,2}" + Mal(H, 8) + "|" +
                         Mal(H, 10) + ")?)?",
                     nummer + "[ wmWM](?:" + ring.join('|') + ")[ \\t].*", "[^0].*"});
    }();
    // The header's place, and from the next-race record up to the next fancier record nothing
    // is read.
    const qsizetype kopfstelle = zeilen.value(0).startsWith('*') && zeilen.size() > 1 ? 1 : 0;
    bool frei = false;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        const QByteArray& zeile = zeilen[i];
        const QString getrimmt = QString::fromLatin1(Getrimmt(zeile));
        if (getrimmt.isEmpty())
            continue;
        bool gut = true;
        switch (art) {
        case Art::W:
            // The transfer files' reader takes a line in the header's place that is no header for
            // one out of order, and skips to the next fancier record.
            frei = (frei && !zeile.startsWith('1')) || zeile.startsWith('5') ||
                   (!dialekt.kopfPrüfen && i == kopfstelle &&
                    !QByteArrayView("01*").contains(zeile.at(0)));
            gut = WZeileGelesen(zeile, i, kopfstelle, frei && !zeile.startsWith('5'),
                                WVorn(zeilen, i, kopfstelle, dialekt), dialekt);
            break;
        case Art::S:
            gut = s.match(getrimmt).hasMatch();
            break;
        case Art::T:
            gut = t.match(getrimmt).hasMatch();
            break;
        case Art::A:
            gut = OrtGelesen(getrimmt);
            break;
        case Art::R:
            gut = FlugGelesen(getrimmt);
            break;
        }
        if (!gut)
            return false;
    }
    return true;
}

// The line with one character spoiled.
struct Verstümmelung
{
    QString name;
    QByteArray zeile;
};

QList<Verstümmelung> Verstümmelungen(const QByteArray& zeile)
{
    QList<Verstümmelung> liste;
    for (qsizetype i = 0; i <= zeile.size(); ++i) {
        for (const char c : {'0', ' ', 'x', '-'})
            liste.append({QStringLiteral("gained '%1' at %2").arg(QChar(c)).arg(i + 1),
                          QByteArray(zeile).insert(i, c)});
        if (i == zeile.size())
            break;
        liste.append({QStringLiteral("lost at %1").arg(i + 1), QByteArray(zeile).remove(i, 1)});
        liste.append(
            {QStringLiteral("doubled at %1").arg(i + 1), QByteArray(zeile).insert(i, zeile.at(i))});
        QByteArray tab = zeile;
        tab[i] = '\t';
        liste.append({QStringLiteral("tab at %1").arg(i + 1), tab});
    }
    return liste;
}

} // namespace

TEST_F(VerdorbeneDateien,
       one_character_lost_gained_doubled_or_turned_into_a_tab_is_refused_where_a_reader_reads_it)
{
    // The W file with the weather and message records after "OK" in the message window, its
    // last line without line end.
    const QByteArray w = exporte[static_cast<int>(Art::W)] +
                         Übergabedatei::Mitteilungssätze(QStringLiteral("sonnig, 18 Grad"),
                                                         QStringLiteral("bewölkt"),
                                                         QStringLiteral("Mo 25.05. 12 Uhr"),
                                                         QStringLiteral("Gruß an alle\nBis bald"));
    struct Datei
    {
        Art art;
        const Importdialekt* dialekt;
        Dateiart dateiart;
        QByteArray inhalt;
    };
    QList<Datei> dateien;
    for (const Importdialekt* dialekt : Dialekte)
        dateien.append({Art::W, dialekt, Flugdatendatei(*dialekt), w});
    dateien.append({Art::S, &Wdialekt(), Stammdatendatei(), exporte[static_cast<int>(Art::S)]});
    dateien.append({Art::T, &Wdialekt(), Taubendatei(), exporte[static_cast<int>(Art::T)]});
    dateien.append({Art::A, &Wdialekt(), Auflaßortdatei(), exporte[static_cast<int>(Art::A)]});
    dateien.append({Art::R, &Wdialekt(), Reiseplandatei(), exporte[static_cast<int>(Art::R)]});
    QStringList abweichungen;
    int geprüft = 0;
    for (const Datei& datei : dateien) {
        const Dateizeilen gesund = ZeilenTeilen(datei.inhalt);
        ASSERT_EQ(Vorprüfung(datei.inhalt, Importzeilen(datei.inhalt), datei.dateiart),
                  std::nullopt)
            << Name(datei.art).toStdString();
        for (qsizetype k = 0; k < gesund.zeilen.size(); ++k) {
            for (const Verstümmelung& v : Verstümmelungen(gesund.zeilen[k])) {
                QList<QByteArray> zeilen = gesund.zeilen;
                zeilen[k] = v.zeile;
                QByteArray inhalt = zeilen.join("\r\n");
                if (!gesund.letzteOffen)
                    inhalt += "\r\n";
                const auto grund = Vorprüfung(inhalt, Importzeilen(inhalt), datei.dateiart);
                const bool angenommen = Angenommen(datei.art, *datei.dialekt, zeilen);
                ++geprüft;
                if (grund.has_value() == angenommen)
                    abweichungen << QStringLiteral("%1 %2, line %3, %4: %5 '%6'")
                                        .arg(Name(datei.art), datei.dialekt->lauftext.trimmed(),
                                             QString::number(k + 1), v.name,
                                             grund.value_or(QStringLiteral("taken")),
                                             QString::fromLatin1(v.zeile));
            }
        }
    }
    EXPECT_GT(geprüft, 10000);
    EXPECT_TRUE(abweichungen.isEmpty()) << abweichungen.size() << " of " << geprüft << ":\n"
                                        << abweichungen.mid(0, 40).join('\n').toStdString();
}
