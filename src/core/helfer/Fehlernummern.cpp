/*
 * Turns an error number into the German sentence that people read, through one constant table
 * keyed by the numbers of Fehlernummer. The one-argument constructor of Fehler takes its
 * description from here, so a text travels from this table into Beschreibung(), what() and the log
 * lines. ÄnderungAbgewiesen and SchlüsselDoppelt compare numbers, so rewording an entry changes
 * what is read, not which errors count as a refusal or a duplicate key.
 */
#include "Fehlernummern.h"

#include <QHash>

// Accepts any long value: the number is looked up as it is, without a range check, and one that is
// not in the table gets the general text. The constructor of Fehler can therefore pass on whatever
// number it was given. For example, 11 gives "Division durch Null", while 35602, the duplicate key
// of a list control, has no entry and gives the general text.
QString Fehlertext(long nummer)
{
    namespace F = Fehlernummer;
    // Built on the first call and kept until the program ends; the language runs this
    // initialisation once even when several threads call together, and afterwards the table is
    // only read. A number should stand here once, since for a repeated key QHash keeps the later
    // text. The entries for 3197 and 3218 tell the reader that the change was not saved, in line
    // with ÄnderungAbgewiesen counting both as refusals, so change the two places together.
    static const QHash<long, QString> texte{
        {F::UngültigerAufruf, QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument")},
        {F::Überlauf, QStringLiteral("Überlauf")},
        {F::IndexAußerhalb, QStringLiteral("Index außerhalb des gültigen Bereichs")},
        {F::DivisionDurchNull, QStringLiteral("Division durch Null")},
        {F::TypenUnverträglich, QStringLiteral("Typen unverträglich")},
        {F::DateiFehlt, QStringLiteral("Datei nicht gefunden")},
        {F::Gerätefehler, QStringLiteral("Geräte-E/A-Fehler")},
        {F::DatenträgerVoll, QStringLiteral("Datenträger voll")},
        {F::Zugriffverweigert, QStringLiteral("Zugriff verweigert")},
        {F::LaufwerkNichtBereit, QStringLiteral("Datenträger nicht bereit")},
        {F::PfadDateizugriffsfehler, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei")},
        {F::PfadNichtGefunden, QStringLiteral("Pfad nicht gefunden")},
        {F::ObjektvariableNichtFestgelegt,
         QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt")},
        {F::NullUnzulässig, QStringLiteral("Unzulässige Verwendung von Null")},
        {F::UngültigerEigenschaftswert, QStringLiteral("Ungültiger Eigenschaftswert")},
        {F::Druckerfehler, QStringLiteral("Druckerfehler")},
        {F::Datenbankfehler, QStringLiteral("Die Datenbank konnte den Vorgang nicht ausführen.")},
        {F::KeinAktuellerIndex, QStringLiteral("Kein Index gesetzt.")},
        {F::AktualisierenOhneBearbeiten,
         QStringLiteral("Aktualisieren ohne Hinzufügen oder Bearbeiten.")},
        {F::KeinAktuellerDatensatz, QStringLiteral("Kein aktueller Datensatz.")},
        {F::DoppelterSchlüssel,
         QStringLiteral("Die Änderungen wurden nicht gespeichert, da sie doppelte Werte in einem "
                        "eindeutigen Index ergeben würden.")},
        {F::DateiNichtGefunden, QStringLiteral("Die Datei wurde nicht gefunden.")},
        {F::NurLesen, QStringLiteral("Die Datensatzgruppe kann nicht geändert werden.")},
        {F::KeineTransaktion, QStringLiteral("Keine Transaktion offen.")},
        {F::Datenträgerfehler,
         QStringLiteral("Datenträger- oder Netzwerkfehler: Die Datei der Datenbank konnte nicht "
                        "gelesen oder geschrieben werden.")},
        {F::KeineDatenbank, QStringLiteral("Die Datei ist keine Datenbank oder beschädigt.")},
        {F::ZuWenigParameter, QStringLiteral("Zu wenige Parameter.")},
        {F::TabelleNichtGefunden, QStringLiteral("Die Tabelle wurde nicht gefunden.")},
        {F::FeldNichtAktualisierbar, QStringLiteral("Das Feld kann nicht geändert werden.")},
        {F::DatensatzGelöscht, QStringLiteral("Der Datensatz wurde inzwischen gelöscht.")},
        {F::SperreVerloren,
         QStringLiteral("Die Änderung wurde nicht gespeichert: Das Programm hat seine Sperre auf "
                        "die Datenbank verloren.")},
        {F::Gesperrt,
         QStringLiteral("Ein anderes Programm schreibt gerade in die Datenbank, und es hat sie "
                        "nicht rechtzeitig freigegeben. Die Änderung wurde nicht gespeichert; "
                        "wiederholen Sie den Vorgang, wenn das andere Programm fertig ist.")},
        {F::KeinVerknüpfterDatensatz,
         QStringLiteral("Der Datensatz kann nicht hinzugefügt oder geändert werden, da ein "
                        "verknüpfter Datensatz erforderlich ist.")},
        {F::DatenbankExistiert, QStringLiteral("Die Datenbank existiert bereits.")},
        {F::NichtUnterstützt, QStringLiteral("Der Vorgang wird nicht unterstützt.")},
        {F::FeldNichtGefunden, QStringLiteral("Das Feld ist nicht in der Datensatzgruppe.")},
        {F::ObjektGeschlossen, QStringLiteral("Das Objekt ist geschlossen.")},
        {F::KeinIndex, QStringLiteral("Kein solcher Index.")},
        {F::UngültigePortnummer, QStringLiteral("Ungültige Schnittstellennummer")},
        {F::PortBereitsGeöffnet, QStringLiteral("Die Schnittstelle ist bereits geöffnet")},
        {F::PortNichtVorhanden,
         QStringLiteral("Die Gerätekennung ist ungültig oder wird nicht unterstützt")},
        {F::HardwareNichtVerfügbar, QStringLiteral("Die Hardware ist nicht verfügbar")},
        {F::ParameterNichtGesetzt,
         QStringLiteral("Die Schnittstellenparameter konnten nicht gesetzt werden")},
        {F::PortNichtGeöffnet,
         QStringLiteral("Die Operation ist nur bei geöffneter Schnittstelle zulässig")},
    };
    // value() hands back the default without inserting it, so unknown numbers do not make the
    // table grow.
    return texte.value(nummer, QStringLiteral("Anwendungs- oder objektdefinierter Fehler"));
}
