/*
 * Catches exceptions at two levels and shows them as messages: around a single procedure body, and
 * in the application's event delivery for whatever gets past that. Anwendung also installs the Qt
 * pointer and beep and the database notices for its lifetime.
 */
#include "Fehlerfalle.h"

#include "Bedienhelfer.h"
#include "Bedienzeichen.h"
#include "Datenbankhinweise.h"
#include "Fehler.h"
#include "Fehleranzeige.h"

namespace {

void Melden(const std::exception& fehler, const QString& prozedur)
{
    // A body that failed midway may have left the wait pointer on; it is reset before the message
    // appears.
    Mauszeiger(0);
    Fehler_anzeigen(fehler, prozedur);
}

QString Empfängername(const QObject* empfänger)
{
    if (!empfänger)
        return {};
    const QString name = empfänger->objectName();
    return name.isEmpty() ? QString::fromLatin1(empfänger->metaObject()->className()) : name;
}

} // namespace

// Exceptions not derived from std::exception pass through to the caller.
bool MitFehlerfalle(const QString& prozedur, const std::function<void()>& rumpf)
{
    try {
        rumpf();
        return true;
    } catch (const std::exception& fehler) {
        Melden(fehler, prozedur);
        return false;
    }
}

std::function<void()> Fehlerfalle(QString prozedur, std::function<void()> rumpf)
{
    // Procedure name and body are moved into the returned function, which can therefore outlive
    // this call.
    return [prozedur = std::move(prozedur), rumpf = std::move(rumpf)] {
        MitFehlerfalle(prozedur, rumpf);
    };
}

Anwendung::Anwendung(int& argc, char** argv) : QApplication(argc, argv)
{
    BedienzeichenSetzen(QtBedienzeichen());
    DatenbankhinweiseAnmelden(true);
}

Anwendung::~Anwendung()
{
    // Both are withdrawn here, while the QApplication base still exists.
    DatenbankhinweiseAnmelden(false);
    BedienzeichenSetzen({});
}

bool Anwendung::notify(QObject* empfänger, QEvent* ereignis)
{
    // Qt does not support exceptions passing through its event loop, so they must end here.
    try {
        return QApplication::notify(empfänger, ereignis);
    } catch (const std::exception& fehler) {
        Melden(fehler, Empfängername(empfänger));
    } catch (...) {
        Melden(Fehler(0), Empfängername(empfänger));
    }
    // Reached only after a caught exception; the true below tells Qt that the event was dealt
    // with.
    Entkommen(Empfängername(empfänger));
    return true;
}
