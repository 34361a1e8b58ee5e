/*
 * Translates the communication settings between the program ini and the struct Werte, and finds
 * the club-striking program. Lesen takes the section once and converts each key from that one
 * reading; Schreiben goes the other way, with Name giving the key and Text its stored form. The
 * value forms in Text and the comparisons in Lesen must therefore match. ClubprogrammSuchen works
 * apart from Werte and keeps its result in the same section under a key of its own.
 */
#include "Kommunikationseinstellungen.h"

#include "Dateitests.h"
#include "Fehler.h"
#include "Globale.h"
#include "MsgBox.h"
#include "Portzuordnung.h"
#include "Spezialordner.h"

namespace Kommunikation {

namespace {

// The folder of 32-bit programs, where the club-striking program installs itself.
constexpr qint32 Programme32 = 42;

// A number that does not fit the 32-bit range is as unreadable as a text without one.
qint32 Zahl(const Iniabschnitt& abschnitt, const QString& name)
{
    try {
        return abschnitt.LongValue(name);
    } catch (const Fehler& fehler) {
        // Only the overflow becomes 0; any other error goes on to the caller.
        if (fehler.Nummer() != Fehlernummer::Überlauf)
            throw;
        return 0;
    }
}

qint32 Zahl(const Iniabschnitt& abschnitt, Schlüssel schlüssel)
{
    return Zahl(abschnitt, Name(schlüssel));
}

Iniabschnitt AbschnittLesen()
{
    // One section is asked for, so the first entry of the result is the one wanted.
    return ProgrammIni.Abschnitte({Portzuordnung::Abschnitt}).first();
}

QString Schalter(bool an)
{
    return an ? QStringLiteral("1") : QStringLiteral("0");
}

// The text a key is written as; nothing for a key that is not to be written.
std::optional<QString> Text(const Werte& w, Schlüssel schlüssel)
{
    switch (schlüssel) {
    case Schlüssel::PlovaCOM:
        // An empty value means "leave the stored key alone", which differs from 0: that one is
        // written as "0".
        return w.plovaCOM ? std::optional(QString::number(*w.plovaCOM)) : std::nullopt;
    case Schlüssel::TaurisCOM:
        return w.taurisCOM;
    case Schlüssel::ClubaCOM:
        return w.clubaCOM;
    case Schlüssel::UnikonCOM:
        return QString::number(w.unikonCOM);
    case Schlüssel::Klubabschlag:
        return Schalter(w.klubabschlag);
    case Schlüssel::Klubabschlag_Funkuhr:
        return Schalter(w.klubabschlagFunkuhr);
    case Schlüssel::PlovaTimeout:
        return QString::number(w.plovaTimeout);
    case Schlüssel::Direktmodus:
        return Schalter(w.direktmodus);
    case Schlüssel::MUX:
        return Schalter(w.mux);
    case Schlüssel::RingKontrolle:
        return Schalter(w.ringKontrolle);
    case Schlüssel::ZuordnenRingInfo:
        return Schalter(w.zuordnenRingInfo);
    case Schlüssel::DataSicom:
        return Schalter(w.dataSicom);
    case Schlüssel::Echtzeit:
        // Lesen compares with exactly "True", so a change of spelling or case here would make the
        // option read as off.
        return w.echtzeit ? QStringLiteral("True") : QStringLiteral("False");
    }
    // Reached only by a value without a case above; Schreiben then leaves that key out. A new key
    // needs its case here and in Name, and its line in Lesen.
    return std::nullopt;
}

void PfadSchreiben(const QString& pfad)
{
    ProgrammIni.StringValue(Portzuordnung::Abschnitt, ClubAbsPfad, pfad);
}

} // namespace

// These names are the storage format: with one changed, a value already stored under the old name
// is no longer found.
QString Name(Schlüssel schlüssel)
{
    switch (schlüssel) {
    case Schlüssel::PlovaCOM:
        return QStringLiteral("PlovaCOM");
    case Schlüssel::TaurisCOM:
        return QStringLiteral("TaurisCOM");
    case Schlüssel::ClubaCOM:
        return QStringLiteral("ClubaCOM");
    case Schlüssel::UnikonCOM:
        return QStringLiteral("UnikonCOM");
    case Schlüssel::Klubabschlag:
        return QStringLiteral("Klubabschlag");
    case Schlüssel::Klubabschlag_Funkuhr:
        return QStringLiteral("Klubabschlag_Funkuhr");
    case Schlüssel::PlovaTimeout:
        return QStringLiteral("PlovaTimeout");
    case Schlüssel::Direktmodus:
        return QStringLiteral("Direktmodus");
    case Schlüssel::MUX:
        return QStringLiteral("MUX");
    case Schlüssel::RingKontrolle:
        return QStringLiteral("RingKontrolle");
    case Schlüssel::ZuordnenRingInfo:
        return QStringLiteral("ZuordnenRingInfo");
    case Schlüssel::DataSicom:
        return QStringLiteral("DataSicom");
    case Schlüssel::Echtzeit:
        return QStringLiteral("Echtzeit");
    }
    return {};
}

Werte Lesen()
{
    const Iniabschnitt a = AbschnittLesen();
    // Only the number 1 switches an option on; 0, 2 or an unreadable text leaves it off.
    const auto ein = [&a](Schlüssel s) { return Zahl(a, s) == 1; };
    const auto text = [&a](Schlüssel s) { return a.StringValue(Name(s)); };
    Werte w;
    // A missing key comes back as the value 0, not as an empty optional, so writing these values
    // back unchanged stores "0" for it.
    w.plovaCOM = Zahl(a, Schlüssel::PlovaCOM);
    w.taurisCOM = text(Schlüssel::TaurisCOM);
    w.clubaCOM = text(Schlüssel::ClubaCOM);
    w.unikonCOM = Zahl(a, Schlüssel::UnikonCOM);
    w.klubabschlag = ein(Schlüssel::Klubabschlag);
    w.klubabschlagFunkuhr = ein(Schlüssel::Klubabschlag_Funkuhr);
    w.plovaTimeout = Zahl(a, Schlüssel::PlovaTimeout);
    w.direktmodus = ein(Schlüssel::Direktmodus);
    w.mux = ein(Schlüssel::MUX);
    w.ringKontrolle = ein(Schlüssel::RingKontrolle);
    // This switch and the next are compared as text and do not pass through Zahl, so a stored "1 "
    // or "1x" is not taken for its leading number.
    w.zuordnenRingInfo = text(Schlüssel::ZuordnenRingInfo) == QLatin1String("1");
    w.dataSicom = text(Schlüssel::DataSicom) == QLatin1String("1");
    w.echtzeit = text(Schlüssel::Echtzeit) == QLatin1String("True");
    return w;
}

void Schreiben(const Werte& werte, const QList<Schlüssel>& reihenfolge)
{
    // The entries are collected first and handed over in a single call, in the caller's order; an
    // empty optional from Text adds no entry.
    QList<Inieintrag> einträge;
    for (Schlüssel schlüssel : reihenfolge) {
        if (const std::optional<QString> text = Text(werte, schlüssel))
            einträge.append({Portzuordnung::Abschnitt, Name(schlüssel), *text});
    }
    ProgrammIni.Schreiben(einträge);
}

qint32 ZahlLesen(Schlüssel schlüssel)
{
    // Reads the section anew on each call; for several values at once Lesen needs only one
    // reading.
    return Zahl(AbschnittLesen(), schlüssel);
}

bool TVAnsichtLesen()
{
    return Zahl(AbschnittLesen(), TVAnsicht) == 1;
}

void TVAnsichtSchreiben(bool dunkel)
{
    ProgrammIni.StringValue(Portzuordnung::Abschnitt, TVAnsicht, Schalter(dunkel));
}

// Reverses Porttext: 3 becomes "3" and comes back as 3, while "na" is no number and comes back as
// nothing. The range is left to the caller, so "0" gives 0, not nothing.
std::optional<int> Portnummer(const QString& text)
{
    bool zahl = false;
    const int nummer = text.trimmed().toInt(&zahl);
    return zahl ? std::optional(nummer) : std::nullopt;
}

QString Porttext(std::optional<int> nummer)
{
    return nummer ? QString::number(*nummer) : KeinGerät;
}

bool ClubprogrammSuchen()
{
    // The three sources are tried from the least to the most trouble for the user: the stored
    // path, the default folder, then the file dialog. Each one ends the search when it succeeds.
    if (DateiExistiert(ProgrammIni.StringValue(Portzuordnung::Abschnitt, ClubAbsPfad)))
        return true;
    const QString ordner = Spezialordner_ermitteln(Programme32);
    // Without a folder the joined path would no longer point to the default location, so this step
    // is skipped and the dialog follows.
    if (!ordner.isEmpty()) {
        // Stored as the folder spells the name, so that the program starts from it here too.
        const QString vorgabe = DateiFinden(PfadVerbinden(
            PfadVerbinden(ordner, QStringLiteral("PLOVA CLUB-Abschlag")), Clubprogramm));
        if (!vorgabe.isEmpty()) {
            PfadSchreiben(vorgabe);
            return true;
        }
    }
    Dateiwahl wahl;
    wahl.titel = QStringLiteral("PLOVAClubabschlag");
    wahl.filter = QStringLiteral("PLOVAClubabschlag (PLOVAClubabschlag.exe)");
    const QString gewählt = DateiWählen(wahl);
    // The name is looked for in the whole path and with regard to case. Both tests come before the
    // writing, so a refused choice leaves the stored path untouched.
    if (!gewählt.contains(Clubprogramm) || !DateiExistiert(gewählt))
        return false;
    PfadSchreiben(gewählt);
    return true;
}

} // namespace Kommunikation
