#pragma once

#include <QString>
#include <QStringList>

// Record "95": the extra information of a race for the online calculation, one fixed-width
// line built from the texts typed into the online form.
namespace Zusatzinfo {

struct Flugangaben
{
    bool fgFlug = false; // an FG race; else a RegV race
    QString prozent;
    QString verrechnung;
    QString listenteilung;
    QString punkteProTeil;
    QString zusatzpunkte;
    QString abstufung;
    QStringList teilnehmer; // entries "123 / 45" (Teilnehmereintrag)
};

// A participant line: the regional number without surrounding blanks, " / ", the association
// number as typed.
QString Teilnehmereintrag(const QString& regNr, const QString& rvNr);

// The record of the first race, or with `zweiterFlug` of the second race of the weekend: that
// one names the other race kind and writes its three point values in two digits each.
// `regvNr` is the regional association number as shown, `rvNr` the association's number.
QString Satz95(const Flugangaben& flug, const QString& regvNr, qint64 rvNr, bool zweiterFlug);

} // namespace Zusatzinfo
