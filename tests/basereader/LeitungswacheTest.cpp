/*
 * Checks the logic that guards a reader line, without a port or a timer: Schritt() takes a line,
 * an event, the bytes received and the status text shown, and returns the next line together with
 * the actions the caller is to carry out. Durchlaufen() plays that caller, feeding each step's
 * line and status into the next one and keeping the actions. The tests follow a line from waiting
 * over woken to active and back to waiting, either through such a run or with a single step from a
 * chosen state.
 */
#include "Leitungswache.h"

#include <QList>
#include <gtest/gtest.h>

using namespace Leitungswache;

namespace {

// The key received is combined with this mask by XOR to give the link byte: 0x5B ^ 0xA5 = 0xFE.
// With a mask of 0 a step that ignored the mask would pass unnoticed.
constexpr quint8 Maske = 0xA5;
const QByteArray Ruf("\x8D", 1);

// Runs the events in order from the line given and returns the last step's outcome together
// with every action taken on the way.
struct Lauf
{
    Leitung leitung;
    QList<Aktionen> aktionen;
    QString status;
};

struct Eingabe
{
    Ereignis ereignis;
    QByteArray empfangen;
    bool lesenLaeuft = false;
};

Lauf Durchlaufen(const Leitung& start, const QList<Eingabe>& eingaben,
                 const QString& status = Wartetext)
{
    Lauf lauf{start, {}, status};
    for (const Eingabe& e : eingaben) {
        const Wechsel w =
            Schritt(lauf.leitung, e.ereignis, e.empfangen, e.lesenLaeuft, lauf.status, Maske);
        lauf.leitung = w.leitung;
        lauf.aktionen << w.aktionen;
        // A step without a status leaves the shown text as it is. A disconnect puts the waiting
        // text back even if the same step also set a status, hence the order of the two checks.
        if (w.aktionen.status)
            lauf.status = *w.aktionen.status;
        if (w.aktionen.trennen)
            lauf.status = Wartetext;
    }
    return lauf;
}

// The flag to count comes as a pointer to member, so one helper serves pauseStarten and bestätigen
// alike.
int Anzahl(const QList<Aktionen>& aktionen, bool Aktionen::*feld)
{
    return static_cast<int>(std::count_if(aktionen.begin(), aktionen.end(),
                                          [&](const Aktionen& a) { return a.*feld; }));
}

} // namespace

TEST(Leitungswache, the_wake_byte_alone_wakes_the_line_and_anything_else_is_dropped)
{
    struct Fall
    {
        const char* name;
        QByteArray empfangen;
        Zustand danach;
    };
    // The call counts only when it is all that was received: 0x8D alone wakes the line, while "x"
    // followed by 0x8D, or 0x8D twice, leaves it waiting.
    const Fall fälle[] = {
        {"the call alone", Ruf, Zustand::Geweckt},
        {"the call among other bytes", QByteArray("x\x8D", 2), Zustand::Wartend},
        {"the call twice", Ruf + Ruf, Zustand::Wartend},
        {"another byte", QByteArray("\x80", 1), Zustand::Wartend},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const Wechsel w = Schritt({}, Ereignis::Empfang, fall.empfangen, false, Wartetext, Maske);
        EXPECT_EQ(w.leitung.zustand, fall.danach);
        EXPECT_EQ(w.aktionen.wecken, fall.danach == Zustand::Geweckt);
        if (fall.danach == Zustand::Geweckt) {
            EXPECT_EQ(w.aktionen.intervall, 5000);
            EXPECT_EQ(w.aktionen.status,
                      QStringLiteral("Verbindung zum Bediengerät wird hergestellt..."));
        }
    }
}

