#include "Flugdatenimport.h"
#include "Satzbeschreibung.h"
#include "Satzgang.h"
#include "Uebergabedatei.h"
#include "Vorpruefung.h"

#include <algorithm>

using namespace Übergabedatei;

namespace {

char Satztyp(QByteArrayView zeile)
{
    return zeile.isEmpty() ? ' ' : zeile.at(0);
}

// The clock record as the transfer files' reader takes it besides: the key alone, a letter as
// the clock or first in the times (clock 3, no times), and any character in column 34, which it
// does not read.
const Satzbeschreibung& FremdeUhr()
{
    static const Satzbeschreibung satz = Uhrbeschreibung().Anders(
        {Inhaltsfeld(Schlüssel, Feldinhalt::Zahl, Schreibweise::Wie, true),
         Inhaltsfeld(Uhr::Uhrnummer, Feldinhalt::UhrOderBuchstabe, Schreibweise::Zahl, true),
         Inhaltsfeld(Uhr::Gestellt, Feldinhalt::ZeitenOderBuchstabe, Schreibweise::Datum, true),
         Inhaltsfeld(Uhr::Fernabschlag, Feldinhalt::Ungelesen, Schreibweise::Wie)});
    return satz;
}

// The fancier record as the transfer files' reader takes it: it reads nothing from column 45
// on, but the membership number of the longer form still takes its columns.
const Satzbeschreibung& FremderZüchter()
{
    static const Satzbeschreibung satz =
        Züchterbeschreibung().Anders({Zahlfeld(Züchter::MGNummer, Feldinhalt::Ungelesen)});
    return satz;
}

// What the readers' record loop does with each line, by the walk it takes (Satzgang).
enum class Rolle : quint8 {
    Ungelesen,      // passed over unread while the loop seeks the next fancier record
    Oben,           // between blocks without opening one: its first character is read
    Vorneoben,      // so before the first block, no header in the header's place: there the
                    // header stands out of order when a line before it took its place
    Schlüssel,      // ends a block by its key, or is a fancier record refused for a zero
                    // number: a key read shifted shows in the whole record
    Kopfübergangen, // a transfer file's header
    Blockzeile,     // a line of the block's fancier: a clock, pigeon or stake record is read
    Gelesen,        // read as its record: the W file's header, a fancier record, the W file's
                    // next-race record
};

class Rollenverteilung : public Satzgang
{
public:
    explicit Rollenverteilung(qsizetype zeilen) : m_rollen(zeilen, Rolle::Ungelesen) {}
    const QList<Rolle>& Rollen() const { return m_rollen; }
    const std::optional<qsizetype>& Ende() const { return m_ende; }

private:
    void Setzen(qsizetype zeile, Rolle rolle)
    {
        m_rollen[zeile] = std::max(m_rollen[zeile], rolle);
    }

    void Kopfsatz(qsizetype zeile) override
    {
        m_kopf = true;
        Setzen(zeile, Rolle::Gelesen);
    }
    void Kopfübergangen(qsizetype zeile) override
    {
        m_kopf = true;
        Setzen(zeile, Rolle::Kopfübergangen);
    }
    void Nullnummer(qsizetype zeile) override
    {
        m_block = true;
        Setzen(zeile, Rolle::Schlüssel);
    }
    void Züchtersatz(qsizetype zeile, qint64, qint64) override
    {
        m_block = true;
        Setzen(zeile, Rolle::Gelesen);
    }
    void OffenesEnde(qsizetype zeile) override { m_ende = zeile; }
    void Blocksatz(qsizetype zeile) override { Setzen(zeile, Rolle::Blockzeile); }
    void Fremdschlüssel(qsizetype zeile) override { Setzen(zeile, Rolle::Schlüssel); }
    void Blockende() override {}
    void Folgeflugsatz(qsizetype zeile) override { Setzen(zeile, Rolle::Gelesen); }
    void Obenzeile(qsizetype zeile) override
    {
        Setzen(zeile, m_kopf || m_block ? Rolle::Oben : Rolle::Vorneoben);
    }
    void Reihenfolge() override {}

