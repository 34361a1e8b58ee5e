/*
 * Turns a control's object name into colours in two steps: the name picks a kind of control, then
 * the kind and the dark flag pick the background and text colour. Controls that should look alike
 * share a kind, so one switch case recolours the whole group. A name the table doesn't hold ends
 * in a pair with both colours unset.
 */
#include "Farbschema.h"

#include <QGuiApplication>
#include <QHash>
#include <QPalette>

namespace Farbschema {

namespace {

enum class Art {
    Keine,
    Fenster,
    Kontrollkästchen,
    Liste,
    Rahmen,
    Statusleiste,
    Anzeige,
    Beschriftung
};

Art ArtVon(const QString& name)
{
    // Built on the first call and only read afterwards. The match is exact, so a control renamed
    // without its entry here falls to Keine and drops out of both schemes.
    static const QHash<QString, Art> arten{
        {QStringLiteral("frmEZLesen"), Art::Fenster},
        {QStringLiteral("chkDunkel"), Art::Kontrollkästchen},
        {QStringLiteral("lstFlugdaten"), Art::Liste},
        {QStringLiteral("lstLetzten"), Art::Liste},
        {QStringLiteral("lstVereine"), Art::Liste},
        {QStringLiteral("Liste"), Art::Liste},
        {QStringLiteral("frmFlugdaten"), Art::Rahmen},
        {QStringLiteral("Frame_0"), Art::Rahmen},
        {QStringLiteral("Frame_1"), Art::Rahmen},
        {QStringLiteral("frmInfo"), Art::Rahmen},
        {QStringLiteral("frmVereine"), Art::Rahmen},
        {QStringLiteral("lblGeräteInfo"), Art::Rahmen},
        {QStringLiteral("StatusBar"), Art::Statusleiste},
        {QStringLiteral("Anzeige"), Art::Anzeige},
        {QStringLiteral("Label_0"), Art::Beschriftung},
        {QStringLiteral("Label_1"), Art::Beschriftung},
        {QStringLiteral("Label_2"), Art::Beschriftung},
        {QStringLiteral("Label1"), Art::Beschriftung},
        {QStringLiteral("Label2"), Art::Beschriftung},
        {QStringLiteral("Label3"), Art::Beschriftung},
        {QStringLiteral("Label4"), Art::Beschriftung},
        {QStringLiteral("Label5"), Art::Beschriftung},
        {QStringLiteral("lblRang"), Art::Beschriftung},
        {QStringLiteral("lblZuechter"), Art::Beschriftung},
        {QStringLiteral("lblTaube"), Art::Beschriftung},
        {QStringLiteral("lblAnkunft"), Art::Beschriftung},
    };
    return arten.value(name, Art::Keine);
}

} // namespace

Farben Für(const QString& name, bool dunkel)
{
    // Read anew on each call, so a changed application palette takes effect the next time colours
    // are asked for.
    const QColor knopf = QGuiApplication::palette().color(QPalette::Button);
    const QColor schwarz = Qt::black;
    const QColor weiß = Qt::white;
    switch (ArtVon(name)) {
    case Art::Keine:
        return {};
    case Art::Fenster:
        // The text colour stays unset: only the window's background follows the scheme.
        return {dunkel ? Dunkelrot : knopf, std::nullopt};
    case Art::Kontrollkästchen:
        return dunkel ? Farben{Dunkelrot, weiß} : Farben{knopf, schwarz};
    case Art::Liste:
        return dunkel ? Farben{schwarz, weiß} : Farben{weiß, schwarz};
    case Art::Rahmen:
        return dunkel ? Farben{Dunkelrot, Gelb} : Farben{knopf, schwarz};
    case Art::Statusleiste:
        return dunkel ? Farben{schwarz, weiß} : Farben{knopf, schwarz};
    case Art::Anzeige:
        return {dunkel ? schwarz : knopf, std::nullopt};
    case Art::Beschriftung:
        // The reverse of the window: only the text changes, and the label's background is left
        // alone.
        return {std::nullopt, dunkel ? Gelb : schwarz};
    }
    return {};
}

} // namespace Farbschema
