// Must not compile in helfer: the database layer lies above it.
#include "Datenbankverbindung.h"
