#pragma once

#include "Fehler.h"

#include <exception>

// "Fehler <n> ist in der Prozedur '<prozedur>' aufgetreten!" + line break + description; an
// empty procedure gives "Fehler <n> ist aufgetreten!". Any std::exception that is no Fehler has
// the number 0 ("unknown").
QString Fehlertext(const std::exception& fehler, const QString& prozedur = {});

// Fehlertext shown with the exclamation icon.
void Fehler_anzeigen(const Fehler& fehler, const QString& prozedur = {});

// The same for any std::exception.
void Fehler_anzeigen(const std::exception& fehler, const QString& prozedur = {});
