// The ring commands of the main window against the control unit and the ring antenna (the
// simulator on COM2): reading and writing a ring's information, assigning the unit's ring to
// the pigeon of the current line, the hidden erase key.

#include "Bediengeraetsimulator.h"
#include "Bedienhelfer.h"
#include "Bedienzeichen.h"
#include "Datenbank.h"
#include "Datenbankhilfen.h"
#include "FRMMAIN.h"
#include "Globale.h"
#include "Listeninhalt.h"
#include "Plovaprotokoll.h"
#include "PseudoComPorts.h"
#include "Ringantenne.h"
#include "Testverein.h"
#include "Zeitdienst.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

using Daten = Bediengerätsimulator::Daten;
using Gerätestörung = Bediengerätsimulator::Störung;

// Closes the erase frame that the last test expects byte for byte.
const char EOT = 0x04;
// Müller (KV 2, RV 12, club 3, fancier 12) and his block, code 49 and 21203012.
const QString Müllertext = QStringLiteral("0490021203012");
// The value packs the four numbers in decimal: 2 * 10^7 + 12 * 10^5 + 3 * 10^3 + 12 = 21203012.
// Müllertext is the same pair as digits, 049 followed by the value filled with zeros to ten
// places.
const QByteArray Müllerblock = QByteArray::fromHex("0C4014388440000E");
// The ten digits behind the code, 0021203012, are split 3, 2, 2 and 3 into 002/12 03.012. That
// makes 13 characters, so seven blanks in front fill the 20 of the column.
const QString Müllermaske = QStringLiteral("       002/12 03.012"); // NummerMaske in 20
// Another fancier's block, code 49 and 0.
const QString Fremdtext = QStringLiteral("0490000000000");
const QByteArray Fremdblock = QByteArray::fromHex("0C4000000000000B");
// Eight zero bytes are a ring that is present but not yet written. That differs from no ring on
// the antenna, which is an optional without a value.
const QByteArray Leer(8, '\0');
// As wide as the ring information column, for lines whose pigeon has no information stored.
const QString Blanks20(20, QLatin1Char(' '));
const QString PrüfenESA = QStringLiteral("\nPrüfen Sie die Kommunikation zur ESA.");

// A global, because the beep is handed over as a plain function pointer that cannot carry a
// fixture with it. SetUp puts it back to zero.
int piepser = 0;
void Piepen()
{
    ++piepser;
}

// The scripted message boxes, with an action run inside the next box that is shown: what a
// clerk may do while a command waits.
class Eingreifender : public SkriptDialogdienst
{
public:
    // Runs the planted action first and only then hands the box to the script, so the action
    // happens while the command still stands in its MsgBox call and has no answer yet.
    int MsgBox(const QString& text, int stil, const QString& titel) override
    {
        // The member is emptied before the action is called. If the action brings up a box of its
        // own, that inner call finds nothing planted and goes straight to the script instead of
        // running the action again.
        if (beiMeldung)
            std::exchange(beiMeldung, {})();
        return SkriptDialogdienst::MsgBox(text, stil, titel);
    }
    // Good for one box; empty means that the box is simply scripted. A test that wants it again
    // has to set it again.
    std::function<void()> beiMeldung;
};

// Puts the main window, with Müller as the current fancier, in front of a simulated unit. A test
// usually calls Gerät for a fresh unit, Auswählen for the line, then the command, and ends with
// Aufgeräumt. The settings written through Kommunikation and Protokoll decide which way the
// command takes.
class Ringbefehle : public Fenstertest
{
protected:
    void SetUp() override
    {
        Fenstertest::SetUp();
        auto dienst = std::make_shared<Eingreifender>();
        // The same object twice: dialoge owns it and serves for answers and recorded messages,
        // eingriff is a bare pointer that gives access to beiMeldung.
        eingriff = dienst.get();
        dialoge = dienst;
        DialogdienstSetzen(dienst);
        // The link's limits at half, as in the link's own tests: prompt replies keep a wide
        // margin on a busy machine.
        Zeitdienst::WartefaktorSetzen(0.5);
        // The counter outlives the fixture, so beeps of an earlier test would otherwise be counted
        // here.
        piepser = 0;
        BedienzeichenSetzen({nullptr, &Piepen});
        // Together with club 3 and fancier 12 these two numbers yield Müllertext. With other
        // values none of the expected blocks and masks would fit.
        Datenbank->Ausführen(QStringLiteral("UPDATE Züchter SET KV=2, RV=12 WHERE ID=?"), {müller});
        // Ten F stand for a pigeon without a ring. Weber's pigeon therefore holds none of the
        // rings used here until a test gives it one, and no question about another holder comes up
        // unasked.
        Datenbank->Ausführen(QStringLiteral("UPDATE Tauben SET ERing=? WHERE ID=?"),
                             {QStringLiteral("FFFFFFFFFF"), taubeWeber});
        // Must name the port on which Gerät attaches the simulator.
        Kommunikation(QStringLiteral("PlovaCOM"), QStringLiteral("2"));
        // Set before the view is loaded, because the list is to hold the pigeons of this fancier.
        AktZüchterID = müller;
        Ansicht(QStringLiteral("T"));
    }
    void TearDown() override
    {
        // The simulator works on the master end of a port, so it is ended before the window and
        // the rest of the fixture are taken down.
        gerät.reset();
        BedienzeichenSetzen(QtBedienzeichen());
        Fenstertest::TearDown();
    }

    // Changes a setting for the rest of the test. In a loop over cases the value of one pass is
    // still there in the next unless it is written again.
    void Kommunikation(const QString& schlüssel, const QString& wert)
    {
        ProgrammIni.StringValue(QStringLiteral("Kommunikation"), schlüssel, wert);
    }
    void Protokoll(const QString& schlüssel, int wert)
    {
        ProgrammIni.LongValue(Plovaprotokoll::Abschnitt, schlüssel, wert);
    }

