// The information frame answered as a clerk answers it: keys on the button with the focus, or a
// click, each form checked while it waits and the resting state after it.

#include "Infofrage.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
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
        rahmen->setGeometry(10, 10, 420, 130);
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
        EXPECT_EQ(rahmen->cmdInfoWieder->x(), 1860 / 15);
        EXPECT_EQ(rahmen->cmdInfoCancel->x(), 3120 / 15);
        EXPECT_EQ(rahmen->cmdInfoOk->x(), 4380 / 15);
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
    for (const bool ja : {true, false}) {
        SCOPED_TRACE(ja);
        QStringList gesehen;
        QString stil;
        Wenn([&] {
            gesehen = Knöpfe();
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
