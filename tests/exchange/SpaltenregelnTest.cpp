#include "Austauschdatei.h"
#include "Exportdateien.h"

// The rules by which the readers take the columns of every kind of file, tried on the program's
// own exports: numbers padded with blanks instead of zeros, a tab after a record's last column,
// a character lost in a text field before a coordinate or a number.

namespace {

// The field's leading zeros (after any blanks) as blanks, its last digit kept.
QByteArray Gepolstert(QByteArray zeile, const QList<Feld>& felder)
{
    for (const Feld& feld : felder) {
        int i = feld.von - 1;
        while (i < feld.bis - 1 && i < zeile.size() && zeile[i] == ' ')
            ++i;
        for (; i < feld.bis - 1 && i < zeile.size() && zeile[i] == '0'; ++i)
            zeile[i] = ' ';
    }
    return zeile;
}

// The numbers of the line whose zeros a writer may write as blanks.
QByteArray ZahlenGepolstert(Art art, const QByteArray& zeile)
{
    QList<Feld> felder;
    switch (art) {
    case Art::W:
        if (zeile.startsWith('1'))
            felder = {{2, 3}, {4, 6}, {7, 9}, {38, 45}, {49, 54}};
        if (zeile.startsWith('3')) {
            felder = {{2, 3}, {4, 6}, {15, 18}, {39, 40}, {41, 42}};
            for (int spiel = 0; spiel < 5; ++spiel)
                felder << Feld{47 + 8 * spiel, 48 + 8 * spiel}
                       << Feld{49 + 8 * spiel, 50 + 8 * spiel};
        }
        if (zeile.startsWith('4')) {
            felder = {{2, 3}, {4, 6}};
            for (int i = 0; i < 20; ++i)
                felder << Feld{8 + 3 * i, 10 + 3 * i};
        }
        break;
    case Art::S:
        if (zeile.startsWith("1"))
            felder = {{2, 4}};
        if (zeile.startsWith("2 "))
            felder = {{3, 4}};
        if (zeile.startsWith("3"))
            felder = {{2, 3}, {37, 41}};
        if (zeile.startsWith("4"))
            felder = {{2, 3}, {4, 6}, {35, 42}, {54, 59}};
        break;
    case Art::T:
        felder = {{2, 3}, {4, 6}, {11, 14}, {15, 18}};
        break;
    case Art::A:
        felder = {{42, 50}, {52, 59}, {60, 63}};
        break;
    case Art::R:
        // Behind a western longitude's sign the latitude stands one column further right.
        felder = zeile.size() > 35 && zeile.at(35) == '-' ? QList<Feld>{{45, 52}}
                                                          : QList<Feld>{{36, 43}, {44, 51}};
        break;
    }
    return Gepolstert(zeile, felder);
}

// A tab after the record's last column, which the record reaches with blanks where its writer
// ended it earlier: the W file's records "1" to "4" and the next-race record after its race
// manager, and every record of S and T, the association's name of S after its 30 columns.
QByteArray MitTabulator(Art art, const QByteArray& zeile)
{
    switch (art) {
    case Art::W: {
        static const QHash<char, int> längen{{'1', 54}, {'2', 34}, {'3', 92}, {'4', 67}};
        const int länge = längen.value(zeile.at(0));
        if (zeile.startsWith('5'))
            return zeile + "\tNotiz";
        return länge == 0 ? zeile : zeile.leftJustified(länge) + '\t';
    }
    case Art::S:
        return (zeile.startsWith("2 ") ? zeile.leftJustified(36) : zeile) + '\t';
    default:
        return zeile + '\t';
    }
}

} // namespace

TEST_F(VerdorbeneDateien,
       numbers_padded_with_blanks_and_a_tab_after_the_last_column_are_read_as_their_readers_say)
{
    for (const Art art : {Art::W, Art::S, Art::T, Art::A, Art::R}) {
        const QByteArray& gesund = exporte[static_cast<int>(art)];
        for (const Importdialekt* dialekt : art == Art::W ? Dialekte : Dialekte.mid(0, 1)) {
            const QStringList erwartet = Eingelesen(art, gesund, *dialekt);
            SCOPED_TRACE(Name(art).toStdString() + " / " + dialekt->lauftext.toStdString());
            const QByteArray gepolstert = Zeilenweise(
                gesund, [art](const QByteArray& z) { return ZahlenGepolstert(art, z); });
            ASSERT_NE(gepolstert, gesund);

            EXPECT_EQ(Eingelesen(art, gepolstert, *dialekt), erwartet);
            if (art == Art::A || art == Art::R) {
                // Their readers pass a line of another length over with their message, a tab
                // after the record too: the file comes in without it.
                const qsizetype zweite = gesund.indexOf('\n') + 1;
                QStringList ohne = Eingelesen(art, gesund.mid(zweite), *dialekt);
                // After the question whether every race goes.
                ohne.insert(art == Art::R ? 1 : 0, QStringLiteral("Falsche Satzlänge!"));
                EXPECT_EQ(Eingelesen(art, gesund.left(zweite - 2) + "\t\r\n" + gesund.mid(zweite),
                                     *dialekt),
                          ohne);
                continue;
            }
            EXPECT_EQ(
                Eingelesen(art,
                           Zeilenweise(gesund,
                                       [art](const QByteArray& z) { return MitTabulator(art, z); }),
                           *dialekt),
                erwartet);
        }
    }
}

