// The information frame answered as a clerk answers it: keys on the button with the focus, or a
// click, each form checked while it waits and the resting state after it.

#include "Infofrage.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

class Infofrage_ : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fenster.resize(600, 200);
        rahmen = new Infofrage(&fenster);
        rahmen->setGeometry(10, 10, 560, 160);
        fenster.show();
        QApplication::setActiveWindow(&fenster);
    }
    // Runs `schritt` once the frame waits (never after the case: it goes with the window).
    void Wenn(std::function<void()> schritt)
    {
        QTimer::singleShot(0, &fenster, std::move(schritt));
    }
    // Captions of the visible buttons, left to right, the one with the focus in brackets.
    QStringList Knöpfe() const
    {
        QList<QPushButton*> knöpfe;
        for (QPushButton* k : {rahmen->cmdInfoWieder, rahmen->cmdInfoCancel, rahmen->cmdInfoOk})
            if (k->isVisible())
                knöpfe << k;
        std::sort(knöpfe.begin(), knöpfe.end(),
                  [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
        QStringList texte;
        for (QPushButton* k : knöpfe)
            texte << (k->hasFocus() ? "[" + k->text() + "]" : k->text());
        return texte;
    }
    void ExpectRuhestand()
    {
        EXPECT_EQ(rahmen->lblGeräteInfo->text(), QString());
        EXPECT_EQ(rahmen->lblGeräteInfo->styleSheet(), QString());
        EXPECT_EQ(Knöpfe().size(), 1);
        EXPECT_EQ(rahmen->cmdInfoOk->text(), QStringLiteral("OK"));
        EXPECT_FALSE(rahmen->cmdInfoOk->isEnabled());
        ExpectPlätze({"cmdInfoWieder", "cmdInfoCancel", "cmdInfoOk"});
    }
    // The three buttons, shown or not, left to right in the order named, apart from each other
    // and inside the text's right edge, each showing its whole caption.
    void ExpectPlätze(const QStringList& reihenfolge) const
    {
        QList<QPushButton*> knöpfe{rahmen->cmdInfoWieder, rahmen->cmdInfoCancel, rahmen->cmdInfoOk};
        std::sort(knöpfe.begin(), knöpfe.end(),
                  [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
        QStringList namen;
        for (int i = 0; i < knöpfe.size(); ++i) {
            const QPushButton* knopf = knöpfe[i];
            namen << knopf->objectName();
            const QStyle* stil = knopf->style();
            EXPECT_LE(knopf->fontMetrics().horizontalAdvance(knopf->text()) +
                          stil->pixelMetric(QStyle::PM_ButtonMargin) +
                          2 * stil->pixelMetric(QStyle::PM_DefaultFrameWidth),
                      knopf->width())
                << knopf->text().toStdString();
            EXPECT_LE(knopf->geometry().right(), rahmen->lblGeräteInfo->geometry().right());
            if (i > 0) {
                EXPECT_LT(knöpfe[i - 1]->geometry().right(), knopf->x());
            }
        }
        EXPECT_EQ(namen, reihenfolge);
    }

    QWidget fenster;
    Infofrage* rahmen = nullptr;
};

} // namespace

TEST_F(Infofrage_, a_message_waits_for_ok_by_enter_and_rests_afterwards)
{
    ExpectRuhestand();
    QStringList gesehen;
    Wenn([&] {
        gesehen = Knöpfe();
        gesehen << rahmen->lblGeräteInfo->text();
        EXPECT_TRUE(rahmen->cmdInfoOk->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    rahmen->Meldung(QStringLiteral("Gerät gelesen.\r\nBitte nächstes anschließen."));
    EXPECT_EQ(gesehen, QStringList({"[OK]", "Gerät gelesen.\nBitte nächstes anschließen."}));
    ExpectRuhestand();
}

TEST_F(Infofrage_, a_question_shows_its_caption_and_cancel_and_answers_both_ways)
{
    // The design's 15 twips a pixel, which may be too narrow for a caption in this font.
    rahmen->MaßstabSetzen({1.0 / 15});
    for (const bool ja : {true, false}) {
        SCOPED_TRACE(ja);
        QStringList gesehen;
        QString stil;
        Wenn([&] {
            gesehen = Knöpfe();
            ExpectPlätze({"cmdInfoWieder", "cmdInfoCancel", "cmdInfoOk"});
            stil = rahmen->lblGeräteInfo->styleSheet();
            QTest::mouseClick(ja ? rahmen->cmdInfoOk : rahmen->cmdInfoCancel, Qt::LeftButton);
        });
        EXPECT_EQ(rahmen->Frage(QStringLiteral("Nochmals?"), QStringLiteral("Wiederholen"), true),
                  ja);
        EXPECT_EQ(gesehen, QStringList({"Abbrechen", "[Wiederholen]"}));
        EXPECT_TRUE(stil.contains(QStringLiteral("255, 0, 0")));
        ExpectRuhestand();
    }
}

TEST_F(Infofrage_, the_three_answers_move_the_buttons_and_focus_wiederholen)
{
    rahmen->MaßstabSetzen({1.0 / 15});
    const struct
    {
        const char* knopf;
        Infofrage::Antwort antwort;
    } fälle[] = {{"cmdInfoCancel", Infofrage::Antwort::Abbrechen},
                 {"cmdInfoOk", Infofrage::Antwort::Ok},
                 {"cmdInfoWieder", Infofrage::Antwort::Wiederholen},
                 {nullptr, Infofrage::Antwort::Wiederholen}};
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.knopf ? fall.knopf : "Enter");
        QStringList gesehen;
        Wenn([&] {
            gesehen = Knöpfe();
            ExpectPlätze({"cmdInfoCancel", "cmdInfoOk", "cmdInfoWieder"});
            if (fall.knopf)
                QTest::mouseClick(rahmen->findChild<QPushButton*>(fall.knopf), Qt::LeftButton);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        });
        EXPECT_EQ(rahmen->Dreifach(QStringLiteral("Fehler")), fall.antwort);
        EXPECT_EQ(gesehen, QStringList({"Abbrechen", "Ignorieren", "[Wiederholen]"}));
        ExpectRuhestand();
    }
}
