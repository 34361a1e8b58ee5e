#pragma once

#include <QString>

// Coordinates are whole numbers DDMMSSss: degrees, minutes, seconds and hundredths of a second
// (degrees * 1,000,000 + minutes * 10,000 + seconds * 100 + hundredths). Longitude east
// positive; a release site west of Greenwich has a negative longitude.

// Checks a stored longitude/latitude pair: minutes and seconds below 60, neither value 0. Every
// failing check shows its message (exclamation icon), each beginning with `kontext` ("Ort: "
// and the site's name, or "Züchter: " and the number, and a line break); true when all pass.
// Minutes and seconds are read counting from the right, so three-digit degrees work too.
bool KoordinatenPruefen(qint32 länge, qint32 breite, const QString& kontext);

// The checks of KoordinatenPruefen without a message: true when all pass.
bool KoordinatenGueltig(qint32 länge, qint32 breite);

// Checks one coordinate as typed (digits DDMMSS and more): minutes, then seconds, then the
// whole entry being 0; the first failing check shows its message and gives false. A part that
// does not read as a number counts as 0.
bool KoordinatePruefen(const QString& eingabe);

// The ellipsoidal distance in whole metres from the loft to the release site (stored form,
// in this order), rounded half to even; -1 when the computation fails. It agrees with the
// WGS84 geodesic distance to a few centimetres at race distances.
qint32 Entfernung_berechnen(qint32 schlagLänge, qint32 schlagBreite, qint32 ortLänge,
                            qint32 ortBreite);

// A stored coordinate for lists: tenths of a second, at least seven digits, as DD°MM'SS,t
// (5°12'34.5" gives "05°12'34,5"; three-digit degrees "123°..."); a negative value leads with
// "-". The seconds sign is the caller's.
QString KoordinatenText(qint32 wert);

// The same layout with the hundredths cut off toward zero instead of rounded, for the lists
// that divide the stored value by 10 without remainder (-5123459 gives "-05°12'34,5").
QString KoordinatenTextAbgeschnitten(qint32 wert);
