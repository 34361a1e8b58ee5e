#pragma once

#include <QList>
#include <QString>
#include <array>
#include <optional>

// The section "Kommunikation" of the program ini as a format: the thirteen keys that the
// communication settings dialog and the flight details dialog write, their value forms and how
// they are read, and the path of the club-striking program beside them. Each dialog keeps its
// own rules for loading the values into its lists and for the defaults. The port paths
// `COM<n>Pfad` of the same section belong to Portzuordnung and are never written here.
namespace Kommunikation {

enum class Schlüssel {
    PlovaCOM,
    TaurisCOM,
    ClubaCOM,
    UnikonCOM,
    Klubabschlag,
    Klubabschlag_Funkuhr,
    PlovaTimeout,
    Direktmodus,
    MUX,
    RingKontrolle,
    ZuordnenRingInfo,
    DataSicom,
    Echtzeit,
};

// The key's name in the ini ("ClubaCOM"; names match without regard to case).
QString Name(Schlüssel schlüssel);

// The stored port of a device family that is not there (TauRIS terminal, club-striking unit).
inline const QString KeinGerät = QStringLiteral("na");

// The full path of the club-striking program, written as soon as it is found.
inline const QString ClubAbsPfad = QStringLiteral("ClubAbsPfad");
// The club-striking program's file name.
inline const QString Clubprogramm = QStringLiteral("PLOVAClubabschlag.exe");

// Keys that no dialog writes: the control unit link's settings text ("9600,O,8,1" form, read
// as text), and the two waits of the direct-mode connection in milliseconds (read as numbers;
// the connection writes its defaults back for 0).
inline const QString ESAComSet = QStringLiteral("ESAComSet");
inline const QString Direkttmr = QStringLiteral("direkttmr");
inline const QString Direkttmr2 = QStringLiteral("direkttmr2");

// The dark scheme of the real-time reading window's live view, kept from one opening to the
// next: written "1" or "0", on when it reads as the number 1 (missing: off).
inline const QString TVAnsicht = QStringLiteral("TVAnsicht");
bool TVAnsichtLesen();
void TVAnsichtSchreiben(bool dunkel);

// One key read as a number, as Lesen reads numbers (missing, no leading number or beyond the
// 32-bit range: 0), for a reader with a rule of its own: the reading windows take club striking
// as on when `Klubabschlag` is not 0, and direct mode when `Direktmodus` is 1.
qint32 ZahlLesen(Schlüssel schlüssel);

// The thirteen values.
struct Werte
{
    // Port number of the Plova control unit (0 when missing). Nothing: the stored key stays as
    // it is (a dialog with no port to offer).
    std::optional<qint32> plovaCOM = 0;
    // Ports of the TauRIS terminal and the club-striking unit as stored: the port number as text
    // (Porttext), "na" for none; any other text names no port (Portnummer).
    QString taurisCOM;
    QString clubaCOM;
    // The 1-based position of the chosen entry in the Unikon list (a position, not a port
    // number); 0: none.
    qint32 unikonCOM = 0;
    bool klubabschlag = false;
    bool klubabschlagFunkuhr = false;
    // Reply time-out of the Plova link in whole seconds; 0 leaves it to each reader's default.
    qint32 plovaTimeout = 0;
    bool direktmodus = false;
    bool mux = false;
    bool ringKontrolle = false;
    bool zuordnenRingInfo = false;
    bool dataSicom = false;
    bool echtzeit = false;
};

// The six link options as the dialogs show them, in the order they are set on loading (the
// fancier check before the writing of ring information, which checks it too).
inline constexpr std::array<bool Werte::*, 6> Optionen{&Werte::direktmodus,      &Werte::mux,
                                                       &Werte::ringKontrolle,    &Werte::echtzeit,
                                                       &Werte::zuordnenRingInfo, &Werte::dataSicom};

// Reads the section at once. Numbers are read as LongValue reads them; a missing key, a text
// without a leading number and a number beyond the 32-bit range give 0. `Klubabschlag`,
// `Klubabschlag_Funkuhr`, `Direktmodus`, `MUX` and `RingKontrolle` are on when their number is 1;
// `ZuordnenRingInfo` and `DataSicom` when the text is "1"; `Echtzeit` when it is "True".
Werte Lesen();

// Writes the keys named, one by one in the order given, each in its value form: port numbers,
// positions and the time-out as decimal text, the two port texts as they are, the switches as
// "1" or "0", `Echtzeit` as "True" or "False". `PlovaCOM` without a value is not written.
void Schreiben(const Werte& werte, const QList<Schlüssel>& reihenfolge);

// The port number a stored port text names ("3", " 3"); nothing for "na", an empty or any
// other text.
std::optional<int> Portnummer(const QString& text);
// The stored form of a port choice: the number as text, "na" for none.
QString Porttext(std::optional<int> nummer);

// Makes sure `ClubAbsPfad` names the club-striking program. True at once when it names an
// existing file. Else the default location, the folder of 32-bit programs
// (Spezialordner_ermitteln(42); skipped while none is set) followed by
// "PLOVA CLUB-Abschlag/PLOVAClubabschlag.exe", when that file exists; else the file chosen in
// the file dialog when its path contains "PLOVAClubabschlag.exe" and the file exists. Either is
// written to `ClubAbsPfad` at once and gives true. False when the user cancels the file dialog
// or chooses another file; the key then stays as it was.
bool ClubprogrammSuchen();

} // namespace Kommunikation
