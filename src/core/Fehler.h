#pragma once

#include <QString>
#include <exception>

// A run-time error with the number that error handlers test (3022 duplicate key, 3049 no
// database, 3201 missing related record, 6 overflow, 57/70/71 device and disk errors, ...).
class Fehler : public std::exception
{
public:
    Fehler(long nummer, QString beschreibung);

    long Nummer() const { return m_nummer; }
    const QString& Beschreibung() const { return m_beschreibung; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    long m_nummer;
    QString m_beschreibung;
    QByteArray m_utf8;
};

namespace Fehlernummer {
inline constexpr long Überlauf = 6;
inline constexpr long DateiFehlt = 53;
inline constexpr long Geraetefehler = 57;
inline constexpr long DatentraegerVoll = 61;
inline constexpr long Zugriffverweigert = 70;
inline constexpr long LaufwerkNichtBereit = 71;
inline constexpr long PfadDateizugriffsfehler = 75;
inline constexpr long ObjektvariableNichtFestgelegt = 91;
inline constexpr long DoppelterSchluessel = 3022;
inline constexpr long KeineDatenbank = 3049;
inline constexpr long KeinVerknuepfterDatensatz = 3201;
} // namespace Fehlernummer

// "Fehler <n> ist in der Prozedur '<prozedur>' aufgetreten!" + line break + description,
// shown with the exclamation icon. An empty procedure gives "Fehler <n> ist aufgetreten!".
void Fehler_anzeigen(const Fehler& fehler, const QString& prozedur = {});

// The same for any std::exception that is no Fehler (number 0 stands for "unknown").
void Fehler_anzeigen(const std::exception& fehler, const QString& prozedur = {});
