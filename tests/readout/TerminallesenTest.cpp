/*
 * Checks how a terminal's read-out block becomes a row of TaurisDaten. Block builds the bytes,
 * Lesen hands them to TaurisTerminal_auslesen, and the tests look at the message shown, the rows
 * staged and the time of the last read-out. The clock is set to the morning of 1 January 2025,
 * because a block carries day and month but no year. A block that is misshapen, already staged, of
 * an unknown fancier or stopped by the database adds no row.
 */
#include "Terminallesen.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"
#include "Datenbankhilfen.h"
#include "Globale.h"
#include "Hakendienst.h"
#include "Leseaufzeichnung.h"
#include "Lesestand.h"
#include "Testverband.h"
#include "Zeitdienst.h"

#include <QGuiApplication>
#include <functional>

namespace {

struct Satz
{
    quint8 flug;
    quint8 ankunft; // the arrival byte: not 0 when clocked
};

// A read-out block: header, records of 39 bytes (31 for older terminals), the final byte.
QByteArray Block(quint16 kv, quint8 rv, quint8 verein, quint8 znr, const QList<Satz>& sätze,
                 bool älter = false, int anzahl = -1)
{
    // A count given by the caller lets the header contradict the records, as with 4 announced and
    // 3 sent.
    const int n = anzahl < 0 ? int(sätze.size()) : anzahl;
    QByteArray block;
    // High byte first: KV 300 goes out as 1 and 44, so both bytes are needed to find the fancier.
    block.append('\x3e').append(char(kv >> 8)).append(char(kv & 0xff));
    block.append(char(rv)).append(char(verein)).append(char(znr));
    block.append(char(n >> 8)).append(char(n & 0xff));
    // Clock set 31 December 18:04:05 (the day byte with other bits), check 1 January.
    block.append(char(0xE0 | 31)).append(char(12)).append(char(18)).append(char(4)).append(char(5));
    block.append(char(1)).append(char(1)).append(char(9)).append(char(0)).append(char(7));
    block.append(2, '\0');
    block.append(char(9)).append(char(10)).append(char(11));
    const int länge = älter ? 31 : 39;
    // Long records have eight more bytes ahead of the race, which lies at 15 instead of 7, with
    // the arrival at 16 instead of 8. The filler below is 1, not 0, so a read at the wrong place
    // would find race 1 and a clocked pigeon.
    const int versatz = älter ? 0 : 8;
    for (const Satz& satz : sätze) {
        QByteArray s(länge, '\x01');
        s[7 + versatz] = char(satz.flug);
        s[8 + versatz] = char(satz.ankunft);
        block += s;
    }
    // With 23 bytes of header and this final one, n long records make 24 + 39 * n: three give 141.
    return block.append('\x0d');
}

class Terminallesen_ : public StammdatenTestumgebung
{
protected:
    void SetUp() override
    {
        StammdatenTestumgebung::SetUp();
        ProgrammIni.File(Datei(QStringLiteral("Brevolux.ini")));
        Zeitdienst::JetztSetzen(QDateTime(QDate(2025, 1, 1), QTime(10, 11, 12)));
        Testverband verband(*Datenbank);
        verband.Verein(5, QStringLiteral("Eigener"));
        verband.Verein(100, QStringLiteral("Fremde"));
        eigener = verband.Züchter(5, 7, QStringLiteral("Adler"), {{"KV", 300}, {"RV", 4}});
        // His blocks carry club 45, the FremdVerein, and not the 100 under which he is stored.
        fremder = verband.Züchter(100, 8, QStringLiteral("Bussard"),
                                  {{"KV", 12}, {"RV", 3}, {"FremdVerein", 45}});
    }
    void Lesen(const QByteArray& block, bool älter = false)
    {
        // The fancier read becomes the current one, as the session makes him.
        if (const auto gelesen =
                Terminallesen::TaurisTerminal_auslesen(*Datenbank, block, älter, anzeige))
            AktZüchterID = *gelesen;
    }
    // The underscore matters: a member named Zeilen would hide the free function called here.
    QStringList Zeilen_()
    {
        return Zeilen(*Datenbank, QStringLiteral("SELECT ZüchterID,UhrNr,Gestellt,Kontrolle,"
                                                 "Kontrollschlag,FlugIDs,Gesetzt,Konstatiert,"
                                                 "Version,length(Taubenflugdaten),"
                                                 "typeof(Taubenflugdaten) FROM TaurisDaten "
                                                 "ORDER BY rowid"));
    }

    Leseaufzeichnung anzeige;
    qint32 eigener = 0;
    qint32 fremder = 0;
};

} // namespace

TEST_F(Terminallesen_, refuses_blocks_of_the_wrong_shape_and_count_without_staging)
{
    const QByteArray gut = Block(300, 4, 5, 7, {{3, 0}, {3, 0x80}, {250, 2}});
    struct Fall
    {
        const char* name;
        QByteArray block;
        bool älter;
        QString meldung;
    };
    const QString fehlerhaft = QStringLiteral("Flugdaten wurden nicht ordnungsgemäß ausgelesen!");
    // Two bytes or a bare header get no message at all, while a complete block with a count of 0
    // gets its own. Read as short records, the 141 bytes of gut do not fit the 24 + 31 * 3 = 117
    // expected.
    const Fall fälle[] = {
        {"no record", Block(300, 4, 5, 7, {}), false,
         QStringLiteral("Das Terminal enthält keine Flugdaten!")},
        {"??", "??", false, {}},
        {"23 bytes", gut.left(23), false, {}},
        {"a short block", gut.left(60), false, fehlerhaft},
        {"a count too high", Block(300, 4, 5, 7, {{3, 0}, {3, 0}, {250, 2}}, false, 4), false,
         fehlerhaft},
        {"one byte more", gut + 'x', false, fehlerhaft},
        {"long records read as short ones", gut, true, fehlerhaft},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        dialoge->meldungen.clear();
        Lesen(fall.block, fall.älter);
        EXPECT_EQ(dialoge->letzterText(), fall.meldung);
    }
    EXPECT_EQ(Anzahl(*Datenbank, "TaurisDaten"), 0);
    // A refused block must not pass for a read-out.
    EXPECT_EQ(Lesestand::LetztesAuslesen(), QString());
}

