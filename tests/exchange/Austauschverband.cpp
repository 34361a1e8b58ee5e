/*
 * Prepares the database rows and files that the exchange tests work on. Each SetUp lets its base
 * run first and then adds its own rows, so a test on the larger fixture finds the RV row as well
 * as the sites and races. Files get their place through Pfad in the test's own folder. The
 * flight-data export is driven by steps and answers that are queued before it starts.
 */
#include "Austauschverband.h"

#include "Codepage.h"
#include "Datenbank.h"
#include "Dialogfuehrer.h"
#include "Flugdatenexport.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

void Austauschtest::SetUp()
{
    StammdatenTestumgebung::SetUp();
    Testverband(*Datenbank)
        .Einfügen(QStringLiteral("RV"), {{"KVNr", 12}, {"RVNr", 3}, {"Name", "Testverband"}});
}

QString Vereinsfrage(const QString& verein)
{
    return QStringLiteral("Verien %1 ist nicht in der Import-Datei vorhanden.\r\nWollen Sie, dass "
                          "dieser Verein mit allen Züchter- und Taubendaten \r\naus den "
                          "Stammdaten gelöscht wird?\r\n\r\nKlicken Sie auf <Abbrechen>, um alle "
                          "in Stammdaten bestehende Daten beizubehalten.")
        .arg(verein);
}

QString Züchterfrage(const QString& züchter)
{
    return QStringLiteral("Züchter %1 ist nicht in der Import-Datei vorhanden.\r\nWollen Sie, "
                          "dass dieser Züchter mit allen Taubendaten \r\naus den Stammdaten "
                          "gelöscht wird?\r\n\r\nKlicken Sie auf <Abbrechen>, um alle in "
                          "Stammdaten bestehende Züchter beizubehalten.")
        .arg(züchter);
}

// An empty list gives no bytes, and the last line gets its CR LF too; a test that needs a cut-off
// last line has to put its bytes together itself.
QByteArray Austauschtest::Ansi(const QStringList& zeilen)
{
    QByteArray bytes;
    for (const QString& zeile : zeilen)
        bytes += Codepage::AlsAnsi(zeile) + "\r\n";
    return bytes;
}

QString Austauschtest::Datei(const QString& name, const QByteArray& inhalt) const
{
    const QString pfad = Pfad(name);
    DateiSchreiben(pfad, inhalt);
    return pfad;
}

QString Austauschtest::Pfad(const QString& name) const
{
    return QDir(ordner.path()).filePath(name);
}

// Window steps, file path and answer have to be in place before ExportW runs, since nothing here
// can step in once it has started. Where another race follows, the question is not asked and the
// vbYes stays queued, so the caller clears it, as Exportieren in VerdorbeneDateien does.
QStringList Austauschtest::FlugdatenExportieren(quint8 flug, const QString& pfad)
{
    Dialogfuehrer führer;
    führer.Erwarten(QStringLiteral("frmfleiter"), [](QWidget* w) {
        QTest::keyClick(Steuerelement<QComboBox>(w, QStringLiteral("cmbfg")), Qt::Key_Return);
        QTest::keyClick(Steuerelement<QPushButton>(w, QStringLiteral("cmdOK")), Qt::Key_Space);
    });
    führer.Erwarten(QStringLiteral("frmMsg"), [](QWidget* w) {
        Steuerelement<QPushButton>(w, QStringLiteral("cmdabbrechen"))->click();
    });
    Wählen(pfad);
    dialoge->Antworten({vbYes}); // the race is the last one
    ExportW(*Datenbank, flug, false);
    return führer.gesehen;
}

void Austauschverband::SetUp()
{
    Austauschtest::SetUp();
    Testverband v(*Datenbank);
    // Longitude comes before latitude, each one number with six digits after the degrees and
    // negative in the west: 4021230 is 4 degrees 2 minutes east, -573400 is 0 degrees 57 minutes
    // west.
    reims =
        v.Ort(QStringLiteral("Reims"), 4021230, 49151230, {{"Platz", "Champagne"}, {"VID", 17}});
    mühlhausen = v.Ort(QStringLiteral("Mühlhausen"), 10283000, 51123400,
                       {{"Platz", "Thüringen"}, {"VID", 12345}});
    bordeaux = v.Ort(QStringLiteral("Bordeaux"), -573400, 44502100,
                     {{"Platz", QVariant()}, {"VID", QVariant()}});
    köln = v.Ort(QStringLiteral("Köln-Süd"), 6570000, 50560000, {{"Platz", "Rhein"}, {"VID", 0}});
    const auto um = [](int monat, int tag, int stunde, int minute) {
        return QDateTime(QDate(2026, monat, tag), QTime(stunde, minute), Qt::UTC);
    };
    // Race 12 goes in before 1, 2 and 8, so the order of insertion differs from the order of the
    // race numbers.
    v.Flug(12, köln, um(7, 1, 23, 5), {{"Tage", 1}, {"Art", 1}, {"Medaille", 4}});
    v.Flug(1, reims, um(5, 3, 7, 30), {{"Tage", 1}, {"Art", 0}, {"Medaille", 2}});
    v.Flug(2, mühlhausen, um(5, 15, 6, 5), {{"Tage", 2}, {"Art", 2}, {"Medaille", QVariant()}});
    v.Flug(8, 999, um(6, 1, 7, 0), {{"Tage", 1}, {"Art", 0}, {"Medaille", 0}});
}
