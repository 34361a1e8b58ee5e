// Every window's access keys and box widths, as the clerk meets them.

#include "Abwarten.h"
#include "Dialogfuehrer.h"
#include "FRMMAIN.h"
#include "MDBExport.h"
#include "Testhauptfenster.h"
#include "Testverein.h"
#include "frmAbout.h"
#include "frmBGSNs.h"
#include "frmBenannte.h"
#include "frmFT.h"
#include "frmFZ.h"
#include "frmFlug.h"
#include "frmGeld.h"
#include "frmOrt.h"
#include "frmRV.h"
#include "frmSuchen.h"
#include "frmTAZU.h"
#include "frmTaube.h"
#include "frmVerein.h"
#include "frmVerrechnungsparameter.h"
#include "frmVorschau.h"
#include "frmZuechter.h"
#include "frmflugdetails.h"
#include "frmintro.h"
#include "frmupdate.h"
#include "updateinfozv.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QtMath>

namespace {

struct Fenster
{
    // Key into the table of longest texts below and prefix of the collected label names; it holds
    // UTF-8 ("frmZüchter"), so it has to go through QString::fromUtf8.
    const char* name;
    // Builds a fresh window at each call and hands its ownership to the caller.
    std::function<std::unique_ptr<QWidget>()> machen;
};

// Wraps the construction of T, so that the table can name a window without building it. T needs a
// default constructor and QWidget as a base, since the std::unique_ptr<T> is converted to one of
// QWidget.
template <typename T> std::function<std::unique_ptr<QWidget>()> Fabrik()
{
    return [] { return std::make_unique<T>(); };
}

// Both tests walk this one table, so a window added here gets its access keys checked at once, but
// its box widths only after it also has an entry in längste.
const std::vector<Fenster>& AlleFenster()
{
    // Built once, at the first call, and made of factories alone: no widget exists until machen
    // runs. frmintro takes two callables in its constructor and so cannot use Fabrik.
    static const std::vector<Fenster> fenster{
        {"frmBGSNs", Fabrik<frmBGSNs>()},
        {"frmOrt", Fabrik<frmOrt>()},
        {"frmRV", Fabrik<frmRV>()},
        {"frmTAZU", Fabrik<frmTAZU>()},
        {"frmTaube", Fabrik<frmTaube>()},
        {"frmVerein", Fabrik<frmVerein>()},
        {"frmZüchter", Fabrik<frmZüchter>()},
        {"frmFT", Fabrik<frmFT>()},
        {"frmFZ", Fabrik<frmFZ>()},
        {"frmFlug", Fabrik<frmFlug>()},
        {"frmflugdetails", Fabrik<frmflugdetails>()},
        {"frmVerrechnungsparameter", Fabrik<frmVerrechnungsparameter>()},
        {"frmBenannte", Fabrik<frmBenannte>()},
        {"frmGeld", Fabrik<frmGeld>()},
        {"frmSuchen", Fabrik<frmSuchen>()},
        {"frmVorschau", Fabrik<frmVorschau>()},
        {"FRMMAIN", Fabrik<FRMMAIN>()},
        {"frmAbout", Fabrik<frmAbout>()},
        {"frmintro", [] { return std::make_unique<frmintro>([] { return 1L; }, [](long) {}); }},
        {"frmupdate", Fabrik<frmupdate>()},
        {"updateinfozv", Fabrik<updateinfozv>()},
        {"MDBExport", Fabrik<MDBExport>()},
    };
    return fenster;
}

// The access key of a label's text: the character after a single "&"; none without one.
QChar Zugriffstaste(const QString& text)
{
    // Stops one short of the end, so that text[i + 1] exists; an empty text or a lone "&" at the
    // end gives no key.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        // "Ko&rb:" gives 'r'. In "A&&B&C" the pair at 1 and 2 is skipped and the "&" at 4 gives
        // 'C'; without the skip the second "&" would wrongly give 'B'.
        if (text[i + 1] != u'&')
            return text[i + 1];
        ++i; // "&&" is a literal "&"
    }
    return QChar();
}