TEST(Leitungswache, the_key_steps_set_the_link_byte_and_confirm_only_on_request)
{
    struct Fall
    {
        const char* name;
        QList<Eingabe> eingaben;
        std::optional<quint8> xorByte;
        int bestätigungen;
        QString status;
        int intervall;
    };
    // The byte 0x80 announces the key, which is the byte after it, and 0x8C is the request for a
    // confirmation. The literals hold no zero byte, so they keep their full length when they turn
    // into byte arrays.
    const Fall fälle[] = {
        {"key and request at once",
         {{Ereignis::Empfang, Ruf},
          {Ereignis::Empfang, "\x80\x5B\x8C"},
          {Ereignis::PauseVorbei, {}}},
         0x5B ^ Maske,
         1,
         Aktivtext,
         1000},
        {"the request during the pause",
         {{Ereignis::Empfang, Ruf},
          {Ereignis::Empfang, "\x80\x5B"},
          {Ereignis::Empfang, "\x8C"},
          {Ereignis::PauseVorbei, {}}},
         0x5B ^ Maske,
         1,
         Aktivtext,
         1000},
        {"the request in what the pause's end reads",
         {{Ereignis::Empfang, Ruf},
          {Ereignis::Empfang, "\x80\x5B"},
          {Ereignis::PauseVorbei, "\x8C"}},
         0x5B ^ Maske,
         1,
         Aktivtext,
         1000},
        {"without the request",
         {{Ereignis::Empfang, Ruf}, {Ereignis::Empfang, "\x80\x5B"}, {Ereignis::PauseVorbei, {}}},
         0x5B ^ Maske,
         0,
         QStringLiteral("<PC-Kommunikation> einstellen !"),
         5000},
        {"the key as the last byte: the link byte stays",
         {{Ereignis::Empfang, Ruf},
          {Ereignis::Empfang, "\x80"},
          {Ereignis::PauseVorbei, "\x5B\x8C"}},
         std::nullopt,
         1,
         Aktivtext,
         1000},
        {"ticks, more bytes and a second key during the pause: one confirmation",
         {{Ereignis::Empfang, Ruf},
          {Ereignis::Empfang, "\x80\x5B\x8C"},
          {Ereignis::Takt, {}},
          {Ereignis::Empfang, "\x80\x33\x8C"},
          {Ereignis::Takt, {}},
          {Ereignis::PauseVorbei, {}},
          {Ereignis::Empfang, "\x8C"}},
         0x5B ^ Maske,
         1,
         Aktivtext,
         1000},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const Lauf lauf = Durchlaufen({}, fall.eingaben);
        EXPECT_EQ(lauf.leitung.zustand, Zustand::Aktiv);
        // Every link byte set is collected, not just the last, so that a second key being taken
        // shows up: 0x33 during the pause would add 0x33 ^ 0xA5 = 0x96 to the list.
        QList<quint8> bytes;
        for (const Aktionen& a : lauf.aktionen)
            if (a.xorByte)
                bytes << *a.xorByte;
        EXPECT_EQ(bytes, fall.xorByte ? QList<quint8>{*fall.xorByte} : QList<quint8>{});
        // One start per run, even where ticks and a second key arrive before the pause ends.
        EXPECT_EQ(Anzahl(lauf.aktionen, &Aktionen::pauseStarten), 1);
        EXPECT_EQ(Anzahl(lauf.aktionen, &Aktionen::bestätigen), fall.bestätigungen);
        EXPECT_EQ(lauf.status, fall.status);
        int intervall = 0;
        // A step without an interval keeps the one before it, so the last one set counts: 5000
        // from the wake-up, then 1000 once the line is confirmed. Without a request the run ends
        // on 5000.
        for (const Aktionen& a : lauf.aktionen)
            intervall = a.intervall.value_or(intervall);
        EXPECT_EQ(intervall, fall.intervall);
    }
}

TEST(Leitungswache, a_key_that_does_not_come_within_the_wait_returns_the_line_to_waiting)
{
    // Neither 0x11 nor 0x22 announces a key, so the line is still only woken when the tick
    // arrives. That tick gives up: it disconnects without reading.
    const Lauf lauf = Durchlaufen(
        {}, {{Ereignis::Empfang, Ruf}, {Ereignis::Empfang, "\x11\x22"}, {Ereignis::Takt, {}}});
    EXPECT_EQ(lauf.leitung.zustand, Zustand::Wartend);
    EXPECT_TRUE(lauf.aktionen.last().trennen);
    EXPECT_FALSE(lauf.aktionen.last().auslesen);
    EXPECT_EQ(Anzahl(lauf.aktionen, &Aktionen::pauseStarten), 0);
    // The next call wakes it again, with an empty buffer.
    const Wechsel w = Schritt(lauf.leitung, Ereignis::Empfang, Ruf, false, Wartetext, Maske);
    EXPECT_EQ(w.leitung.zustand, Zustand::Geweckt);
    EXPECT_TRUE(w.leitung.puffer.isEmpty());
}

TEST(Leitungswache, an_active_line_is_read_only_while_no_other_read_runs)
{
    const Leitung aktiv{Zustand::Aktiv, {}};
    struct Fall
    {
        const char* name;
        Ereignis ereignis;
        bool lesenLaeuft;
        QString status;
        Aktionen erwartet;
        Zustand danach;
    };
    // Reading and disconnecting come out of the same step, which also puts the line back to
    // waiting.
    Aktionen lesen;
    lesen.auslesen = true;
    lesen.trennen = true;
    Aktionen warten;
    warten.status = QStringLiteral("Verbindung aktiv. Warte auf freie Leitung...");
    // While a read runs, a tick announces the wait only over the plain active text. If the status
    // already says so, or shows the progress of a read, it is left alone, so the progress text is
    // not overwritten.
    const Fall fälle[] = {
        {"a tick, the other line free", Ereignis::Takt, false, Aktivtext, lesen, Zustand::Wartend},
        {"a tick while the other line is read", Ereignis::Takt, true, Aktivtext, warten,
         Zustand::Aktiv},
        {"a tick that already waits",
         Ereignis::Takt,
         true,
         warten.status.value(),
         {},
         Zustand::Aktiv},
        {"a tick of the line being read",
         Ereignis::Takt,
         true,
         QStringLiteral("Flugdaten von 05 007 Adler werden gelesen..."),
         {},
         Zustand::Aktiv},
        {"received bytes stay for the read",
         Ereignis::Empfang,
         false,
         Aktivtext,
         {},
         Zustand::Aktiv},
    };
    for (const Fall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        const Wechsel w = Schritt(aktiv, fall.ereignis, {}, fall.lesenLaeuft, fall.status, Maske);
        // The actions are compared as a whole, so one that is set beyond those expected fails the
        // case too.
        EXPECT_EQ(w.aktionen, fall.erwartet);
        EXPECT_EQ(w.leitung.zustand, fall.danach);
    }
    // Bytes that arrive on an active line belong to the read and must not be fetched beforehand;
    // during the confirmation they still are fetched.
    EXPECT_FALSE(EmpfangLesen(Zustand::Aktiv));
    EXPECT_TRUE(EmpfangLesen(Zustand::Bestaetigen));
}
