#include "Vorpruefung.h"

#include "Codepage.h"

#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

bool Bom(const QByteArray& inhalt)
{
    return inhalt.startsWith("\xEF\xBB\xBF") || inhalt.startsWith("\xFF\xFE") ||
           inhalt.startsWith("\xFE\xFF");
}

// A control byte other than tab, CR, LF and a final end-of-file mark; NUL included.
bool Steuerzeichen(const QByteArray& inhalt)
{
    for (qsizetype i = 0; i < inhalt.size(); ++i) {
        const auto b = static_cast<unsigned char>(inhalt[i]);
        if (b >= 0x20 || b == '\t' || b == '\r' || b == '\n')
            continue;
        if (b == 0x1A && i == inhalt.size() - 1)
            continue;
        return true;
    }
    return false;
}

// Valid UTF-8 with at least one multi-byte sequence: a CP1252 or CP850 file with umlauts is
// hardly ever valid UTF-8.
bool Utf8(const QByteArray& inhalt)
{
    bool mehrbyte = false;
    for (const char c : inhalt)
        if (static_cast<unsigned char>(c) >= 0x80) {
            mehrbyte = true;
            break;
        }
    if (!mehrbyte)
        return false;
    QStringDecoder dekodierer(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = dekodierer.decode(inhalt);
    Q_UNUSED(text)
    return !dekodierer.hasError();
}

// The line as its reader takes it.
QByteArrayView Lesart(QByteArrayView zeile, const Dateiart& art)
{
    return art.getrimmt ? GetrimmteAnsicht(zeile) : zeile;
}

// "27 bis 34" or "53": the columns of a field as an editor counts them.
QString Spaltenangabe(const Feld& feld, qsizetype versatz)
{
    return feld.von == feld.bis
               ? QString::number(feld.von + versatz)
               : QStringLiteral("%1 bis %2").arg(feld.von + versatz).arg(feld.bis + versatz);
}

// The characters of the columns as the refusal shows them: without blanks around them, unless
// there is nothing else.
QString Gezeigt(QByteArrayView satz, const Feld& feld)
{
    const QString text = Spaltentext(satz, feld.von, feld.bis);
    return text.isEmpty() ? Codepage::AusAnsi(Spalten(satz, feld.von, feld.bis)) : text;
}

// "hat in Zeile 3, Spalte 27 bis 34, keine Zahl: '...'.": a field holding what it may not.
QString Feldangabe(QByteArrayView satz, qsizetype versatz, qsizetype nummer, const Feld& feld,
                   const QString& was)
{
    return QStringLiteral("hat in Zeile %1, Spalte %2, %3: '%4'.")
        .arg(QString::number(nummer), Spaltenangabe(feld, versatz), was, Gezeigt(satz, feld));
}

// The length of the first record on a line that holds more than one of `beschreibung`, each in
// a form of its own (a line break lost); nothing for any other line. The records are sought from
// the line's start and from where each record found ends, each place once and each only up to
// the record's longest form (a record of fixed lengths: A, R), then the chains that reach the
// line's end from the last back: in time linear in the line's length.
std::optional<qsizetype> ErsterSatz(QByteArrayView satz, const Satzbeschreibung& beschreibung)
{
    // Too short to hold two: most lines.
    const qsizetype n = satz.size();
    if (n < 2 * beschreibung.Kürzeste(satz))
        return std::nullopt;
    // Each record in a form of its own: where it begins and its length, in the order of both.
    std::vector<std::pair<qsizetype, qsizetype>> sätze;
    std::vector<bool> erreicht(static_cast<size_t>(n) + 1, false);
    erreicht[0] = true;
    const qsizetype kürzeste = std::max(1, beschreibung.KürzesteForm());
    for (qsizetype anfang = 0; anfang < n; ++anfang) {
        if (!erreicht[static_cast<size_t>(anfang)])
            continue;
        const QByteArrayView rest = satz.sliced(anfang);
        const qsizetype längste = std::min<qsizetype>(beschreibung.Längste(rest), rest.size());
        for (qsizetype länge = kürzeste; länge <= längste; ++länge) {
            const QByteArrayView teil = rest.first(länge);
            if (beschreibung.Form(teil) && !beschreibung.Fehler(teil)) {
                sätze.emplace_back(anfang, länge);
                erreicht[static_cast<size_t>(anfang + länge)] = true;
            }
        }
    }
    // From where on the line is records up to its end.
    std::vector<bool> kette(static_cast<size_t>(n) + 1, false);
    kette[static_cast<size_t>(n)] = true;
    for (auto satz = sätze.rbegin(); satz != sätze.rend(); ++satz)
        if (kette[static_cast<size_t>(satz->first + satz->second)])
            kette[static_cast<size_t>(satz->first)] = true;
    for (const auto& [anfang, länge] : sätze) {
        if (anfang > 0)
            break;
        if (länge < n && kette[static_cast<size_t>(länge)])
            return länge;
    }
    return std::nullopt;
}

// What is wrong with a line the import reads as `beschreibung`, nothing when it may be read.
std::optional<QString> Zeilenfehler(const QByteArray& zeile, qsizetype nummer,
                                    const Satzbeschreibung* beschreibung, const Dateiart& art)
{
    const QByteArrayView satz = Lesart(zeile, art);
    const qsizetype versatz = satz.data() - zeile.constData();
    // Formed for a refusal only: the check runs per line.
    const auto zeilentext = [nummer] { return QString::number(nummer); };
    if (!beschreibung)
        return Feldangabe(satz, versatz, nummer, {1, 1}, QStringLiteral("keine Satzart"));
    // The reader passes a line of another length over with its message, two records too.
    if (art.andereLänge && !beschreibung->Form(satz))
        return std::nullopt;
    const auto fehler = beschreibung->Fehler(satz);
    if (!fehler)
        return std::nullopt;
    switch (fehler->art) {
    case Satzfehler::Art::Länge:
        if (fehler->spalten.bis > 0)
            return QStringLiteral("hat in Zeile %1 %2 Nach Spalte %3 geht die Zeile ohne "
                                  "Leerzeichen weiter.")
                .arg(zeilentext(), fehler->text, QString::number(fehler->spalten.bis + versatz));
        return QStringLiteral("hat in Zeile %1 %2").arg(zeilentext(), fehler->text);
    case Satzfehler::Art::Feld:
        return Feldangabe(satz, versatz, nummer, fehler->spalten, fehler->text);
    case Satzfehler::Art::Tabulator:
        return QStringLiteral("hat in Zeile %1, Spalte %2, einen Tabulator.")
            .arg(zeilentext(), Spaltenangabe(fehler->spalten, versatz));
    case Satzfehler::Art::Zeichensatz:
        return QStringLiteral("ist im falschen Zeichensatz geschrieben (Zeile %1, Spalte %2).")
            .arg(zeilentext(), Spaltenangabe(fehler->spalten, versatz));
    }
    return std::nullopt;
}

// "hat in Zeile 3 zwei Sätze in einer Zeile: der zweite beginnt in Spalte 64." for the first
// line that holds two records or more of a kind whose reader tells its record by the line's
// length; nothing when there is none.
std::optional<QString> Verbunden(const Dateizeilen& zeilen, const Dateiart& art)
{
    if (!art.andereLänge)
        return std::nullopt;
    const QList<const Satzbeschreibung*> sätze = art.lesarten(zeilen.zeilen).sätze;
    for (qsizetype i = 0; i < zeilen.zeilen.size(); ++i) {
        const QByteArrayView satz = Lesart(zeilen.zeilen[i], art);
        if (!sätze[i])
            continue;
        if (const auto erster = ErsterSatz(satz, *sätze[i]))
            return QStringLiteral("hat in Zeile %1 zwei Sätze in einer Zeile: der zweite beginnt "
                                  "in Spalte %2.")
                .arg(zeilen.nummern[i])
                .arg(*erster + 1 + (satz.data() - zeilen.zeilen[i].constData()));
    }
    return std::nullopt;
}

} // namespace

