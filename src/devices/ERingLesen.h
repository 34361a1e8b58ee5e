#pragma once

#include <QByteArray>

class Plovaverbindung;

// The electronic ring that the control unit holds in its assignment mode ("ZUORDNEN"): opens
// the port (PlovaPortOeffnen), sends 0xFE alone and unscrambled, without connect and unlock,
// and waits for exactly nine characters, one second from the sending. Returns the last eight
// (the ring number), or empty after one of its messages (the unit refused, the time passed,
// the unit holds no ring) or the opening's own. The port is closed however it ends.
QByteArray ERingLesen(Plovaverbindung& verbindung);
