#pragma once

#include <QtGlobal>

class Gerätesimulator;

// Every byte a simulated device has sent and received so far: the bytes the wire carried.
qsizetype Leitungsbytes(const Gerätesimulator& gerät);

// What a paced pseudo-terminal line costs on this machine beyond the wire time, without the
// program: single-byte exchanges of a bare client (plain reads and writes, no Qt) against an
// echoing simulator paced like the benchmarks' devices, as a ratio to their wire time (every
// byte both ways). A real wire hands a byte over in its wire time; a pseudo-terminal adds the
// wake-ups of two threads and of the kernel's buffer push to every exchange, which the
// benchmarks of byte-by-byte protocols measure as well.
double Leitungsboden(int baud, int bitsJeByte, int austausche = 300);
