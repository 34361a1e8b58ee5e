#pragma once

#include <QString>
#include <QVariantList>
#include <optional>

// The kinds of result pages that the print preview shows, and the texts of their pages on
// the screen and on paper. Page texts are lines separated by CR LF, without a line end after
// the last one.

// "RL" prize list, "ZL" fancier summary, "ZZ" fancier sheets, "AS" ace-point list.
enum class Vorschauart { RL, ZL, ZZ, AS };

// The kind named by the main window's tag (exact two letters); nothing for any other text.
std::optional<Vorschauart> VorschauartAus(const QString& kennung);
QString Kennung(Vorschauart art);

// The window caption: "Rangliste", "Züchterzusammenfassung", "Züchterzettel", "AS Liste".
QString Fenstertitel(Vorschauart art);

// The query whose rows are the pages, in the order the evaluation stored them. The sheets'
// source leaves out the fancier summary and the ace-point pages (`Kopf1` compared without
// regard to case, so "ASListe" is left out too).
struct Zeilenquelle
{
    QString sql;
    QVariantList parameter;
};
Zeilenquelle ZeilenquelleVon(Vorschauart art);

// The navigator's caption for page n of m: " Seite n von m", for the sheets " Zettel n von m".
QString Navigatortext(Vorschauart art, int n, int m);

// One stored page: `Eintrag` of a prize-list row, or the heading lines and text of a
// `Züchterzettel` row.
struct Vorschauseite
{
    QString eintrag;
    QString kopf1, kopf2, kopf3, kopf4;
    QString zettel;
};

// The text of page n (counted from 1) on the preview's sheet. "RL": an empty line, the page
// number between dashes centred over the title, an empty line, the title (`RV`.`Überschrift`)
// with a dashed underline and the page's lines; "ZZ": an empty line, three heading lines, an
// empty line, the fourth, a rule of 76 dashes and the text; "ZL" and "AS": the text alone.
QString Bildschirmtext(Vorschauart art, const Vorschauseite& seite, int n, const QString& titel);

// The text of page n on paper: as on the screen, but "ZL" and "AS" begin with an empty line.
QString Papiertext(Vorschauart art, const Vorschauseite& seite, int n, const QString& titel);