    // A fresh unit on COM2 holding `ering` in ZUORDNEN, a ring with that block on its antenna
    // (none: no ring), the data as `ändern` leaves them.
    void Gerät(const QByteArray& ering, std::optional<QByteArray> block = std::nullopt,
               const std::function<void(Daten&)>& ändern = {})
    {
        // The old simulator has to go before the port is attached anew. Assigning alone would
        // build the new one first, while the old one still sat on COM2.
        gerät.reset();
        gerät = std::make_unique<Bediengerätsimulator>(ports.Anschließen(2).Master());
        Daten daten;
        daten.ering = ering;
        daten.antenne.block = block;
        // Runs after the ring and the block are set, so a case can override both, as those do that
        // clear ering again.
        if (ändern)
            ändern(daten);
        gerät->DatenSetzen(daten);
        gerät->Starten();
        // What was reported before no longer counts, so a test can compare the list of messages
        // from here on. Queued answers are not touched; the loops empty them with Antworten before
        // they queue their own.
        dialoge->meldungen.clear();
    }

    // Finds the line by the pigeon's ID stored in it, not by its position, which depends on the
    // view. If there is none, the test is marked as failed but runs on with the old selection.
    void Auswählen(qint32 taubenID)
    {
        for (int i = 0; i < fenster->Liste->count(); ++i) {
            if (fenster->Liste->item(i)->data(Qt::UserRole).toInt() == taubenID) {
                // Drops an earlier selection as well, so that the wanted line is the one selected
                // line.
                fenster->Liste->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
                return;
            }
        }
        ADD_FAILURE() << "no line of pigeon " << taubenID;
    }
    // The last 30 characters of the pigeon's line: its ring and ring information columns.
    QString Ringspalten(qint32 taubenID) const
    {
        // Ten characters of ring and twenty of information make up the 30. For an absent pigeon
        // the text "no line" makes the comparison fail readably.
        for (int i = 0; i < fenster->Liste->count(); ++i) {
            if (fenster->Liste->item(i)->data(Qt::UserRole).toInt() == taubenID)
                return fenster->Liste->item(i)->text().right(30);
        }
        return QStringLiteral("no line");
    }
    // "ERing|RingInfo" of the pigeon.
    QString Ring(qint32 taubenID)
    {
        // Coalesce turns NULL into an empty text, so a pigeon without information reads
        // "FFFFFFFFFF|"; NULL and an empty RingInfo look the same here. Without a row the result
        // is an empty string.
        return Zeilen(*Datenbank,
                      QStringLiteral("SELECT ERing, Coalesce(RingInfo, '') FROM Tauben WHERE ID=?"),
                      {taubenID})
            .value(0);
    }
    void Zuordnen() { Taste(Qt::Key_Plus, Qt::KeypadModifier); }

    // After every command: the window takes input again, the link is closed, no assignment
    // runs and the flags are off.
    void Aufgeräumt()
    {
        // A window left disabled or a port left open would also spoil the next pass of a loop, so
        // the loops check this at the end of each case.
        EXPECT_TRUE(fenster->isEnabled());
        EXPECT_FALSE(fenster->Comm.PortOpen());
        EXPECT_FALSE(fenster->ZuordnungLaeuft);
    }

    // Declared before gerät and therefore destroyed after it: the simulator uses a port that
    // belongs to this object.
    PseudoComPorts ports;
    std::unique_ptr<Bediengerätsimulator> gerät;
    Eingreifender* eingriff = nullptr;
};

// ---- assigning ----------------------------------------------------------------------------

TEST_F(Ringbefehle, key_and_button_assign_the_units_ring_without_touching_the_antenna)
{
    // Both ways in must give the same result. The pigeon's ring is taken back and the list
    // reloaded at the start of each pass, or the second would start from the ring of the first.
    for (const bool knopf : {false, true}) {
        SCOPED_TRACE(knopf ? "button" : "key");
        Datenbank->Ausführen(QStringLiteral("UPDATE Tauben SET ERing='FFFFFFFFFF' WHERE ID=?"),
                             {taubeNL});
        Ansicht(QStringLiteral("T"));
        // An empty ring lies on the antenna although this command must not ask for it. A read
        // would show up as additional bytes in Empfangen below.
        Gerät("ABCD1234", Leer);
        piepser = 0;
        Auswählen(taubeNL);
        // A marker text: if the command left the status bar alone, "vorher" would still be there
        // instead of the totals.
        fenster->StatusBar->setText(QStringLiteral("vorher"));

        if (knopf)
            fenster->Cmd[4]->click();
        else
            Zuordnen();

        // The unit delivers eight characters, the column holds ten: ABCD1234 is filled up with FF.
        EXPECT_EQ(Ring(taubeNL), QStringLiteral("ABCD1234FF|"));
        EXPECT_EQ(Ringspalten(taubeNL), QStringLiteral("ABCD1234FF") + Blanks20);
        EXPECT_EQ(gerät->Empfangen(), QByteArray("\xFE")); // the unit only
        EXPECT_TRUE(dialoge->meldungen.isEmpty());
        // D 123 and NL ringed; the ten zeros of D 45 are no ring, as in the totals line
        EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("Gesamt: 3  Beringt: 2"));
        EXPECT_EQ(piepser, 1);
        EXPECT_EQ(fenster->Liste->currentRow(), 2); // an old bird: the line stays
        Aufgeräumt();
    }
}

