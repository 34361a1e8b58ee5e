#include "Stammdatenhelfer.h"

#include "Hauptfenster.h"

#include <QLineEdit>

QString Hauptlistenzeile()
{
    const Hauptfenster* fenster = HauptfensterHolen();
    return fenster ? fenster->AktuelleZeile() : QString();
}

QString Eingabetext(const QLineEdit* feld, bool getrimmt)
{
    const QString text = getrimmt ? feld->text().trimmed() : feld->text();
    return text.isNull() ? QStringLiteral("") : text;
}