TEST_F(Terminallesen_, stages_a_block_with_its_fancier_clock_number_flights_and_counts)
{
    Lesen(Block(300, 4, 5, 7, {{3, 0}, {3, 0x80}, {250, 2}}));
    Lesen(Block(12, 3, 45, 8, {{7, 1}}, true), true);
    // A second terminal of the same fancier is his second clock.
    Lesen(Block(300, 4, 5, 7, {{12, 0}}));
    const QString e = QString::number(eigener);
    // Set on 31 December, read on 1 January: the year of the setting is the old one.
    EXPECT_EQ(Zeilen_(), (QStringList{e + "|1|31.12.24 18:04:05|01.01.25 09:00:07|09:10:11|003 250 "
                                          "|3|2|8.1*|117|blob",
                                      QString::number(fremder) +
                                          "|1|31.12.24 18:04:05|01.01.25 09:00:07|09:10:11|007 "
                                          "|1|1|Old|31|blob",
                                      e + "|2|31.12.24 18:04:05|01.01.25 09:00:07|09:10:11|012 "
                                          "|1|0|8.1*|39|blob"}));
    EXPECT_EQ(dialoge->texte().first(),
              QStringLiteral("Terminal von 05 007 Adler wurde erfolgreich ausgelesen."));
    EXPECT_EQ(AktZüchterID, eigener);
    EXPECT_EQ(anzeige.zählungen, 3);
    EXPECT_EQ(Lesestand::LetztesAuslesen(), QStringLiteral("01.01.2025 10:11:12"));
}

TEST_F(Terminallesen_, the_same_block_twice_is_refused_by_its_bytes)
{
    const QByteArray block = Block(300, 4, 5, 7, {{3, 0}, {3, 0x80}});
    Lesen(block);
    Lesen(block);
    EXPECT_EQ(dialoge->letzterText(),
              QStringLiteral("Flugdaten des Terminals wurden bereits ausgelesen!"));
    // A block that differs only in the letter case of a byte is another block.
    QByteArray anders = block;
    // Byte 23 is the first of record one, 23 + 39 the first of record two. groß differs from
    // anders in the former alone, which a comparison that ignores case would miss.
    anders[23] = 'a';
    anders[23 + 39] = 'a';
    Lesen(anders);
    QByteArray groß = anders;
    groß[23] = 'A';
    Lesen(groß);
    // block once, anders and groß; the repeated read added no row.
    EXPECT_EQ(Anzahl(*Datenbank, "TaurisDaten"), 3);
    EXPECT_FALSE(anzeige.balken);
}

TEST_F(Terminallesen_, an_unknown_fancier_is_named_with_his_numbers_and_nothing_is_staged)
{
    // No fancier stored by SetUp has these numbers. The message pads them to 4, 2, 2 and 3 digits.
    Lesen(Block(1234, 4, 6, 7, {{3, 0}}));
    EXPECT_EQ(dialoge->letzterText(),
              QStringLiteral("Züchter 1234 04 06 007 nicht in Stammdaten gefunden!\n"
                             "Rekonstruieren Sie evtl. die Daten des Züchters\n"
                             "und versuchen Sie dann erneut die Flugdaten auszulesen."));
    EXPECT_EQ(Anzahl(*Datenbank, "TaurisDaten"), 0);
}

TEST_F(Terminallesen_, a_database_failure_is_reported_and_stages_nothing)
{
    Störung(*Datenbank, QStringLiteral("INSERT ON TaurisDaten"));
    Lesen(Block(300, 4, 5, 7, {{3, 0}}));
    EXPECT_TRUE(dialoge->letzterText().startsWith(QStringLiteral("Fehler 3000 ist aufgetreten!")));
    EXPECT_EQ(Anzahl(*Datenbank, "TaurisDaten"), 0);
    EXPECT_FALSE(anzeige.balken);
}

TEST_F(Terminallesen_, every_message_and_every_way_out_find_the_normal_pointer)
{
    const QByteArray block = Block(300, 4, 5, 7, {{3, 0}});
    // The cases build on each other, so their order counts: the first stages the block and the
    // second meets it again. The third has to delete it, or the block would be refused as a repeat
    // before the insert that the trigger makes fail.
    const struct
    {
        const char* name;
        std::function<void()> vorher;
        QString anfang; // of the message
    } fälle[] = {
        {"staged", [] {}, QStringLiteral("Terminal von ")},
        {"staged before", [] {}, QStringLiteral("Flugdaten des Terminals wurden bereits")},
        {"a database failure",
         [] {
             Datenbank->Ausführen(QStringLiteral("DELETE FROM TaurisDaten"));
             Störung(*Datenbank, QStringLiteral("INSERT ON TaurisDaten"));
         },
         QStringLiteral("Fehler 3000 ist aufgetreten!")},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        fall.vorher();
        dialoge->meldungen.clear();
        Lesen(block);
        const QList<bool> beschäftigt = Zeigerstände(*dialoge);
        EXPECT_TRUE(dialoge->letzterText().startsWith(fall.anfang))
            << dialoge->letzterText().toStdString();
        // One entry stands for one message, and false means that no busy pointer was up while it
        // showed.
        EXPECT_EQ(beschäftigt, QList<bool>{false});
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}