// Runs through what the ring on the antenna may hold when the ring check is on, and compares the
// pigeon's row, the block on the ring and the boxes shown. The order of the cases matters, since
// the first needs ZuordnenRingInfo to be absent from the settings.
TEST_F(Ringbefehle, with_the_ring_check_the_rings_information_is_kept_written_or_settled)
{
    // The 000/00 00.000 in the question is the mask of Fremdtext, whose ten digits are all zero.
    const QString frage =
        QStringLiteral("Ring ist breits mit Daten eines anderen Züchters beschrieben!\n"
                       "Ringinfo: 000/00 00.000\nWollen Sie den Ring: \n"
                       "Wenn der Nachweis des Ringeigentums erbracht ist, Ringinformation "
                       "überschreiben (Ja)\nZuordnen mit Ringinformation (Nein)\n"
                       "den Ring nicht zurordnen (Abbrechen)");
    const QString kontrollfehler = QStringLiteral("Kontrollfehler beim Beschreiben des Ringes!");
    // In these cases ZuordnenRingInfo decides about an empty ring: 1 and True write the fancier's
    // text, while an absent key, 0 and "ja" leave the ring empty. For another fancier's text the
    // answer decides: Yes rewrites the ring even with the key at 0, No stores the foreign text
    // with the pigeon, Cancel assigns nothing.
    const struct
    {
        const char* name;
        QByteArray block;
        std::optional<QString> zuordnenRingInfo; // nothing: the key missing
        QList<int> antworten;
        bool speichern;
        QString ring;       // of the pigeon afterwards
        QByteArray antenne; // the block afterwards
        QStringList meldungen;
    } fälle[] = {
        {"empty ring, ZuordnenRingInfo missing",
         Leer,
         std::nullopt,
         {},
         true,
         QStringLiteral("ABCD1234FF|"),
         Leer,
         {}},
        {"empty ring, ZuordnenRingInfo 1",
         Leer,
         QStringLiteral("1"),
         {},
         true,
         QStringLiteral("ABCD1234FF|") + Müllertext,
         Müllerblock,
         {}},
        {"empty ring, ZuordnenRingInfo True",
         Leer,
         QStringLiteral("True"),
         {},
         true,
         QStringLiteral("ABCD1234FF|") + Müllertext,
         Müllerblock,
         {}},
        {"empty ring, ZuordnenRingInfo 0",
         Leer,
         QStringLiteral("0"),
         {},
         true,
         QStringLiteral("ABCD1234FF|"),
         Leer,
         {}},
        {"empty ring, ZuordnenRingInfo unreadable",
         Leer,
         QStringLiteral("ja"),
         {},
         true,
         QStringLiteral("ABCD1234FF|"),
         Leer,
         {}},
        {"the fancier's own text",
         Müllerblock,
         QStringLiteral("1"),
         {},
         true,
         QStringLiteral("ABCD1234FF|") + Müllertext,
         Müllerblock,
         {}},
        {"another text, cancelled",
         Fremdblock,
         QStringLiteral("1"),
         {vbCancel},
         true,
         QStringLiteral("FFFFFFFFFF|"),
         Fremdblock,
         {frage}},
        {"another text, assigned with it",
         Fremdblock,
         QStringLiteral("1"),
         {vbNo},
         true,
         QStringLiteral("ABCD1234FF|") + Fremdtext,
         Fremdblock,
         {frage}},
        {"another text, rewritten",
         Fremdblock,
         QStringLiteral("0"),
         {vbYes},
         true,
         QStringLiteral("ABCD1234FF|") + Müllertext,
         Müllerblock,
         {frage}},
        // The rewrite failed: the pigeon does not get the fancier's text.
        {"another text, the rewrite fails",
         Fremdblock,
         QStringLiteral("0"),
         {vbYes},
         false,
         QStringLiteral("ABCD1234FF|"),
         Fremdblock,
         {frage, kontrollfehler}},
    };
    // This switches on the look at the antenna; in the test before, without it, the unit received
    // nothing but its own request.
    Kommunikation(QStringLiteral("RingKontrolle"), QStringLiteral("1"));
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Datenbank->Ausführen(
            QStringLiteral("UPDATE Tauben SET ERing='FFFFFFFFFF', RingInfo=NULL WHERE ID=?"),
            {taubeNL});
        Ansicht(QStringLiteral("T"));
        // The first case runs before the key was ever written.
        if (fall.zuordnenRingInfo)
            Kommunikation(QStringLiteral("ZuordnenRingInfo"), *fall.zuordnenRingInfo);
        // With speichern off the antenna keeps its old block in spite of the write. The command
        // notices that and reports the Kontrollfehler, while the ring number itself is still
        // assigned.
        Gerät("ABCD1234", fall.block, [&](Daten& d) { d.antenne.speichern = fall.speichern; });
        dialoge->Antworten({});
        for (const int antwort : fall.antworten)
            dialoge->antworten.enqueue(antwort);
        Auswählen(taubeNL);

        Zuordnen();

        EXPECT_EQ(Ring(taubeNL), fall.ring);
        // "none" cannot equal an expected block of eight bytes, so a ring that vanished from the
        // antenna fails the comparison.
        EXPECT_EQ(gerät->DatenLesen().antenne.block.value_or("none"), fall.antenne);
        EXPECT_EQ(dialoge->texte(), fall.meldungen);
        if (!fall.meldungen.isEmpty()) {
            // No is the default button, so a hasty Enter neither overwrites the ring nor drops the
            // assignment. Just the first box is looked at; the Kontrollfehler that may follow has
            // a different style.
            EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNoCancel | vbCritical | vbDefaultButton2);
        }
        const QString info = fall.ring.section(QLatin1Char('|'), 1);
        // The cancelled case keeps its ten F and is left out here. For the others the column must
        // show the mask of the text that was stored, or blanks when none was.
        if (fall.ring.startsWith(QLatin1String("ABCD"))) {
            EXPECT_EQ(Ringspalten(taubeNL),
                      QStringLiteral("ABCD1234FF") + (info == Müllertext ? Müllermaske
                                                      : info == Fremdtext
                                                          ? QStringLiteral("       000/00 00.000")
                                                          : Blanks20));
        }
        // The consent to overwrite holds for one command. If it stayed on, it would reach into the
        // next assignment.
        EXPECT_FALSE(RingUeberschreiben);
        Aufgeräumt();
    }
}

