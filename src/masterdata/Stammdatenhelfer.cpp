#include "Stammdatenhelfer.h"

#include "Hauptfenster.h"
#include "MsgBox.h"

#include <QLineEdit>

QString Hauptlistenzeile()
{
    const Hauptfenster* fenster = HauptfensterHolen();
    return fenster ? fenster->AktuelleZeile() : QString();
}

void NichtGefundenMelden(const QString& art, const QString& bezeichnung)
{
    MsgBox(art + QLatin1Char(' ') + bezeichnung +
               QStringLiteral(" nicht gefunden !\nAktualisieren Sie evtl. Ansicht der Liste."),
           vbOKOnly | vbExclamation);
}

QString Eingabetext(const QLineEdit* feld, bool getrimmt)
{
    const QString text = getrimmt ? feld->text().trimmed() : feld->text();
    return text.isNull() ? QStringLiteral("") : text;
}