std::function<Lesarten(const QList<QByteArray>&)>
JeZeile(const Satzbeschreibung* (*satz)(QByteArrayView zeile), bool getrimmt)
{
    return [satz, getrimmt](const QList<QByteArray>& zeilen) {
        Lesarten lesarten;
        lesarten.sätze.reserve(zeilen.size());
        for (const QByteArray& zeile : zeilen)
            lesarten.sätze << satz(getrimmt ? GetrimmteAnsicht(zeile) : QByteArrayView(zeile));
        return lesarten;
    };
}

std::optional<QString> Vorprüfung(const QByteArray& inhalt, const Dateizeilen& zeilen,
                                  const Dateiart& art)
{
    const QString utf = QStringLiteral("ist in UTF-8 oder UTF-16 gespeichert; Austauschdateien "
                                       "sind im Windows- oder DOS-Zeichensatz geschrieben.");
    if (Bom(inhalt))
        return utf;
    if (Steuerzeichen(inhalt))
        return QStringLiteral("ist keine Textdatei.");
    if (Utf8(inhalt))
        return utf;
    // The kind before the code page: a file of another kind has its texts in other columns,
    // and another code page there is no fault of its own.
    if (std::none_of(zeilen.zeilen.begin(), zeilen.zeilen.end(), [&](const QByteArray& zeile) {
            const QByteArrayView satz = Lesart(zeile, art);
            // Lent, not copied: the lines outlive the check.
            return art.istSatz(QByteArray::fromRawData(satz.data(), satz.size()));
        }))
        // Records that lost their line breaks are not taken for another kind of file.
        return Verbunden(zeilen, art)
            .value_or(QStringLiteral("ist keine %1.").arg(art.bezeichnung));
    const Lesarten lesarten = art.lesarten(zeilen.zeilen);
    const QList<const Satzbeschreibung*>& sätze = lesarten.sätze;
    if (zeilen.letzteOffen) {
        const QByteArrayView letzte = Lesart(zeilen.zeilen.back(), art);
        // Cut when shorter than every form its record may take.
        if (!letzte.isEmpty() && sätze.back() && letzte.size() < sätze.back()->Kürzeste(letzte))
            return QStringLiteral("ist unvollständig: die letzte Zeile ist abgeschnitten.");
    }
    for (qsizetype i = 0; i < zeilen.zeilen.size(); ++i) {
        const QByteArray& zeile = zeilen.zeilen[i];
        if (GetrimmteAnsicht(zeile).isEmpty())
            continue;
        if (const auto fehler = Zeilenfehler(zeile, zeilen.nummern[i], sätze[i], art))
            return fehler;
    }
    if (lesarten.offenesEnde)
        return QStringLiteral("ist unvollständig: sie endet in Zeile %1 mit einem Züchtersatz, "
                              "dem kein weiterer Satz folgt.")
            .arg(zeilen.nummern[*lesarten.offenesEnde]);
    if (!art.zusammen)
        return std::nullopt;
    QList<QByteArrayView> ansichten;
    for (const QByteArray& zeile : zeilen.zeilen)
        ansichten << Lesart(zeile, art);
    const auto fehler = art.zusammen(ansichten, zeilen.nummern);
    if (!fehler)
        return std::nullopt;
    const QByteArray& zeile = zeilen.zeilen[fehler->zeile];
    const QByteArrayView satz = ansichten[fehler->zeile];
    return Feldangabe(satz, satz.data() - zeile.constData(), zeilen.nummern[fehler->zeile],
                      fehler->fehler.spalten, fehler->fehler.text);
}

QString Ablehnungstext(const QString& dateiname, const QString& grund)
{
    return QStringLiteral("Die Datei %1 %2\nDie Datenbank bleibt unverändert.")
        .arg(dateiname, grund);
}
