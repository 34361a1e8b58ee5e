/*
 * Gives dialogs read access to the main list, with an empty result when there is no main window,
 * and builds and arranges their input boxes. Ziffernbreite reads the limit back from the finished
 * box, so the limit must be set before the width.
 */
#include "Stammdatenhelfer.h"

#include "Bedienhelfer.h"
#include "Datenmaske.h"
#include "Hauptfenster.h"
#include "MsgBox.h"

#include <QLineEdit>

QString Hauptlistenzeile()
{
    const Hauptfenster* fenster = HauptfensterHolen();
    return fenster ? fenster->AktuelleZeile() : QString();
}

QList<qint32> HauptlisteMarkiert()
{
    const Hauptfenster* fenster = HauptfensterHolen();
    return fenster ? fenster->MarkierteSchlüssel() : QList<qint32>();
}

void NichtGefundenMelden(const QString& art, const QString& bezeichnung)
{
    MsgBox(art + QLatin1Char(' ') + bezeichnung +
               QStringLiteral(" nicht gefunden !\nAktualisieren Sie evtl. Ansicht der Liste."),
           vbOKOnly | vbExclamation);
}

QLineEdit* Textfeld(QWidget* eltern, const QString& name, int länge)
{
    auto* feld = new QLineEdit(eltern);
    feld->setObjectName(name);
    if (länge > 0)
        feld->setMaxLength(länge);
    return feld;
}

QLineEdit* Ziffernfeld(QWidget* eltern, const QString& name, int länge)
{
    // No length is passed here, so Textfeld sets no limit; NurZiffern receives it instead.
    QLineEdit* feld = Textfeld(eltern, name);
    Datenmaske::NurZiffern(feld, länge);
    return feld;
}

void Ziffernbreite(QLineEdit* feld, int twips)
{
    // The sample has one zero per permitted character: a limit of 4 gives "0000".
    Feldbreite(feld, QString(feld->maxLength(), u'0'), twips);
}

void TabreihenfolgeSetzen(const QList<QWidget*>& reihenfolge)
{
    // Links neighbours front to back: A, B, C gives A-B, then B-C. Fewer than two controls change
    // nothing.
    for (qsizetype i = 1; i < reihenfolge.size(); ++i)
        QWidget::setTabOrder(reihenfolge[i - 1], reihenfolge[i]);
}