TEST_F(VerdorbeneDateien, a_character_lost_in_a_text_field_before_a_number_shows_where_it_is_read)
{
    // The first line that begins so loses the character in that column. A shift that the
    // readers would read is refused where it shows; the A and R readers pass a line of another
    // length over with their message; what no reader reads stays free.
    struct Fall
    {
        const char* name;
        Art art;
        QByteArray anfang;
        int spalte;
        QString grund; // the refusal; none: the file comes in without the line, or whole
        QStringList meldungen = {};
        int stelle = 0; // where the reader's messages stand among the sound file's
        // A record that only the W file's reader reads: the transfer files come in whole.
        bool nurW = false;
    };
    const QString satzlänge = QStringLiteral("Falsche Satzlänge!");
    const QList<Fall> fälle{
        {"the W file's fancier name", Art::W, "101007", 12,
         "hat in Zeile 3 die falsche Satzlänge: 53 statt 48 oder 54 Zeichen."},
        {"the W file's ring marker", Art::W, "301007NL", 8,
         "hat in Zeile 6 die falsche Satzlänge: 81 statt 80 oder 82 Zeichen."},
        // Its race manager would be read shifted; its coordinates show it.
        {"the next-race record's site west of Greenwich",
         Art::W,
         "5",
         10,
         "hat in Zeile 15, Spalte 30 bis 37, keine Zahl: '8235600-'.",
         {},
         0,
         true},
        {"the header's site, which no reader reads", Art::W, "0", 20, {}},
        {"the club name of S", Art::S, "301", 10,
         "hat in Zeile 3 die falsche Satzlänge: 40 statt 41 Zeichen."},
        {"the name of a fancier east of Greenwich", Art::S, "401007", 10,
         "hat in Zeile 4 die falsche Satzlänge: 58 statt 53 oder 59 Zeichen."},
        {"the name of a fancier west of Greenwich", Art::S, "401009", 10,
         "hat in Zeile 6, Spalte 34, keine Ziffer: '-'."},
        {"the ring marker of T", Art::T, "001007NL", 8,
         "hat in Zeile 2, Spalte 7 bis 8, keine Ringkennung: 'N2'."},
        {"a site's name", Art::A, "Reims", 3, {}, {satzlänge}},
        {"a site's place", Art::A, "Reims", 25, {}, {satzlänge}},
        {"a race's site", Art::R, "1 Reims", 5, {}, {satzlänge}, 1},
    };
    const QStringList vorher = ZeilenAbbild(*Datenbank);
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const QByteArray& gesund = exporte[static_cast<int>(fall.art)];
        const QByteArray verdorben =
            Verdorben(gesund, {fall.name, fall.art, fall.anfang, fall.spalte, 0, {}});
        ASSERT_NE(verdorben, gesund);
        for (const Importdialekt* dialekt : fall.art == Art::W ? Dialekte : Dialekte.mid(0, 1)) {
            SCOPED_TRACE(dialekt->lauftext.toStdString());
            if (!fall.grund.isEmpty() && (!fall.nurW || dialekt == &Wdialekt())) {
                dialoge->meldungen.clear();
                EXPECT_FALSE(Import(fall.art, verdorben, *dialekt));
                EXPECT_EQ(dialoge->texte(),
                          QStringList{"Die Datei " + Name(fall.art) + " " + fall.grund +
                                      "\nDie Datenbank bleibt unverändert."});
                EXPECT_EQ(ZeilenAbbild(*Datenbank), vorher);
                continue;
            }
            // The sound file without the line the reader passes over.
            QByteArray ohne = gesund;
            if (!fall.meldungen.isEmpty()) {
                const qsizetype anfang = ohne.indexOf("\n" + fall.anfang) + 1;
                ohne.remove(anfang, ohne.indexOf('\n', anfang) + 1 - anfang);
            }
            QStringList erwartet = Eingelesen(fall.art, ohne, *dialekt);
            for (const QString& meldung : fall.meldungen)
                erwartet.insert(fall.stelle, meldung);

            EXPECT_EQ(Eingelesen(fall.art, verdorben, *dialekt), erwartet);
        }
    }
}
