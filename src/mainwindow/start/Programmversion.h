#pragma once

// A program version as the update server and the about window write it.
struct Versionsnummer
{
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
};

// The running program's version, compiled in as major.minor.revision.
Versionsnummer Programmversion();
