#pragma once

#include "Leitungsoeffnung.h"

#include <QByteArray>
#include <functional>

// The line to a TauRIS terminal: the program's one serial control (CommHolen), which the
// control unit's link shares with other settings, so that every opening sets the port up for
// the terminal afresh. The program drives every exchange: it sends a prompt and collects the
// answer until the line has been quiet for the quiet interval; the caller closes the line after
// its last exchange. Answers are bytes as they came.

// The prompts.
inline const QByteArray TaurisSchreibbefehl = QByteArrayLiteral(">1");
inline const QByteArray TaurisErkennung = QByteArrayLiteral(">3");
inline const QByteArray TaurisAuslesen = QByteArrayLiteral(">5");

// Milliseconds of quiet after the last bytes seen that end an answer (scaled by the time
// service): a silent terminal costs this and answers nothing.
inline constexpr int TaurisRuhezeit = 2000;

// `TaurisCOM` of section "Kommunikation" reads exactly "na": no terminal is connected.
bool KeinTerminal();

// Opens the terminal's port with section "Kommunikation": no terminal (KeinTerminal) gives
// false and nothing else happens; otherwise its number names the port (0, as for any other
// text, keeps the port number the control has), "9600,N,8,1", input length 0, and whatever
// waited is discarded. On any failure shows "Beim Öffnen der TauRIS-Schnittstelle ist Fehler
// <n> aufgetreten!" with the description (through `melden` where given) and returns false; the
// port stays as the failure left it.
bool TaurisPortOeffnen(const Öffnungsmeldung& melden = {});

// Sends the prompt and collects everything that arrives until no bytes have been seen waiting
// for the quiet interval, serving the event loop meanwhile unless `mitEreignissen` is off (the
// collecting window takes a read-out without letting a click in); `empfangen` sees the answer
// so far after each pass that brought bytes. Empty when nothing came. The line must be open
// (TaurisPortOeffnen). Throws Fehler 91 without a serial control, 8018 on a closed port, 57
// when the line fails.
QByteArray TaurisAbfrage(const QByteArray& prompt, bool mitEreignissen = true,
                         const std::function<void(const QByteArray& bisher)>& empfangen = {});

// Closes the program's serial control when it is open.
void TaurisPortSchließen();
