#pragma once

#include "Fehler.h"

#include <exception>

// "Fehler <n> ist in der Prozedur '<prozedur>' aufgetreten!" + line break + description,
// shown with the exclamation icon. An empty procedure gives "Fehler <n> ist aufgetreten!".
void Fehler_anzeigen(const Fehler& fehler, const QString& prozedur = {});

// The same for any std::exception that is no Fehler (number 0 stands for "unknown").
void Fehler_anzeigen(const std::exception& fehler, const QString& prozedur = {});
