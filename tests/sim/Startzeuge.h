#pragma once

#include "Abwarten.h"

#include <QString>
#include <QStringList>
#include <optional>

// The stand-in outside program (Startzeugenprogramm.cpp) as a test uses it: copied under the
// name and into the folder where the program is to find it, then asked what it was started with.
namespace Startzeuge {

// Copies the stand-in to `ziel` (its folders created, a file there replaced) and makes it
// executable; false when that fails.
bool Anlegen(const QString& ziel);
// The same for another stand-in's program file `programm`.
bool Kopieren(const QString& programm, const QString& ziel);

// Puts at `ziel` a file marked executable whose bytes are of no format this system runs: a
// program that does not start. False when that fails.
bool UnstartbaresAnlegen(const QString& ziel);

// What the copy at `ziel` recorded once it ran, one line each: its working folder (another
// stand-in: what it writes first), then its arguments. Waits until the record appears, at most
// `höchstensMs` (a bound against a hanging test, not a measurement: 0 looks once); nothing when
// the copy did not run.
std::optional<QStringList> Aufruf(const QString& ziel, int höchstensMs = Hängegrenze);

} // namespace Startzeuge
