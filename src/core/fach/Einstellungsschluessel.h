#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The one definition of the program ini's nomination and money-game settings, shared by the
// settings dialogs, the flight details dialog, the basketing list and the limit check.

// How a key's stored text is read.
enum class Leseregel {
    Zahl, // a whole number (LongValue: the leading number, 0 when missing)
    Text, // the text as stored, "" when missing
};

struct Einstellungsschluessel
{
    QString name;
    Leseregel regel;
};

// A switch key's stored text is on: its leading number, rounded as LongValue rounds it, is
// exactly 1. Any other text, a missing key and a number beyond every range are off.
bool SchalterAn(const QString& gespeichert);

// A nomination kind (VB, WP, PP, A, B, C, D, MED) of a pigeon's race record: its bit in
// `Benennungen`, its switch key and, except for MED, its limit key in the section `Benennungen`.
struct Benennungsart
{
    int bit;
    QString schalter;
    QString grenze; // "" for MED: the limit follows the medal class
    QString titel;  // the caption of the kind's row in the settings windows
    QString codes;  // the kind's codes in the timing systems, shown beside the row
};

inline const QString BenennungenAbschnitt = QStringLiteral("Benennungen");

// The eight kinds in the order of the limit check: VB, WP, PP, A, B, C, D, MED.
const std::array<Benennungsart, 8>& Benennungsarten();

// The twenty keys of `Benennungen` (and of its templates) in their write order, all whole
// numbers.
const QList<Einstellungsschluessel>& Benennungsschluessel();

// The medal class's name: "Keine", "Bronze", "Silber", "Gold", "Sportuhr" for 0 to 4; "Keine"
// for any other class.
QString Medaillenklasse(qint64 klasse);
// The names of the medal classes 0 to 4: the entries of a medal list, a position the class.
QStringList Medaillenklassen();

// The template section of a medal class 1 to 4 ("BenennungenBronze"); "" for any other class.
QString Benennungsvorlage(qint64 klasse);

// The key of `Benennungen` holding the medal limit of a class: `MEDMax` for 0, the class name
// for 1 to 4, "" for any other class (no limit key: the limit is 0).
QString Medaillengrenze(qint64 klasse);

// The section `Geldspiel1` to `Geldspiel5` of money game n.
QString Geldspielabschnitt(int spiel);

// The 27 keys of a `Geldspiel` section in their write order: the amounts as text, the pigeon
// counts `TaubenA`, `TaubenB` as text for the dialog (the limit check reads their number), the
// switches `SerienCheck`, "Sieg für Alle", "Toto für Alle" as whole numbers.
const QList<Einstellungsschluessel>& Geldspielschluessel();

inline const QString SerienCheckSchluessel = QStringLiteral("SerienCheck");
inline const QString SiegFuerAlleSchluessel = QStringLiteral("Sieg für Alle");
inline const QString TotoFuerAlleSchluessel = QStringLiteral("Toto für Alle");

// `TaubenA` or `TaubenB`: the series size of series 'A' or 'B'.
QString Serientauben(char serie);
