/*
 * Gives the device commands their common steps: connecting, sending inside a frame that locks the
 * main window, and judging the reply. A reply is a plain byte array in which two fixed texts and
 * the empty array stand for failures; AntwortEinordnen sorts them, and the functions that show
 * messages build on it. Frames and the port are released by destructors, so an early return or an
 * exception needs no cleanup of its own.
 */
#include "Geraetebefehl.h"

#include "Geraetedialoge.h"
#include "Globale.h"
#include "Kommunikationseinstellungen.h"
#include "MsgBox.h"
#include "Plovaverbindung.h"

Geräteschritt::Geräteschritt(const QString& statustext)
{
    m_sanduhr.emplace();
    if (!statustext.isEmpty())
        m_statustext.emplace(statustext);
    // There may be no main window; the step then runs without locking one.
    if (Hauptfenster* fenster = HauptfensterHolen())
        fenster->FreigegebenSetzen(false);
}

Geräteschritt::~Geräteschritt()
{
    Beenden();
}

void Geräteschritt::Beenden()
{
    // The busy pointer doubles as the mark of a running step. After an explicit call the
    // destructor finds it gone and does nothing, so the window is not enabled a second time.
    if (!m_sanduhr)
        return;
    if (Hauptfenster* fenster = HauptfensterHolen())
        fenster->FreigegebenSetzen(true);
    m_statustext.reset();
    m_sanduhr.reset();
}

// The failure texts count only when they are the whole reply; data that merely contains one of
// them is a success.
Antwortart AntwortEinordnen(const QByteArray& antwort)
{
    if (antwort.isEmpty())
        return Antwortart::Leer;
    if (antwort == Plovaverbindung::Fehlerantwort)
        return Antwortart::Fehler;
    if (antwort == Plovaverbindung::Zeitüberschreitung)
        return Antwortart::Zeitüberschreitung;
    return Antwortart::Erfolg;
}

bool AntwortBeurteilen(const QByteArray& antwort, const QString& fehler, const QString& zeit,
                       const std::function<void(const QString&)>& melden)
{
    switch (AntwortEinordnen(antwort)) {
    case Antwortart::Fehler:
        melden(fehler);
        return false;
    case Antwortart::Zeitüberschreitung:
        melden(zeit + Plovaverbindung::PrüfenBG);
        return false;
    // Silent, because the failed connecting or unlocking has already shown its own message.
    case Antwortart::Leer:
        return false;
    case Antwortart::Erfolg:
        break;
    }
    return true;
}

bool AntwortMelden(const QByteArray& antwort, const Schrittangaben& schritt)
{
    return AntwortBeurteilen(antwort, schritt.fehler, schritt.zeitüberschreitung,
                             [](const QString& text) { MsgBox(text, vbExclamation); });
}

void SchrittfehlerMelden(const Schrittangaben& schritt)
{
    MsgBox(schritt.fehler, vbExclamation);
}

std::optional<Plovaantworten::Zuechternummernantwort> BesitzerAuswerten(const QByteArray& antwort)
{
    if (!AntwortMelden(antwort, Besitzerabfrage))
        return std::nullopt;
    auto gespeichert = Plovaantworten::ZuechternummerLesen(antwort);
    if (!gespeichert)
        SchrittfehlerMelden(Besitzerabfrage);
    return gespeichert;
}

std::optional<QString> Versionsmangel(const QByteArray& antwort)
{
    const auto version = Plovaantworten::VersionsantwortLesen(antwort);
    // A refusal counts as outdated whatever the parsed fields hold. Otherwise a version number
    // must have been read and be too low, so an empty or timed-out query is not taken for an old
    // unit.
    const bool veraltet =
        AntwortEinordnen(antwort) == Antwortart::Fehler ||
        (!version.versionsnummer.isEmpty() && !Plovaantworten::VersionAusreichend(version));
    if (!veraltet)
        return std::nullopt;
    return version.uhr ? QStringLiteral("Die Version im ZV ist nicht aktuell!")
                       : QStringLiteral("Die Version im Bediengerät ist nicht aktuell!");
}

QByteArray BefehlImSchritt(Plovaverbindung& verbindung, quint8 befehl,
                           const Schrittangaben& schritt)
{
    // The frame ends on return, so the caller judges the reply and shows messages with the window
    // enabled again.
    const Geräteschritt rahmen(schritt.status);
    return verbindung.PlovaBefehl(befehl);
}

bool DatenImSchritt(Plovaverbindung& verbindung, quint8 befehl, const QByteArray& daten,
                    const Schrittangaben& schritt)
{
    // Declared outside the block so that the frame is gone before AntwortMelden opens a message
    // box; within it, the box would appear over a disabled window and a busy pointer.
    QByteArray antwort;
    {
        const Geräteschritt rahmen(schritt.status);
        antwort = verbindung.PlovaBefehlDaten(befehl, daten, 0);
    }
    return AntwortMelden(antwort, schritt);
}

bool PlovaAnschließen(Plovaverbindung& verbindung)
{
    // The mode is read on every call, so nothing here remembers an earlier choice.
    if (Kommunikation::Lesen().direktmodus)
        return GerätedialogeHolen().Direktverbinden(verbindung);
    return verbindung.PlovaPortOeffnen();
}

bool PlovaErkennen(Plovaverbindung& verbindung)
{
    if (Kommunikation::Lesen().direktmodus) {
        if (GerätedialogeHolen().Direktverbinden(verbindung))
            return true;
        // The dialog leaves the port open even when no unit was connected.
        verbindung.PortSchließen();
        return false;
    }
    QByteArray antwort;
    {
        // The block limits the status text to the recognition itself; the caption is back before
        // the port is closed or the caller goes on.
        const Statustext status(QStringLiteral("Systemerkennung...  "));
        if (!verbindung.PlovaPortOeffnen())
            return false;
        antwort = verbindung.PlovaVerbinden(false);
    }
    // No reply means no unit: the port is closed here, since callers get it open only together
    // with true.
    if (antwort.isEmpty())
        verbindung.PortSchließen();
    return !antwort.isEmpty();
}

Portschluss::~Portschluss()
{
    m_verbindung.PortSchließen();
}

QString Nummerngruppen(const QByteArray& nummer)
{
    // The first character is left out: "01234567890" becomes "123 45 67 890".
    const QString text = QString::fromLatin1(nummer);
    return text.mid(1, 3) + QLatin1Char(' ') + text.mid(4, 2) + QLatin1Char(' ') + text.mid(6, 2) +
           QLatin1Char(' ') + text.mid(8, 3);
}

bool KestrumGesetzt()
{
    return ProgrammIni.LongValue(QStringLiteral("Brevolux"), QStringLiteral("Kestrum")) == 1;
}