// A failed read must not pass for an empty ring. Although ZuordnenRingInfo is 1, nothing may be
// written to the antenna, and the foreign text lying there must not reach the pigeon's row.
TEST_F(Ringbefehle, a_ring_information_that_failed_to_read_is_not_stored)
{
    Kommunikation(QStringLiteral("RingKontrolle"), QStringLiteral("1"));
    Kommunikation(QStringLiteral("ZuordnenRingInfo"), QStringLiteral("1"));
    const struct
    {
        const char* name;
        std::function<void(Daten&)> ändern;
        QList<Gerätestörung> störungen;
    } fälle[] = {
        {"malformed", [](Daten& d) { d.antenne.lesestatus = "01"; }, {}},
        {"not writable", [](Daten& d) { d.antenne.beschreibbar = false; }, {}},
        {"silent", [](Daten& d) { d.antenne.leseschweigen = true; }, {}},
        {"cut off",
         {},
         {{Bediengerätsimulator::Störungsart::Abschneiden,
           Bediengerätsimulator::Schritt::Ringantenne, -1, 4, 0x97}}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Datenbank->Ausführen(QStringLiteral("UPDATE Tauben SET ERing='FFFFFFFFFF' WHERE ID=?"),
                             {taubeNL});
        Gerät("ABCD1234", Fremdblock, fall.ändern);
        // The faults belong to the simulator that Gerät has just built, so they can be added only
        // after that call.
        for (const Gerätestörung& störung : fall.störungen)
            gerät->StörungHinzufügen(störung);
        Auswählen(taubeNL);

        Zuordnen();

        // A cut line carries nothing more: the unit's ring cannot come either.
        const bool geschnitten = !fall.störungen.isEmpty();

        // In the first three cases the unit still answers and its ring is assigned without
        // information. After the cut the pigeon keeps its ten F.
        EXPECT_EQ(Ring(taubeNL),
                  geschnitten ? QStringLiteral("FFFFFFFFFF|") : QStringLiteral("ABCD1234FF|"));
        // Counts the write frames that reached the antenna, which shows more than the block alone:
        // a write that happened to leave the same content would be noticed too.
        EXPECT_EQ(gerät->DatenLesen().antenne.schreibrahmen.size(), 0);
        Aufgeräumt();
    }
}

TEST_F(Ringbefehle, refused_rings_and_unreadable_family_rings_are_not_assigned)
{
    const QString unzulässig = QStringLiteral("Kein zulässiger Ring!");
    const QString unlesbar =
        QStringLiteral("Ringinformation konnte nicht ordnungsgemäß gelesen werden!");
    // Under the mask F0 just the upper half of a byte counts. For the reserved range 7F and 7A
    // give 70 and 70 and are refused, 75 and FF give 70 and F0 and are refused as well, while 7F
    // and 6F give 70 and 60 and pass.
    Protokoll(Plovaprotokoll::Ringmaske, 0xF0);
    Protokoll(Plovaprotokoll::Ringsperre, 0x70);
    // For the family the first byte counts, masked in the same way: 5A gives 50 and 6F gives 60,
    // the two ends of the range, and 2B gives 20, the single value beside it. 7A gives 70 and 4F
    // gives 40, so these do not belong to it and need no readable information.
    Protokoll(Plovaprotokoll::RingfamilieVon, 0x50);
    Protokoll(Plovaprotokoll::RingfamilieBis, 0x60);
    Protokoll(Plovaprotokoll::RingfamilieWert, 0x20);
    Kommunikation(QStringLiteral("RingKontrolle"), QStringLiteral("1"));
    const struct
    {
        QByteArray ering;
        bool lesbar;
        QString meldung; // empty: assigned
    } fälle[] = {
        {"40FFFFFF", true, unzulässig},
        {"407A0000", true, unzulässig},
        {"7F7A0000", true, unzulässig}, // 70 and 70: the reserved range's start
        {"75FF0000", true, unzulässig},
        {"7F6F0000", true, {}}, // the second byte below the range
        {"8F7A0000", true, {}}, // the first byte outside it
        {"5A120000", false, unlesbar},
        {"6F120000", false, unlesbar},
        {"2B120000", false, unlesbar},
        {"7A120000", false, {}}, // not of the family: assigned with no information
        {"4F120000", false, {}},
        {"5A120000", true, {}},
        // whatever the unit sends reaches the database as it came
        {"1'2--;x\"", true, {}},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.ering.toStdString() + (fall.lesbar ? " readable" : " unreadable"));
        Datenbank->Ausführen(QStringLiteral("UPDATE Tauben SET ERing='FFFFFFFFFF' WHERE ID=?"),
                             {taubeNL});
        Gerät(fall.ering, Leer, [&](Daten& d) {
            if (!fall.lesbar)
                d.antenne.lesestatus = "01";
        });
        Auswählen(taubeNL);

        Zuordnen();

        EXPECT_EQ(dialoge->texte(),
                  fall.meldung.isEmpty() ? QStringList() : QStringList{fall.meldung});
        if (!fall.meldung.isEmpty()) {
            // The two refusals differ in weight: a forbidden ring is critical, an unreadable one a
            // warning, since the same ring passes once it can be read.
            EXPECT_EQ(dialoge->meldungen[0].symbol(),
                      fall.meldung == unzulässig ? vbCritical : vbExclamation);
        }
        // Compares the ring alone, without the information. The last case carries quotes, dashes
        // and a semicolon, which would break a statement pieced together from text; it has to
        // arrive as those eight characters plus FF.
        EXPECT_EQ(Ring(taubeNL).left(10),
                  fall.meldung.isEmpty() ? QString::fromLatin1(fall.ering) + QStringLiteral("FF")
                                         : QStringLiteral("FFFFFFFFFF"));
        Aufgeräumt();
    }
}