    QList<Rolle> m_rollen;
    std::optional<qsizetype> m_ende;
    bool m_kopf = false;  // a header in the header's place
    bool m_block = false; // a fancier record has been read
};

// The record of type "0" to "5" as the dialect's reader reads it.
const Satzbeschreibung& Satzlesart(QByteArrayView zeile, const Importdialekt& dialekt)
{
    switch (Satztyp(zeile)) {
    case '0':
        return Kopfbeschreibung();
    case '1':
        return dialekt.züchterlänge >= Züchter::MGNummer.bis ? Züchterbeschreibung()
                                                             : FremderZüchter();
    case '2':
        return dialekt.uhrDreiErsatz ? FremdeUhr() : Uhrbeschreibung();
    case '3':
        return Taubenbeschreibung(
            RingMitVerband(Spaltentext(zeile, Taube::Kennung.von, Taube::Kennung.bis).toUpper()));
    case '4':
        return Geldbeschreibung();
    default:
        return Folgeflugbeschreibung();
    }
}

// The record a line is read as, by its type and what the loop does with it: Freizeile for a
// line of which no reader reads more than its first character, whatever that is; nothing for a
// "0" where the loop reads a record but in the header's place: a record that lost its type. A
// sound header out of its place before the first block, after a line that took the header's
// place (an empty line, a second version line), is the header that the loop passes over as
// out of order: judged as the header it is, the line before it is not blamed on it.
const Satzbeschreibung* Beschreibung(QByteArrayView zeile, Rolle rolle,
                                     const Importdialekt& dialekt)
{
    const char art = Satztyp(zeile);
    switch (rolle) {
    case Rolle::Ungelesen:
    case Rolle::Kopfübergangen:
        return &Freizeile();
    case Rolle::Gelesen:
        return &Satzlesart(zeile, dialekt);
    case Rolle::Vorneoben:
        if (art == '0' && !Kopfbeschreibung().Fehler(zeile))
            return &Kopfbeschreibung();
        break;
    case Rolle::Oben:
        break;
    case Rolle::Schlüssel:
        if (art >= '1' && art <= '4')
            return &Satzlesart(zeile, dialekt);
        break;
    case Rolle::Blockzeile:
        if (art >= '2' && art <= '4')
            return &Satzlesart(zeile, dialekt);
        break;
    }
    return art == '0' ? nullptr : &Freizeile();
}

} // namespace

Dateiart Flugdatendatei(const Importdialekt& dialekt)
{
    return {.bezeichnung = QStringLiteral("Übergabedatei"),
            // A blank may stand for a leading zero of the key.
            .istSatz =
                [](const QByteArray& zeile) {
                    const QByteArrayView schlüssel =
                        Spaltenansicht(zeile, Schlüssel.von, Schlüssel.bis);
                    return Satztyp(zeile) == '1' && schlüssel.size() == Schlüssel.Stellen() &&
                           GetrimmteAnsicht(schlüssel).size() > 0 &&
                           std::all_of(schlüssel.begin(), schlüssel.end(),
                                       [](char c) { return (c >= '0' && c <= '9') || c == ' '; });
                },
            .lesarten =
                [&dialekt](const QList<QByteArray>& zeilen) {
                    Rollenverteilung verteilung(zeilen.size());
                    verteilung.Gehen(zeilen, dialekt);
                    Lesarten lesarten;
                    lesarten.sätze.reserve(zeilen.size());
                    for (qsizetype i = 0; i < zeilen.size(); ++i)
                        lesarten.sätze << Beschreibung(zeilen[i], verteilung.Rollen()[i], dialekt);
                    lesarten.offenesEnde = verteilung.Ende();
                    return lesarten;
                },
            .getrimmt = false};
}
