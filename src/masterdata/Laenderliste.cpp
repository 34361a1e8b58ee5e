/*
 * Holds the fixed country list and translates between a position in it and the ring code inside
 * the entry's text. The position is the key that the functions share: Länderkennzeichen turns it
 * into a code, and LandSuchen finds it again by comparing the codes from the top. Reordering the
 * entries therefore changes what an index means.
 */
#include "Laenderliste.h"

namespace {

// Makes a one-letter code padded as "D " equal to a plain "D".
QString OhneLeerzeichen(QString text)
{
    return text.remove(QLatin1Char(' '));
}

} // namespace

const QStringList& Länderliste()
{
    // Built once on the first call, so the returned reference stays valid. Germany must stay
    // first, because DeutschOderÖsterreich tests for index 0.
    static const QStringList länder{
        QStringLiteral("Deutschland (D )"),
        QStringLiteral("Belgien (B )"),
        QStringLiteral("Bosnien H. (BH)"),
        QStringLiteral("Bulgarien (BG)"),
        QStringLiteral("China (CN)"),
        QStringLiteral("Czech Republic (CZ)"),
        QStringLiteral("Dänemark (DK)"),
        QStringLiteral("England (UK)"),
        QStringLiteral("Frankreich (F )"),
        QStringLiteral("Groß Britanien (GB)"),
        QStringLiteral("Italien (I )"),
        QStringLiteral("Internat. Föderation (IF)"),
        QStringLiteral("Japan (JP)"),
        QStringLiteral("Jugosl. (YU)"),
        QStringLiteral("Kanada (CA)"),
        QStringLiteral("Kroatien (HR)"),
        QStringLiteral("Kroatien (CR)"),
        QStringLiteral("Luxemburg (L )"),
        QStringLiteral("Malta (MT)"),
        QStringLiteral("Montenegro (ME)"),
        QStringLiteral("Niederlande (NL)"),
        QStringLiteral("Norwegen (NO)"),
        QStringLiteral("Östereich (A )"),
        QStringLiteral("Polen (PL)"),
        QStringLiteral("Portugal (PT)"),
        QStringLiteral("Romania (RO)"),
        QStringLiteral("Schweden (SE)"),
        QStringLiteral("Schweiz (CH)"),
        QStringLiteral("Serbien (RS)"),
        QStringLiteral("Slowakei (SK)"),
        QStringLiteral("Slowenien (SI)"),
        QStringLiteral("Spanien (ES)"),
        QStringLiteral("Südafrika (ZA)"),
        QStringLiteral("Taiwan (TW)"),
        QStringLiteral("Türkei (TR)"),
        QStringLiteral("Tschechien (CZ)"),
        QStringLiteral("Ungarn (HU)"),
        QStringLiteral("USA (US)"),
        QStringLiteral("USA (AU)"),
        QStringLiteral("TauRIS Kanada (CU)"),
        QStringLiteral("TauRIS Malta (ML)"),
        QStringLiteral("TauRIS Norwegen (N )"),
        QStringLiteral("TauRIS Portugal (P )"),
        QStringLiteral("TauRIS Schweden (S )"),
        QStringLiteral("TauRIS Spanien (E )"),
        QStringLiteral("TauRIS Südafrika (SA)"),
        QStringLiteral("TauRIS Tschechien (T )"),
        QStringLiteral("TauRIS Ungarn (H )"),
    };
    return länder;
}

QString Länderkennzeichen(int index)
{
    if (index < 0 || index >= Länderliste().size())
        return {};
    const QString& eintrag = Länderliste().at(index);
    // For "Belgien (B )" the closing parenthesis is at 11, so the two characters from 9 are "B ",
    // which becomes "B". Each entry must therefore end in a two-character code and ")".
    const qsizetype klammer = eintrag.lastIndexOf(QLatin1Char(')'));
    return OhneLeerzeichen(eintrag.mid(klammer - 2, 2));
}

bool DeutschOderÖsterreich(int index)
{
    // Austria is found by its exact text, so its spelling here must match the list entry.
    return index == 0 || (index > 0 && index < Länderliste().size() &&
                          Länderliste().at(index) == QStringLiteral("Östereich (A )"));
}

// The comparison is case-sensitive. "CZ" gives 5, the upper of its two entries, and an empty code
// gives -1, as no entry has one.
int LandSuchen(const QString& kennzeichen)
{
    const QString gesucht = OhneLeerzeichen(kennzeichen);
    for (int i = 0; i < Länderliste().size(); ++i) {
        if (Länderkennzeichen(i) == gesucht)
            return i;
    }
    return -1;
}