// A ring already held by two pigeons, one of Müller's and one of Weber's, is to go to a third. The
// command asks about one holder after the other, and a No ends it. Weber's pigeon is checked in
// the database only, as the list shows Müller's.
TEST_F(Ringbefehle, other_holders_are_asked_about_and_only_the_current_fanciers_lines_change)
{
    const QString frageMüller =
        QStringLiteral("Der Ring 1A2B3C4D ist bereits zugeordnet!\nZüchter: 03 012 Müller, Hans\n"
                       "Taube: 06013 21  123w\nWollen Sie, daß der Ring neu zugeordnet wird?");
    const QString frageWeber =
        QStringLiteral("Der Ring 1A2B3C4D ist bereits zugeordnet!\nZüchter: 07 001 Weber\n"
                       "Taube: 06013 26    7\nWollen Sie, daß der Ring neu zugeordnet wird?");
    const QString gehalten = QStringLiteral("1A2B3C4DFF|0491234567890");
    const QString frei = QStringLiteral("FFFFFFFFFF|");
    // After Yes and then No, Müller's pigeon has lost its ring and its information, while Weber's
    // keeps both and the selected pigeon goes without. After an immediate No nobody's row changes
    // and the second question is not asked.
    const struct
    {
        const char* name;
        QList<int> antworten;
        QStringList fragen;
        QString d123, weber, nl;
    } fälle[] = {
        {"both taken", {vbYes, vbYes}, {frageMüller, frageWeber}, frei, frei, "1A2B3C4DFF|"},
        // The ring taken for the first holder stays taken.
        {"No for the second", {vbYes, vbNo}, {frageMüller, frageWeber}, frei, "1A2B3C4DFF|x", frei},
        {"No for the first", {vbNo}, {frageMüller}, gehalten, "1A2B3C4DFF|x", frei},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // the holders' rings as the unit reports them: eight characters and "FF"
        Datenbank->Ausführen(QStringLiteral("UPDATE Tauben SET ERing='1A2B3C4DFF', "
                                            "RingInfo='0491234567890' WHERE ID=?"),
                             {taubeD123});
        // With the sex empty, Weber's pigeon appears in the question as "7" without a letter
        // behind it, unlike "123w" in the other one.
        Datenbank->Ausführen(QStringLiteral("UPDATE Tauben SET ERing='1A2B3C4DFF', RingInfo='x', "
                                            "Geschlecht='' WHERE ID=?"),
                             {taubeWeber});
        Datenbank->Ausführen(QStringLiteral("UPDATE Tauben SET ERing='FFFFFFFFFF', RingInfo=NULL "
                                            "WHERE ID=?"),
                             {taubeNL});
        Ansicht(QStringLiteral("T"));
        // Taken before the command, so that a refused question can be shown to have left the line
        // exactly as it was, information included.
        const QString d123Zeile = Ringspalten(taubeD123);
        Gerät("1A2B3C4D");
        dialoge->Antworten({});
        for (const int antwort : fall.antworten)
            dialoge->antworten.enqueue(antwort);
        Auswählen(taubeNL);

        Zuordnen();

        EXPECT_EQ(dialoge->texte(), fall.fragen);
        // Unlike the question about foreign information this one has no Cancel: No already means
        // that nothing is assigned.
        EXPECT_EQ(dialoge->meldungen[0].stil, vbYesNo | vbExclamation);
        EXPECT_EQ(Ring(taubeD123), fall.d123);
        EXPECT_EQ(Ring(taubeWeber), fall.weber);
        EXPECT_EQ(Ring(taubeNL), fall.nl);
        EXPECT_EQ(Ringspalten(taubeD123),
                  fall.d123 == frei ? QStringLiteral("FFFFFFFFFF") + Blanks20 : d123Zeile);
        EXPECT_EQ(Ringspalten(taubeNL), fall.nl.left(10) + Blanks20);
        Aufgeräumt();
    }
}

TEST_F(Ringbefehle, the_same_ring_on_the_selected_pigeon_is_simply_written_again)
{
    Gerät("1A2B3C4D");
    Auswählen(taubeD123);
    // The list is not loaded again after this, so its line still shows the earlier ring. The FF
    // found there at the end was therefore put there by the command, not by the test.
    Datenbank->Ausführen(QStringLiteral("UPDATE Tauben SET ERing='1A2B3C4DFF' WHERE ID=?"),
                         {taubeD123});

    Zuordnen();

    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    EXPECT_EQ(Ring(taubeD123), QStringLiteral("1A2B3C4DFF|"));
    EXPECT_EQ(Ringspalten(taubeD123), QStringLiteral("1A2B3C4DFF") + Blanks20);
}

TEST_F(Ringbefehle, after_a_young_bird_the_selection_moves_on_and_the_counts_follow_the_view)
{
    // D 45 (a young bird of 2026) is the first line of three.
    Gerät("11111111");
    Auswählen(taubeD45);
    Zuordnen();
    EXPECT_EQ(fenster->Liste->currentRow(), 1);
    // The line just left must not remain selected beside the new one.
    EXPECT_EQ(fenster->Liste->selectedItems().size(), 1);
    // D 123 and now D 45 count as ringed, the NL pigeon with its ten F does not: 2 of 3.
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("Gesamt: 3  Beringt: 2"));

    // Young birds only: D 45 alone, on the last line, which it keeps.
    fenster->mnuJungtauben->setChecked(true);
    // The check mark alone is not relied on here; loading the view brings the list in line with
    // it.
    Ansicht(QStringLiteral("T"));
    ASSERT_EQ(fenster->Liste->count(), 1);
    Gerät("22222222");
    Auswählen(taubeD45);
    Zuordnen();
    // There is no next line to move to, so the selection must not run past the end of the list.
    EXPECT_EQ(fenster->Liste->currentRow(), 0);
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("Jungtauben gesamt : 1  Beringt: 1"));
    EXPECT_EQ(Ring(taubeD45), QStringLiteral("22222222FF|"));
}