// The main window is a member and so outlives the windows a test body builds; each test gets its
// own.
class Dialogbedienung : public Testverein
{
protected:
    void SetUp() override
    {
        Testverein::SetUp();
        hauptfenster.tag = QStringLiteral("Neu");
    }

    Testhauptfenster hauptfenster;
};

// Builds and shows each window in turn and presses Alt with each visible label's key; the label's
// buddy must then have the focus. The labels met are collected in geprüft and compared with a
// fixed list at the end.
TEST_F(Dialogbedienung, every_label_with_an_access_key_has_a_box_and_the_key_moves_there)
{
    QStringList geprüft;
    for (const Fenster& art : AlleFenster()) {
        SCOPED_TRACE(art.name);
        const std::unique_ptr<QWidget> fenster = art.machen();
        // Needed before the labels are looked at: isVisible is false until the window is shown,
        // and hasFocus needs the active window.
        ASSERT_TRUE(AktivZeigen(fenster.get()));
        for (QLabel* label : fenster->findChildren<QLabel*>()) {
            const QChar taste = Zugriffstaste(label->text());
            if (taste.isNull() || !label->isVisible())
                continue;
            SCOPED_TRACE(label->text().toStdString());
            // Noted before the buddy is examined, so a label whose box is disabled counts as met
            // too.
            geprüft << QString::fromUtf8(art.name) + QLatin1Char(' ') + label->text();
            QWidget* feld = label->buddy();
            ASSERT_NE(feld, nullptr);
            // A disabled widget cannot take the focus, so for it the test ends at the buddy's
            // existence.
            if (!feld->isEnabled())
                continue;
            // The key goes to the window, as a clerk would press it, and not to the label;
            // "&Länge:" becomes Alt+l. This overload takes a char, hence toLatin1.
            QTest::keyClick(fenster.get(), taste.toLower().toLatin1(), Qt::AltModifier);
            EXPECT_TRUE(feld->hasFocus());
        }
    }
    // The windows that have such labels, so that the table cannot pass by finding none.
    for (const char* label :
         {"frmOrt &Name:", "frmOrt &Platz:", "frmOrt &Länge:", "frmOrt &Breite:", "frmGeld Ko&rb:",
          "frmGeld Tauben&anzahl in der Serie A:             B:"})
        EXPECT_TRUE(geprüft.contains(QString::fromUtf8(label))) << label;
}

// The room a box has for its text: the contents its style leaves inside the frame, less the
// text margins, the 2 px QLineEdit keeps on either side of the text and its 1 px cursor.
int Textraum(const QLineEdit* feld)
{
    // Filled the way QLineEdit fills its own option, so that the style returns the rectangle it
    // would lay the text in. initFrom comes first, because the rectangle and the state it sets are
    // changed afterwards.
    QStyleOptionFrame rahmen;
    rahmen.initFrom(feld);
    rahmen.rect = feld->contentsRect();
    rahmen.lineWidth = feld->hasFrame()
                           ? feld->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &rahmen, feld)
                           : 0;
    rahmen.state |= QStyle::State_Sunken;
    const QRect inhalt = feld->style()->subElementRect(QStyle::SE_LineEditContents, &rahmen, feld);
    const QMargins rand = feld->textMargins();
    // With contents 60 px wide and text margins of 1 px on both sides, 60 - 1 - 1 - 4 - 1 leaves
    // 53 px for the text.
    return inhalt.width() - rand.left() - rand.right() - 2 * 2 - 1;
}

