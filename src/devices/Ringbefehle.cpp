/*
 * Carries the ring commands from a read result to a message, a write or a stored assignment. For a
 * write, the number from Zuechterkennzahl goes with the read result into NachLesenSchreiben, which
 * compares texts, asks where needed and hands over to RingBeschreiben. For an assignment,
 * RingZulässig and InformationPflicht judge the ring number alone, and RingZuordnen moves the ring
 * between pigeons in the database. The functions keep no state of their own; they depend on
 * ProgrammIni, the link's constants and the flag RingUeberschreiben.
 */
#include "Ringbefehle.h"

#include "Datenbankverbindung.h"
#include "Globale.h"
#include "Kommunikationseinstellungen.h"
#include "MsgBox.h"
#include "Plovaprotokoll.h"
#include "Portzuordnung.h"
#include "Ringantenne.h"
#include "Ringblock.h"
#include "Ringnummern.h"
#include "Texthelfer.h"
#include "ZuechterNummerText.h"

namespace Ringbefehle {

namespace {

// Must stay above LeseZeitüberschreitung, whose initialiser appends it: constants of one source
// file are initialised in the order of their definition.
const QString PrüfenESA = QStringLiteral("\nPrüfen Sie die Kommunikation zur ESA.");
const QString LeseZeitüberschreitung =
    QStringLiteral("Zeitüberschreitung beim Lesen der Ringinformationen!") + PrüfenESA;

void Warnen(const QString& text)
{
    MsgBox(text, vbExclamation);
}

// The first two bytes of a ring number, from its first four hexadecimal characters.
std::pair<quint8, quint8> Anfangsbytes(const QByteArray& ring)
{
    // "AB12..." gives 0xAB and 0x12. A ring shorter than four characters gives 0 for a byte whose
    // characters are missing.
    return {static_cast<quint8>(ring.mid(0, 2).toUInt(nullptr, 16)),
            static_cast<quint8>(ring.mid(2, 2).toUInt(nullptr, 16))};
}

void Schreiben(Plovaverbindung& verbindung, Datenbankverbindung& db, qint64 kennzahl)
{
    RingBeschreiben(verbindung, db, Ringblockcodec::Züchtercode, kennzahl);
}

void Überschreiben(Plovaverbindung& verbindung, Datenbankverbindung& db, qint64 kennzahl)
{
    // RingInfoLoeschen swallows its failures, so the write follows even when the erase did not
    // succeed; only RingBeschreiben's control read shows what the ring holds in the end.
    RingInfoLoeschen(verbindung);
    Ringantenne::Pause(verbindung, 1000);
    Schreiben(verbindung, db, kennzahl);
}

// Another pigeon holding the ring. The question is put together while the pigeon's row is still
// current, because RingnummerText reads from that row, and is shown only after the query has
// ended.
struct Halter
{
    qint32 id = 0;
    qint32 züchterID = 0;
    QString frage;
};

} // namespace

bool RingKontrolle()
{
    return ProgrammIni.LongValue(Portzuordnung::Abschnitt,
                                 Kommunikation::Name(Kommunikation::Schlüssel::RingKontrolle)) != 0;
}

bool ZuordnenRingInfo()
{
    const QString text =
        ProgrammIni
            .StringValue(Portzuordnung::Abschnitt,
                         Kommunikation::Name(Kommunikation::Schlüssel::ZuordnenRingInfo))
            .trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    // "-1" and "1" are true, "0" is false. An empty text or a word such as "False" fails the
    // conversion and so ends as false too.
    bool zahl = false;
    const double wert = text.toDouble(&zahl);
    return zahl && wert != 0;
}

std::optional<qint64> Zuechterkennzahl(Datenbankverbindung& db, qint32 züchterID, bool zuordnen)
{
    Datensatzgruppe züchter =
        db.Abfrage(QStringLiteral("SELECT KV, RV, VNr, ZNr FROM Züchter WHERE ID=?"), {züchterID});
    if (züchter.Ende()) {
        Warnen(QStringLiteral("Unerwarteter Fehler: Züchter nicht gefunden!"));
        return std::nullopt;
    }
    const qint64 vnr = züchter.Zahl("VNr");
    if (vnr == 100) {
        Warnen(zuordnen
                   ? QStringLiteral("Ringe eines Fremdzüchters dürfen nicht zugeordnet werden!")
                   : QStringLiteral("Ringe eines Fremdzüchters dürfen nicht beschrieben werden!"));
        return std::nullopt;
    }
    // KV 12, RV 3, VNr 45 and ZNr 678 give 120000000 + 300000 + 45000 + 678 = 120345678. The parts
    // stay apart only while ZNr is below 1000 and VNr and RV are below 100; a larger one carries
    // into its neighbour. The sum can pass 32 bits, hence qint64.
    const qint64 kennzahl = züchter.Zahl("KV") * 10'000'000 + züchter.Zahl("RV") * 100'000 +
                            vnr * 1000 + züchter.Zahl("ZNr");
    // KV 1718 alone gives 17180000000, above the limit of 17179869183. RingblockKodieren would
    // throw an overflow for such a number, so it is turned away here with a message.
    if (kennzahl < 0 || kennzahl > Ringblockcodec::HöchsteNummer) {
        // A four-digit regional number can pass the 34 bits of the block.
        Warnen(QStringLiteral("Die Züchterkennung dieses Züchters paßt nicht in einen Ring!"));
        return std::nullopt;
    }
    return kennzahl;
}

QString Züchtertext(qint64 kennzahl)
{
    // Built by the same function that RingInfoLesen uses for a decoded block, so a plain string
    // comparison tells whether a ring carries this number.
    return Ringinformationstext(Ringblockcodec::Züchtercode, kennzahl);
}

void LeseergebnisMelden(quint8 ergebnis, const QString& text)
{
    switch (ergebnis) {
    case Ringantenne::Gelesen:
        MsgBox(QStringLiteral("Ring enthält folgende Information: ") + NummerMaske(text, 0),
               vbInformation);
        break;
    case Ringantenne::Leer:
        MsgBox(QStringLiteral("Ring enthält keine Informationen\n(ist noch nicht beschrieben "
                              "worden)."),
               vbInformation);
        break;
    case Ringantenne::Fehlerhaft:
        Warnen(QStringLiteral("Ringinformation konnte nicht ordnungsgemäß gelesen werden!"));
        break;
    case Ringantenne::NichtBeschreibbar:
        MsgBox(QStringLiteral("Dieser Ring ist nicht beschreibbar."), vbInformation);
        break;
    case Ringantenne::Zeitüberschreitung:
        Warnen(LeseZeitüberschreitung);
        break;
    // Prüffehler ends here; `text` is then the raw wire text, not a decoded number, and is shown
    // without NummerMaske.
    default:
        Warnen(QStringLiteral("Ring enthält fehlerhafte Information (CRC-Fehler: ") + text +
               QStringLiteral(")!"));
        break;
    }
}

void NachLesenSchreiben(Plovaverbindung& verbindung, Datenbankverbindung& db, quint8 ergebnis,
                        const QString& text, qint64 kennzahl)
{
    switch (ergebnis) {
    case Ringantenne::Gelesen:
        // Tested before RingUeberschreiben, so a ring that already holds this number is not erased
        // and rewritten even when overwriting without a question is switched on.
        if (text == Züchtertext(kennzahl)) {
            MsgBox(QStringLiteral("Ring ist bereits mit Daten des Züchters beschrieben."),
                   vbInformation);
        } else if (RingUeberschreiben ||
                   MsgBox(QStringLiteral("Ring ist breits mit Daten eines anderen Züchters "
                                         "beschrieben!\nRinginfo: ") +
                              NummerMaske(text, 0) +
                              QStringLiteral("\nWenn der Nachweis des Ringeigentums erbracht ist, "
                                             "können Sie die Ringinformationen überschreiben!\n"
                                             "Wollen Sie die Ringinformation überschreiben?"),
                          vbYesNo | vbInformation | vbDefaultButton2) == vbYes) {
            Überschreiben(verbindung, db, kennzahl);
        }
        break;
    case Ringantenne::Leer:
        Ringantenne::Pause(verbindung, 1000);
        Schreiben(verbindung, db, kennzahl);
        break;
    // Whose data the ring holds is unknown in both cases, so nothing is written, not even under
    // RingUeberschreiben.
    case Ringantenne::Fehlerhaft:
    case Ringantenne::Prüffehler:
        Warnen(QStringLiteral("Ring konnte nicht beschrieben werden, \nweil die derzeitige "
                              "Ringinformation\nnicht gelesen werden konnte!"));
        break;
    case Ringantenne::NichtBeschreibbar:
        Warnen(QStringLiteral("Dieser Ring ist nicht beschreibbar!"));
        break;
    default:
        Warnen(LeseZeitüberschreitung);
        break;
    }
}

bool RingZulässig(const QByteArray& ring)
{
    if (ring.startsWith("40"))
        return false;
    const Plovaprotokoll::Konstanten k = Plovaprotokoll::Lesen();
    if (!k.ringmaske || !k.ringsperre)
        return true;
    const auto [erstes, zweites] = Anfangsbytes(ring);
    // The first byte must equal the lock value under the mask and the second must reach it. With
    // mask 0xF0 and lock value 0x50, a ring starting "5A6B" gives 0x50 and 0x60 and is refused,
    // while "5A3B" gives 0x50 and 0x30 and passes.
    return !((erstes & *k.ringmaske) == *k.ringsperre && (zweites & *k.ringmaske) >= *k.ringsperre);
}

bool InformationPflicht(const QByteArray& ring)
{
    const Plovaprotokoll::Konstanten k = Plovaprotokoll::Lesen();
    if (!k.ringmaske)
        return false;
    const quint8 erstes = Anfangsbytes(ring).first & *k.ringmaske;
    // The range includes both ends and counts only when both are set; the single value is an
    // independent second way to match. With neither set the result is false.
    return (k.ringfamilieVon && k.ringfamilieBis && erstes >= *k.ringfamilieVon &&
            erstes <= *k.ringfamilieBis) ||
           (k.ringfamilieWert && erstes == *k.ringfamilieWert);
}

Zuordnung RingZuordnen(Datenbankverbindung& db, const QByteArray& ring, qint32 taubenID,
                       qint32 aktZüchterID, const QString& text)
{
    // The search and the update below share this form with "FF"; a search for the bare eight
    // characters would miss rings stored here.
    const QString ering = QString::fromLatin1(ring) + QStringLiteral("FF");
    Zuordnung zuordnung;
    QList<Halter> halter;
    {
        Datensatzgruppe rs =
            db.Abfrage(QStringLiteral("SELECT * FROM Tauben WHERE ERing=? AND ID<>? ORDER BY ID"),
                       {ering, taubenID});
        for (; !rs.Ende(); rs.ZumNächsten()) {
            const auto züchterID = static_cast<qint32>(rs.Zahl("ZüchterID"));
            halter.append({static_cast<qint32>(rs.Zahl("ID")), züchterID,
                           QStringLiteral("Der Ring ") + QString::fromLatin1(ring) +
                               QStringLiteral(" ist bereits zugeordnet!\nZüchter: ") +
                               ZuechterNummerText(db, züchterID, true) +
                               QStringLiteral("\nTaube: ") + RingnummerText(rs) +
                               QStringLiteral("\nWollen Sie, daß der Ring neu zugeordnet wird?")});
        }
    }
    // Every question before the writes: no question waits inside the transaction. A No
    // keeps the holders cleared before it and assigns nothing.
    qsizetype bejaht = 0;
    // Stops at the first No, so `bejaht` is also the length of the confirmed front part of the
    // list. With three holders and the answers Yes, Yes, No it is 2: two pigeons lose the ring,
    // the third keeps it, and `taubenID` gets nothing.
    while (bejaht < halter.size() && MsgBox(halter[bejaht].frage, vbYesNo | vbExclamation) == vbYes)
        ++bejaht;
    Transaktion transaktion(db);
    for (const Halter& h : halter.first(bejaht)) {
        db.Ausführen(QStringLiteral("UPDATE Tauben SET ERing=?, RingInfo='' WHERE ID=?"),
                     {KeinERing, h.id});
        // Holders of other fanciers are cleared as well but not reported, as the caller only
        // patches the lines of `aktZüchterID`.
        if (h.züchterID == aktZüchterID)
            zuordnung.geräumt.append(h.id);
    }
    // Also true when nobody else holds the ring (0 of 0), which assigns it without a question.
    const bool zuordnen = bejaht == halter.size();
    if (zuordnen)
        db.Ausführen(QStringLiteral("UPDATE Tauben SET ERing=?, RingInfo=? WHERE ID=?"),
                     {ering,
                      text == QString::fromLatin1(Ringblockcodec::LeererText) ? QString() : text,
                      taubenID});
    transaktion.Bestätigen();
    zuordnung.zugeordnet = zuordnen;
    return zuordnung;
}

} // namespace Ringbefehle