TEST_F(Ringbefehle, a_second_start_while_one_waits_is_refused_from_key_and_button)
{
    // Another holder is needed so that the command stops at a question; that is the moment in
    // which the second start can be tried.
    Datenbank->Ausführen(QStringLiteral("UPDATE Tauben SET ERing='1A2B3C4DFF' WHERE ID=?"),
                         {taubeWeber});
    Gerät("1A2B3C4D");
    Auswählen(taubeNL);
    // While the command asks about the other holder, the clerk presses "+" and button 4.
    eingriff->beiMeldung = [this] {
        // The flag is what Aufgeräumt expects to be off again at the end; here, in the middle of
        // the command, it has to be on.
        EXPECT_TRUE(fenster->ZuordnungLaeuft);
        Zuordnen();
        fenster->Cmd[4]->click();
    };
    // One answer for one question. A second run would bring up the question again.
    dialoge->Antworten({vbYes});

    Zuordnen();

    EXPECT_EQ(dialoge->meldungen.size(), 1); // one question, no second run
    // A single request byte: the refused starts did not get as far as the unit.
    EXPECT_EQ(gerät->Empfangen(), QByteArray("\xFE"));
    EXPECT_EQ(Ring(taubeNL), QStringLiteral("1A2B3C4DFF|"));
    Aufgeräumt();

    // Afterwards the key starts it again.
    Gerät("33333333");
    // No new selection is needed, since the line of an old bird stays current after its ring is
    // assigned. Nobody holds 33333333, so no question comes either.
    Zuordnen();
    EXPECT_EQ(Ring(taubeNL), QStringLiteral("33333333FF|"));
}

// The fault strikes when the selected pigeon's row is updated, after the clerk has agreed to take
// the ring from D 123. That earlier step must be undone too, or the ring would belong to nobody. A
// No to a second holder is different: there the first holder's loss stands.
TEST_F(Ringbefehle, a_database_failure_leaves_the_list_and_the_rows_as_they_were)
{
    Datenbank->Ausführen(QStringLiteral("UPDATE Tauben SET ERing='1A2B3C4DFF' WHERE ID=?"),
                         {taubeD123});
    Ansicht(QStringLiteral("T"));
    ::Störung(*Datenbank, QStringLiteral("UPDATE ON Tauben WHEN OLD.ID=%1").arg(taubeNL));
    const QStringList zeilen = Zeilen(fenster->Liste);
    // The rows are compared as a whole and in a fixed order, so a change to a pigeon that is not
    // in the list would show as well.
    const QStringList tauben =
        Zeilen(*Datenbank, QStringLiteral("SELECT ID, ERing, RingInfo FROM Tauben ORDER BY ID"));
    Gerät("1A2B3C4D");
    Auswählen(taubeNL);
    fenster->StatusBar->setText(QStringLiteral("vorher"));
    dialoge->Antworten({vbYes});

    Zuordnen();

    // The first box is the question about D 123, the second the error. The test stops here if
    // there are not two, as the next check reaches for the second.
    ASSERT_EQ(dialoge->meldungen.size(), 2);
    EXPECT_TRUE(
        dialoge->meldungen[1].text.startsWith(QStringLiteral("Fehler 3000 ist aufgetreten!\n")));
    EXPECT_EQ(Zeilen(fenster->Liste), zeilen);
    EXPECT_EQ(
        Zeilen(*Datenbank, QStringLiteral("SELECT ID, ERing, RingInfo FROM Tauben ORDER BY ID")),
        tauben);
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("vorher"));
    // The beep confirms a finished assignment, so a failed one has to stay silent.
    EXPECT_EQ(piepser, 0);
    Aufgeräumt();
}

// Whichever way the unit fails to deliver a ring, the clerk gets one message, and the pigeon and
// the status bar stay as they were.
TEST_F(Ringbefehle, a_silent_or_refusing_unit_assigns_nothing)
{
    const QList<std::pair<const char*, std::function<void(Daten&)>>> fälle = {
        {"no ring read", [](Daten& d) { d.ering.clear(); }},
        {"not in ZUORDNEN", [](Daten& d) { d.zuordnen = false; }},
    };
    for (const auto& [name, ändern] : fälle) {
        SCOPED_TRACE(name);
        Gerät("ABCD1234", Leer, ändern);
        Auswählen(taubeNL);
        fenster->StatusBar->setText(QStringLiteral("vorher"));
        Zuordnen();
        EXPECT_EQ(dialoge->meldungen.size(), 1);
        EXPECT_EQ(Ring(taubeNL), QStringLiteral("FFFFFFFFFF|"));
        EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("vorher"));
        Aufgeräumt();
    }
    Gerät("ABCD1234");
    // Here the unit does not refuse but gives no answer to the request for its ring, so the
    // command has to end by its own time limit. The selection is still that of the last case
    // above.
    gerät->StörungHinzufügen(
        {Bediengerätsimulator::Störungsart::Schweigen, Bediengerätsimulator::Schritt::ERing});
    Zuordnen();
    EXPECT_EQ(dialoge->texte(),
              QStringList{QStringLiteral("Zeitüberschreitung beim Lesen der elektronischen "
                                         "Ringnummer!\nPrüfen Sie die Kommunikation zum "
                                         "Bediengerät.")});
    EXPECT_EQ(Ring(taubeNL), QStringLiteral("FFFFFFFFFF|"));
    Aufgeräumt();
}

