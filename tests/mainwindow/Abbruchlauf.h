#pragma once

#include "Begleitdateien.h"
#include "Datenbank.h"
#include "Datenbankabbild.h"
#include "Programmordner.h"
#include "Startlauf.h"
#include "Startsperre.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <optional>
#include <ostream>

// How a start ended, as far as it can be compared after a start killed before it: whether the
// program goes on, the messages, the files of the folder (the repair that follows a start that
// broke off leaves "Copy.mdb", and an index of a log, which holds nothing, may be left beside
// the database, or put aside), their bytes where they were put aside, and what the database
// holds (its bytes when the program does not go on).
struct Ende
{
    bool weiter = false;
    QStringList meldungen;
    QStringList dateien;
    QMap<QString, QByteArray> beiseite;
    QStringList datenbank;
    QByteArray datenbankdatei;

    bool operator==(const Ende&) const = default;
};

inline void PrintTo(const Ende& ende, std::ostream* aus)
{
    *aus << (ende.weiter ? "goes on" : "ends")
         << "; messages: " << ende.meldungen.join(" | ").toStdString()
         << "; files: " << ende.dateien.join(", ").toStdString();
}

// Starts on the program folder, in this process and in a process of its own that is killed.
class Abbruchlauf : public Begleitdateien
{
protected:
    void Hinlegen(const QMap<QString, QByteArray>& stand)
    {
        for (const QString& name : QDir(Programmordner::Pfad()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::remove(Datei(name)));
        // One fixed time of last change: the start names it in its messages, and a start laid
        // out again a minute later must tell the same.
        const QDateTime geändert(QDate(2026, 5, 2), QTime(10, 30));
        for (auto datei = stand.cbegin(); datei != stand.cend(); ++datei) {
            DateiSchreiben(Datei(datei.key()), datei.value());
            QFile f(Datei(datei.key()));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite) &&
                        f.setFileTime(geändert, QFileDevice::FileModificationTime));
        }
    }

    // A start in this process to its end; `weiter`: the program is expected to go on.
    Ende Durchstarten(bool weiter)
    {
        Neustart();
        dialoge->meldungen.clear();
        dialoge->antworten.clear();
        dialoge->Antworten({vbNo});
        if (weiter)
            IntroErwarten();
        Ende ende;
        ende.weiter = Starten();
        ende.meldungen = dialoge->texte();
        Datenbank.reset();
        Startsperre::Freigeben();
        for (const QString& name : ordnerinhalt()) {
            if (name == "Copy.mdb" || name.contains("-shm"))
                continue;
            ende.dateien.append(name);
            if (name.contains(".fremd") || name.contains(".defekt"))
                ende.beiseite[name] = Dateiinhalt(Datei(name));
        }
        if (ende.weiter) {
            Datenbankverbindung db(Datenbankdatei());
            ende.datenbank = ZeilenAbbild(db);
        } else {
            ende.datenbankdatei = Dateiinhalt(Datenbankdatei());
        }
        return ende;
    }

    // A backup in "Sicher" of the database with every second pigeon, for the restore.
    void SicherungAnlegen()
    {
        const QString gesichert = Datei("Anderer/Gesichert.mdb");
        ASSERT_TRUE(QFile::copy(Datenbankdatei(), gesichert));
        Datenbankverbindung(gesichert).Ausführen("DELETE FROM Tauben WHERE LfdNr % 2 = 0");
        ASSERT_TRUE(QDir().mkpath(Datei("Sicher")));
        ASSERT_TRUE(QFile::copy(gesichert, Datei("Sicher/D001v001.vtd")));
    }

    // The start in a process of its own killed at step `schritt`; the messages it answered
    // before, nothing when it ran to its end.
    std::optional<QStringList> AbgebrochenStarten(int schritt,
                                                  Abbruchstelle stelle = Abbruchstelle::Prüfschritt)
    {
        const Startlauf lauf = StartlaufAusführen(Programmordner::Pfad(), schritt, false, stelle);
        if (!lauf.getötet)
            return std::nullopt;
        return lauf.meldungen;
    }
};
