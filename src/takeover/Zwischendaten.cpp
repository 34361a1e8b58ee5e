/*
 * Translates the texts and bytes of the staging tables into the values the take-over works with.
 * Stakes arrive as digit text or as terminal bytes, and both decoders end in the same Wettwerte,
 * or in an empty optional when there are none. Clock texts pass one strict parser, which settles a
 * two-digit year against the race's date.
 */
#include "Zwischendaten.h"

#include "Datumsformat.h"
#include "FuehrendeZahl.h"
#include "Texthelfer.h"
#include "Wanduhr.h"

#include <QRegularExpression>
#include <cmath>

namespace Zwischendaten {

namespace {

// The digit of one character, 0 for any other character and beyond the text's end.
int Ziffer(const QString& text, int position)
{
    // Positions count from 1, so one equal to the size is still the last character; past it, at()
    // would be out of range.
    if (position > text.size())
        return 0;
    const QChar zeichen = text.at(position - 1);
    // isDigit also accepts digits of other scripts; the bound of 128 leaves 0 to 9, where the
    // subtraction gives the value.
    return zeichen.isDigit() && zeichen.unicode() < 128 ? zeichen.unicode() - '0' : 0;
}

// The leading whole number of two characters, blanks skipped.
int Zahl(const QString& text, int position)
{
    const double wert = FührendeZahl(text.mid(position - 1, 2));
    return std::isfinite(wert) ? static_cast<int>(std::trunc(wert)) : 0;
}

} // namespace

bool MitAnkunft(const QString& status)
{
    return status == Konstatiert || status == KonstatiertRaute || status == GeheimzahlGeändert;
}

std::optional<Wettwerte> WettdatenLesen(const QVariant& wettdaten)
{
    if (wettdaten.isNull())
        return std::nullopt;
    const QString text = wettdaten.toString();
    if (text == KeineWettdaten)
        return std::nullopt;
    Wettwerte werte;
    // A digit 1 at positions 1, 4 and 7 gives 128 | 1 | 64 = 193.
    for (const Benennungsstelle& stelle : Benennungsstellen)
        werte.benennungen |= Ziffer(text, stelle.position) * stelle.gewicht;
    werte.aktionSK = Zahl(text, AktionSKStelle);
    werte.spiele = WettdatenSpiele;
    for (int spiel = 0; spiel < WettdatenSpiele; ++spiel) {
        // The last game starts at 27: single digits at 27 to 30, pairs at 31 and 33, which ends at
        // 34, the full length.
        const int p = Geldspielstelle(spiel);
        werte.einsätze[spiel] = {Ziffer(text, p),     Ziffer(text, p + 1), Ziffer(text, p + 2),
                                 Ziffer(text, p + 3), Zahl(text, p + 4),   Zahl(text, p + 6)};
    }
    return werte;
}

Terminalsatzvariante SatzformAusVersion(const QString& version)
{
    return Satzvariante(version != QLatin1String("8.1*"));
}

std::optional<Wettwerte> TerminalwettenLesen(const QByteArray& satz,
                                             const Terminalsatzvariante& form)
{
    // mid() clips at the record's end, so a record that stops before the block yields an empty
    // one, and 0 == 0 counts as no stakes too.
    const QByteArray block = satz.mid(form.versatz + 12, 19);
    if (block.count('\0') == block.size())
        return std::nullopt;
    const Terminalsatz s = TerminalsatzLesen(satz, form);
    Wettwerte werte;
    werte.benennungen = s.benennungen;
    werte.aktionSK = s.aktionSK;
    werte.sonderserie = s.sonderserie;
    werte.spiele = static_cast<int>(s.geldspiele.size());
    for (int spiel = 0; spiel < werte.spiele; ++spiel) {
        const Terminalgeldspiel& g = s.geldspiele[spiel];
        werte.einsätze[spiel] = {g.klasse, g.poul, g.sieg, g.toto, g.serieA, g.serieB};
    }
    return werte;
}

QString Uhrtext(const QDateTime& wert)
{
    return DatumFormatieren(wert, u"dd.mm.yyyy hh:nn:ss");
}

int JahrNahe(int jahr, int bezugsjahr)
{
    // For 99 and 2024 the base is 2099, 75 years off, and 1999 wins at 25. A tie keeps the base:
    // 74 gives 2074, not 1974.
    const int basis = bezugsjahr - bezugsjahr % 100 + jahr;
    int bestes = basis;
    for (int kandidat : {basis - 100, basis + 100})
        if (std::abs(kandidat - bezugsjahr) < std::abs(bestes - bezugsjahr))
            bestes = kandidat;
    return bestes;
}

std::optional<QDateTime> UhrtextLesen(const QString& text, const QDate& bezug)
{
    static const QRegularExpression mitDatum(
        QStringLiteral(R"(^(\d\d)\.(\d\d)\.(\d\d|\d\d\d\d)(?: (\d\d):(\d\d):(\d\d))?$)"));
    // The three empty groups keep the time in groups 4 to 6, so both patterns share the code
    // below.
    static const QRegularExpression nurZeit(QStringLiteral(R"(^()()()(\d\d):(\d\d):(\d\d)$)"));
    const QString getrimmt = text.trimmed();
    auto treffer = mitDatum.match(getrimmt);
    if (!treffer.hasMatch())
        treffer = nurZeit.match(getrimmt);
    if (!treffer.hasMatch())
        return std::nullopt;
    QDate datum = Wanduhr::TagNull;
    if (treffer.capturedLength(1) > 0) {
        int jahr = treffer.captured(3).toInt();
        if (treffer.capturedLength(3) == 2)
            jahr = JahrNahe(jahr, bezug.year());
        datum = QDate(jahr, treffer.captured(2).toInt(), treffer.captured(1).toInt());
    }
    QTime zeit(0, 0);
    if (treffer.capturedLength(4) > 0)
        zeit = QTime(treffer.captured(4).toInt(), treffer.captured(5).toInt(),
                     treffer.captured(6).toInt());
    if (!datum.isValid() || !zeit.isValid())
        return std::nullopt;
    // UTC has no daylight-saving gap, so a wall-clock time such as 02:30 stays as read on the
    // night of a change.
    return QDateTime(datum, zeit, Qt::UTC);
}

} // namespace Zwischendaten