// The fancier is checked first: both commands must give up while the port is still closed, which
// is seen from the unit having received nothing at all.
TEST_F(Ringbefehle, a_foreign_or_unknown_fancier_is_refused_before_the_link_opens)
{
    const struct
    {
        // -5 is used as it stands, an ID that no fancier has. 0 and 1 are placeholders that the
        // loop replaces with Janssen, a foreign fancier, and Schmidt.
        qint32 züchter;
        QString zuordnen;
        QString beschreiben;
    } fälle[] = {
        {-5, QStringLiteral("Unerwarteter Fehler: Züchter nicht gefunden!"),
         QStringLiteral("Unerwarteter Fehler: Züchter nicht gefunden!")},
        {0, QStringLiteral("Ringe eines Fremdzüchters dürfen nicht zugeordnet werden!"),
         QStringLiteral("Ringe eines Fremdzüchters dürfen nicht beschrieben werden!")},
        // regional number 1718: 1718 * 10^7 passes the block's 34 bits
        {1, QStringLiteral("Die Züchterkennung dieses Züchters paßt nicht in einen Ring!"),
         QStringLiteral("Die Züchterkennung dieses Züchters paßt nicht in einen Ring!")},
    };
    // The smallest regional number that no longer fits: 1718 * 10^7 is 17180000000 and 2^34 is
    // 17179869184. With 1717 the value would be 17170000000 and still have room.
    Datenbank->Ausführen(QStringLiteral("UPDATE Züchter SET KV=1718 WHERE ID=?"), {schmidt});
    for (const auto& fall : fälle) {
        const qint32 id = fall.züchter == 0 ? janssen : fall.züchter == 1 ? schmidt : fall.züchter;
        SCOPED_TRACE(id);
        Gerät("ABCD1234", Leer);
        // The list is not loaded again, so Müller's pigeon can still be selected while another
        // fancier is current.
        AktZüchterID = id;
        Auswählen(taubeNL);

        Zuordnen();
        fenster->mnuRingBeschreiben->trigger();

        // Both commands run in the same pass, so their messages stand in this order: the
        // assignment first, then the write.
        EXPECT_EQ(dialoge->texte(), QStringList({fall.zuordnen, fall.beschreiben}));
        EXPECT_EQ(dialoge->meldungen[0].symbol(), vbExclamation);
        EXPECT_TRUE(gerät->Empfangen().isEmpty());
        Aufgeräumt();
    }
}

// ---- reading and writing --------------------------------------------------------------------

TEST_F(Ringbefehle, the_read_entry_says_what_the_ring_holds)
{
    // Code 49 is shown in the fancier's form without the code, 0490021203012 as 002/12 03.012. For
    // another code there is no such form, and it appears as three digits and ten digits.
    const struct
    {
        const char* name;
        QByteArray block;
        std::function<void(Daten&)> ändern;
        QString meldung;
        int symbol;
    } fälle[] = {
        {"a fancier's text",
         Müllerblock,
         {},
         QStringLiteral("Ring enthält folgende Information: 002/12 03.012"),
         vbInformation},
        {"another code",
         QByteArray::fromHex("FA2540BE400000DA"),
         {},
         QStringLiteral("Ring enthält folgende Information: 100 0100000000"),
         vbInformation},
        {"empty",
         Leer,
         {},
         QStringLiteral("Ring enthält keine Informationen\n(ist noch nicht beschrieben worden)."),
         vbInformation},
        {"malformed", Müllerblock, [](Daten& d) { d.antenne.lesestatus = "01"; },
         QStringLiteral("Ringinformation konnte nicht ordnungsgemäß gelesen werden!"),
         vbExclamation},
        {"not writable", Müllerblock, [](Daten& d) { d.antenne.beschreibbar = false; },
         QStringLiteral("Dieser Ring ist nicht beschreibbar."), vbInformation},
        {"silent", Müllerblock, [](Daten& d) { d.antenne.leseschweigen = true; },
         QStringLiteral("Zeitüberschreitung beim Lesen der Ringinformationen!") + PrüfenESA,
         vbExclamation},
        {"bad check bytes", Müllerblock,
         [](Daten& d) {
             // The block reported in the message ends in 54 where Müllerblock ends in 0E; the
             // seven bytes before it agree.
             d.antenne.falschePrüfungen = -1;
             d.ering.clear();
         },
         QStringLiteral("Ring enthält fehlerhafte Information (CRC-Fehler: 0C40143884400054)!"),
         vbExclamation},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        Gerät("1A2B3C4D", fall.block, fall.ändern);
        fenster->StatusBar->setText(QStringLiteral("vorher"));

        fenster->mnuRingLesen->trigger();

        // Looks at the last box alone, because another may come before it: with bad check bytes
        // and no ring in the unit, the write entry shows two.
        EXPECT_EQ(dialoge->meldungen.last().text, fall.meldung);
        EXPECT_EQ(dialoge->meldungen.last().symbol(), fall.symbol);
        EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("vorher"));
        Aufgeräumt();
    }
}

