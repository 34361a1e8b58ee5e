#pragma once

#include "DatenbankTestumgebung.h"
#include "Testhauptfenster.h"
#include "Testverband.h"

#include <QByteArray>
#include <QStringList>

// An association 12/03 ("Testverband") in the current schema, a recording main window, and
// helpers for the files the tests write and read.
class Austauschtest : public StammdatenTestumgebung
{
protected:
    void SetUp() override;

    // Lines as a file's bytes: CP1252, each ended by CR LF.
    static QByteArray Ansi(const QStringList& zeilen);
    // Writes the bytes as a file of that name in the test's folder; returns its path.
    QString Datei(const QString& name, const QByteArray& inhalt) const;
    // The path of a file in the test's folder (not written).
    QString Pfad(const QString& name) const;
    // Queues the path as the answer of the next file dialog.
    void Wählen(const QString& pfad) { dialoge->dateien.enqueue(pfad); }
    // Writes the flight-data file W of race `flug`, the last race, as `pfad` through the
    // export's windows: the race manager first in the list, the message window cancelled (no S
    // and T file). Returns the windows seen.
    QStringList FlugdatenExportieren(quint8 flug, const QString& pfad);

    Testhauptfenster hauptfenster;
};

// The questions of the import of the file S on a club or a fancier (as the question names
// them) that the file does not list.
QString Vereinsfrage(const QString& verein);
QString Züchterfrage(const QString& züchter);

// The small association of the golden files A01203.D00 and R01203.D00: four sites (umlauts,
// an eastern and a western longitude, a five-digit and a missing federation number, a
// missing place) and the races 1, 2 and 12 on them (a blank medal class on race 2) and race 8
// on a missing site.
class Austauschverband : public Austauschtest
{
protected:
    void SetUp() override;

    qint32 reims = 0, mühlhausen = 0, bordeaux = 0, köln = 0;
};
