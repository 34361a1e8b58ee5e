// Must not compile in a library below the main window: the main list's rows are read through
// the columns in core, never through the main window's headers.
#include "Hauptliste.h"