// Writing begins with reading: the fancier's own text needs no write, an empty ring is written
// without a question, another text after a Yes, and a ring that cannot be read is left as it is.
// Whatever the outcome, the pigeon's line has to be current and selected afterwards.
TEST_F(Ringbefehle, the_write_entry_writes_the_fanciers_text_and_selects_the_line_again)
{
    const QString frage = QStringLiteral(
        "Ring ist breits mit Daten eines anderen Züchters beschrieben!\nRinginfo: 000/00 00.000\n"
        "Wenn der Nachweis des Ringeigentums erbracht ist, können Sie die Ringinformationen "
        "überschreiben!\nWollen Sie die Ringinformation überschreiben?");
    const QString erfolg = QStringLiteral("Ring wurde erfolgreich beschrieben.");
    const QString nichtGelesen = QStringLiteral(
        "Ring konnte nicht beschrieben werden, \nweil die derzeitige Ringinformation\n"
        "nicht gelesen werden konnte!");
    const struct
    {
        const char* name;
        QByteArray block;
        std::function<void(Daten&)> ändern;
        QList<int> antworten;
        QStringList meldungen;
        QByteArray danach;
    } fälle[] = {
        {"the fancier's own text",
         Müllerblock,
         {},
         {},
         {QStringLiteral("Ring ist bereits mit Daten des Züchters beschrieben.")},
         Müllerblock},
        {"an empty ring", Leer, {}, {}, {erfolg}, Müllerblock},
        {"another text, No", Fremdblock, {}, {vbNo}, {frage}, Fremdblock},
        {"another text, Yes", Fremdblock, {}, {vbYes}, {frage, erfolg}, Müllerblock},
        {"malformed",
         Fremdblock,
         [](Daten& d) { d.antenne.lesestatus = "01"; },
         {},
         {nichtGelesen},
         Fremdblock},
        {"bad check bytes",
         Fremdblock,
         [](Daten& d) {
             d.antenne.falschePrüfungen = -1;
             // Without a ring in the unit a further message comes before the refusal, so this case
             // expects two.
             d.ering.clear();
         },
         {},
         {QStringLiteral("Im Bediengerät ist keine Ringnummer vorhanden!\nVergewissern Sie "
                         "sich, daß der Ring von der Antenne gelesen wurde!"),
          nichtGelesen},
         Fremdblock},
        {"not writable",
         Fremdblock,
         [](Daten& d) { d.antenne.beschreibbar = false; },
         {},
         {QStringLiteral("Dieser Ring ist nicht beschreibbar!")},
         Fremdblock},
        {"silent",
         Fremdblock,
         [](Daten& d) { d.antenne.leseschweigen = true; },
         {},
         {QStringLiteral("Zeitüberschreitung beim Lesen der Ringinformationen!") + PrüfenESA},
         Fremdblock},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.name);
        // A successful case replaces this text with the fancier's, so it is put back for each one.
        // It differs from both Müllertext and Fremdtext, so a wrongly stored text would be
        // recognised.
        Datenbank->Ausführen(
            QStringLiteral("UPDATE Tauben SET RingInfo='0491234567890' WHERE ID=?"), {taubeD123});
        Ansicht(QStringLiteral("T"));
        Gerät("1A2B3C4D", fall.block, fall.ändern);
        dialoge->Antworten({});
        for (const int antwort : fall.antworten)
            dialoge->antworten.enqueue(antwort);
        Auswählen(taubeD123);
        fenster->StatusBar->setText(QStringLiteral("vorher"));

        fenster->mnuRingBeschreiben->trigger();

        EXPECT_EQ(dialoge->texte(), fall.meldungen);
        EXPECT_EQ(gerät->DatenLesen().antenne.block.value_or("none"), fall.danach);
        // The message of success, where it comes, is the last one, so it also tells which cases
        // must have changed the database.
        const bool geschrieben = fall.meldungen.endsWith(erfolg);
        // the holder of the ring got the confirmed text, and the reloaded list shows it
        EXPECT_EQ(Ring(taubeD123),
                  QStringLiteral("1A2B3C4D5E|") +
                      (geschrieben ? Müllertext : QStringLiteral("0491234567890")));
        EXPECT_EQ(AktuellerSchlüssel(), taubeD123);
        // The pigeon is on the second line. If loading the list again simply fell back to the
        // first, or selected it in addition, this pair of checks would show it.
        EXPECT_TRUE(fenster->Liste->item(1)->isSelected());
        EXPECT_FALSE(fenster->Liste->item(0)->isSelected());
        if (geschrieben) {
            EXPECT_EQ(Ringspalten(taubeD123), QStringLiteral("1A2B3C4D5E") + Müllermaske);
        }
        Aufgeräumt();
    }
}

TEST_F(Ringbefehle, a_line_that_fails_during_the_write_is_reported_and_everything_put_back)
{
    // On an empty ring the write follows the read without a question, so the line breaks during
    // the write itself and the error is the one box shown.
    Gerät("1A2B3C4D", Leer);
    // 0x98 is the byte that opens a frame to be written, as the erase test shows; the fault waits
    // for it, so the read before it still succeeds.
    gerät->StörungHinzufügen({Bediengerätsimulator::Störungsart::Auflegen,
                              Bediengerätsimulator::Schritt::Ringantenne, -1, 0, 0x98});
    fenster->StatusBar->setText(QStringLiteral("vorher"));

    fenster->mnuRingBeschreiben->trigger();

    ASSERT_EQ(dialoge->meldungen.size(), 1);
    EXPECT_TRUE(
        dialoge->meldungen[0].text.startsWith(QStringLiteral("Fehler 57 ist aufgetreten!\n")));
    // The command may show its progress in the status bar, but the earlier text has to be back
    // even when it ends with an error.
    EXPECT_EQ(fenster->StatusBar->text(), QStringLiteral("vorher"));
    Aufgeräumt();
}

// ---- the hidden erase key -------------------------------------------------------------------

TEST_F(Ringbefehle, ctrl_alt_and_the_keypad_star_erase_the_ring_on_the_antenna)
{
    // A ring with a fancier's text on it, to show that the erase key neither asks nor spares it.
    Gerät("1A2B3C4D", Müllerblock);
    Taste(Qt::Key_Asterisk, Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier);

    // The command ends without a box, so the test waits until the whole frame is in: one byte
    // 0x98, the digit 1, sixteen digits and EOT make 19.
    EXPECT_TRUE(gerät->AufEmpfangWarten(19));
    // The sixteen zeros are the eight bytes of the block in hexadecimal digits, which is why the
    // ring afterwards equals Leer.
    EXPECT_EQ(gerät->Empfangen(), QByteArray("\x98") + '1' + QByteArray(16, '0') + EOT);
    EXPECT_EQ(gerät->DatenLesen().antenne.block, Leer);
    EXPECT_TRUE(dialoge->meldungen.isEmpty());
    Aufgeräumt();
}

} // namespace
