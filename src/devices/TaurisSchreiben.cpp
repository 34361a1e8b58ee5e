#include "TaurisSchreiben.h"

#include "Codepage.h"
#include "Datenbankverbindung.h"
#include "Datensatzgruppe.h"
#include "Fehler.h"

namespace {

constexpr int Namenslänge = 20;

void Wort(QByteArray& bytes, qint64 wert)
{
    bytes.append(char(wert >> 8 & 0xFF)).append(char(wert & 0xFF));
}

} // namespace

Terminalzüchter TerminalzüchterLesen(Datenbankverbindung& db, qint32 id)
{
    const Datensatzgruppe züchter =
        db.Abfrage(QStringLiteral("SELECT KV, RV, VNr, ZNr, Name FROM Züchter WHERE ID=?"), {id});
    if (züchter.Ende())
        throw Fehler(Fehlernummer::KeinAktuellerDatensatz);
    return {Ganzzahlwert(Pflichtwert(züchter, "KV")), Ganzzahlwert(Pflichtwert(züchter, "RV")),
            Ganzzahlwert(Pflichtwert(züchter, "VNr")), Ganzzahlwert(Pflichtwert(züchter, "ZNr")),
            züchter.Wert("Name").toString()};
}

Eintragsfehler EintragPrüfen(const Terminalzüchter& z)
{
    // A negative number has no place in the frame's unsigned bytes.
    if (z.kv > 999 || z.rv > 99 || z.vNr > 99 || z.zNr > 99 || z.kv < 0 || z.rv < 0 || z.vNr < 0 ||
        z.zNr < 0)
        return Eintragsfehler::Nummern;
    for (const char byte : Codepage::AlsOem(z.name)) {
        const auto code = static_cast<quint8>(byte);
        if (code < 32 || code > 126)
            return Eintragsfehler::Name;
    }
    return Eintragsfehler::Keiner;
}

QByteArray Schreibrahmen(const Terminalzüchter& züchter, const QList<QByteArray>& sätze,
                         const QDateTime& jetzt)
{
    const qint64 p = sätze.size();
    QByteArray rahmen(">1");
    Wort(rahmen, 27 + 15 * p);
    Wort(rahmen, züchter.kv);
    rahmen.append(char(züchter.rv)).append(char(züchter.vNr)).append(char(züchter.zNr));
    rahmen += Codepage::AlsOem(züchter.name.left(Namenslänge)).leftJustified(Namenslänge, ' ');
    Wort(rahmen, p);
    for (const QByteArray& satz : sätze)
        rahmen += satz;
    const QDate tag = jetzt.date();
    const QTime zeit = jetzt.time();
    rahmen.append('>').append(char(tag.day())).append(char(tag.month()));
    rahmen.append(char(tag.year() % 100)).append(char(tag.dayOfWeek()));
    return rahmen.append(char(zeit.hour())).append(char(zeit.minute())).append(char(zeit.second()));
}
