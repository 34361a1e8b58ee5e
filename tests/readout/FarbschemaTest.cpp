/*
 * Checks the colour table that Farbschema::Für answers from, given a control's name and whether
 * the dark scheme is on. Background and text are optional separately, and an empty one means that
 * the scheme sets no such colour. Each name is asked for in both schemes.
 */
#include "Farbschema.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

TEST(Farbschema, each_control_takes_its_colours_of_both_schemes)
{
    // The light background is the palette's button colour, so the expectation is read from the
    // running application and not written as a number.
    const QColor knopf = QGuiApplication::palette().color(QPalette::Button);
    const QColor dunkelrot(64, 0, 0), gelb(255, 255, 0), schwarz(Qt::black), weiß(Qt::white);
    using F = std::optional<QColor>;
    const struct
    {
        const char* name;
        // Comparing optionals also tells "no colour" from a colour: Anzeige must have a background
        // but no text colour, a label the reverse.
        F dunkelHinten, dunkelText, hellHinten, hellText;
    } fälle[] = {
        {"frmEZLesen", dunkelrot, {}, knopf, {}},
        {"chkDunkel", dunkelrot, weiß, knopf, schwarz},
        {"lstFlugdaten", schwarz, weiß, weiß, schwarz},
        {"lstLetzten", schwarz, weiß, weiß, schwarz},
        {"lstVereine", schwarz, weiß, weiß, schwarz},
        {"Liste", schwarz, weiß, weiß, schwarz},
        {"frmFlugdaten", dunkelrot, gelb, knopf, schwarz},
        {"Frame_0", dunkelrot, gelb, knopf, schwarz},
        {"Frame_1", dunkelrot, gelb, knopf, schwarz},
        {"frmInfo", dunkelrot, gelb, knopf, schwarz},
        {"frmVereine", dunkelrot, gelb, knopf, schwarz},
        {"lblGeräteInfo", dunkelrot, gelb, knopf, schwarz},
        {"StatusBar", schwarz, weiß, knopf, schwarz},
        {"Anzeige", schwarz, {}, knopf, {}},
        {"Label_0", {}, gelb, {}, schwarz},
        {"Label5", {}, gelb, {}, schwarz},
        {"lblAnkunft", {}, gelb, {}, schwarz},
        // These keep their colours in both schemes.
        {"TaubenGesetzt", {}, {}, {}, {}},
        {"cmdSchließen", {}, {}, {}, {}},
        {"cmdInfoOk", {}, {}, {}, {}},
        {"Protokoll", {}, {}, {}, {}},
    };
    for (const auto& f : fälle) {
        SCOPED_TRACE(f.name);
        const QString name = QString::fromUtf8(f.name);
        const Farbschema::Farben dunkel = Farbschema::Für(name, true);
        const Farbschema::Farben hell = Farbschema::Für(name, false);
        EXPECT_EQ(dunkel.hintergrund, f.dunkelHinten);
        EXPECT_EQ(dunkel.text, f.dunkelText);
        EXPECT_EQ(hell.hintergrund, f.hellHinten);
        EXPECT_EQ(hell.text, f.hellText);
    }
}