// Compares widths only: the sample texts are measured in each box's own font and never typed into
// it.
TEST_F(Dialogbedienung, every_box_shows_its_longest_text_whole_in_its_font)
{
    const QString koordinate = QStringLiteral("00 ° 00 ' 00,0 \"");
    // Maps a window's name to its boxes and the longest text each must show. The keys must match
    // the names in AlleFenster; the order of the windows comes from there, not from this map.
    const QMap<QString, QList<QPair<const char*, QString>>> längste{
        {"frmFT",
         {{"Uhrnummer", "0"},
          {"KonstTag", "000"},
          {"Zeit", "00:00:00"},
          {"AktionSK", "00"},
          {"Sonderserie", "00"},
          {"Klasse0", "0"},
          {"SerieB4", "00"}}},
        {"frmFZ",
         {{"TGesetzt", "0000"},
          {"Uhrnummer(0)", "0"},
          {"GestelltD(0)", "00.00"},
          {"GestelltZ(0)", "00:00:00"},
          {"KontrolleD(2)", "00.00"},
          {"KontrolleZ(2)", "00:00:00"},
          {"Kontrollschlag(1)", "00:00:00"},
          {"KlasseG1(0)", "000"},
          {"SerieBG5", "000"}}},
        {"frmFlug", {{"Nummer", "00"}, {"Datum", "00.00"}, {"Zeit", "00:00"}, {"Tage", "0"}}},
        {"frmflugdetails", {{"VBMax", "00"}, {"Sportuhr", "00"}, {"TimeoutLimit", "000"}}},
        {"frmOrt", {{"Vorzeichen", "+"}, {"Länge", koordinate}, {"Breite", koordinate}}},
        {"frmZüchter",
         {{"VNummer", "00"},
          {"ZNummer", "000"},
          {"MNummer", "000000"},
          {"Seriennummer", "0000000000"},
          {"Länge", koordinate},
          {"Breite", koordinate},
          {"KV", "000"},
          {"RV", "00"}}},
        {"frmTaube",
         {{"Verband", "0000"},
          {"Jahrgang", "00"},
          {"Nummer", "00000000"},
          {"Bis", "00000000"},
          {"ERing", "FFFFFFFFFF"}}},
        {"frmVerein", {{"Nummer", "00"}, {"Verbandsnummer", "00000"}}},
        {"frmRV",
         {{"KVNummer", "000"},
          {"RVNummer", "00"},
          {"txtKorbgeld", "0,00"},
          {"txtListengeld", "0,00"}}},
        {"frmVerrechnungsparameter",
         {{"Listenteilung", "00,00"},
          {"Verrechnung", "0000"},
          {"Prozent_Preise", "00,00"},
          {"Uhrenkontrolle", "0000"},
          {"Uhrendifferung", "0000"},
          {"NZeitvon", "00:00:00"},
          {"NZeitbis", "00:00:00"}}},
        {"frmBGSNs", {{"txtSN", "0000000000"}}},
        {"frmBenannte", {{"VBMax", "00"}, {"MEDMax", "00"}, {"Bronze", "00"}}},
        {"frmGeld",
         {{"Klasse(1)", "000,00"},
          {"Liste", "000,00"},
          {"Taubenanzahl(1)", "000"},
          {"Taubenanzahl(2)", "000"}}},
    };
    // Counts the boxes measured over all windows, for the check after the loop.
    int geprüft = 0;
    for (const Fenster& art : AlleFenster()) {
        // A window without an entry, such as frmSuchen, yields an empty list and is skipped
        // without being built.
        const auto felder = längste.value(QString::fromUtf8(art.name));
        if (felder.isEmpty())
            continue;
        SCOPED_TRACE(art.name);
        const std::unique_ptr<QWidget> fenster = art.machen();
        ASSERT_TRUE(AktivZeigen(fenster.get()));
        for (const auto& [name, text] : felder) {
            SCOPED_TRACE(name);
            const auto* feld = Steuerelement<QLineEdit>(fenster.get(), QString::fromUtf8(name));
            ASSERT_NE(feld, nullptr);
            // Rounded up, because a fraction of a pixel still needs a whole one: a text 34.2 px
            // wide asks for 35.
            EXPECT_GE(Textraum(feld), qCeil(QFontMetricsF(feld->font()).horizontalAdvance(text)))
                << text.toStdString() << " in " << feld->width() << " px";
            ++geprüft;
        }
    }
    // The sum of all entries in längste. A window name there that matches none in AlleFenster
    // would be skipped silently; this count catches it. Adding or removing a box means changing
    // the number.
    EXPECT_EQ(geprüft, 60);
}

} // namespace
