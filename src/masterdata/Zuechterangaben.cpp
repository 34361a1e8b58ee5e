#include "Zuechterangaben.h"

#include "Datenbankverbindung.h"
#include "Texthelfer.h"

const QStringList& Mitgliedsstatus()
{
    static const QStringList zeilen{
        QStringLiteral("0 Aktiv & Bezieher der Brieftaube"),
        QStringLiteral("1 Aktiv & kein Bezieher Brieftaube"),
        QStringLiteral("2 Jugendlicher Kat. 1 Bezieher von Die Brieftaube"),
        QStringLiteral("3 Jugendlicher Kat. 2 Bezieher von Die Brieftaube"),
        QStringLiteral("4 Jugendlicher Kat. 3 Bezieher von Die Brieftaube"),
        QStringLiteral("5 Jugendlicher Kat. 4 Bezieher von Die Brieftaube"),
        QStringLiteral("6 Jugendlicher Kat. 1 kein Bezieher"),
        QStringLiteral("7 Jugendlicher Kat. 2 kein Bezieher"),
        QStringLiteral("8 Jugendlicher Kat. 3 kein Bezieher"),
        QStringLiteral("9 Jugendlicher Kat. 4 kein Bezieher"),
    };
    return zeilen;
}

QString Entfernungszeile(const QVariant& meter, const QString& ortsname)
{
    return QStringLiteral("  ") + TextAusrichten(meter, 6) + QStringLiteral(" m     ") +
           ortsname.left(20);
}

bool EmailZulässig(const QString& email)
{
    const QString text = email.trimmed();
    if (text.isEmpty())
        return true;
    return text.indexOf(QLatin1Char('@')) >= 1 && text.right(4).contains(QLatin1Char('.'));
}

bool EigeneVerbandsnummern(Datenbankverbindung& db, const QString& kv, const QString& rv)
{
    Datensatzgruppe rs = db.Abfrage(QStringLiteral("SELECT KVNr,RVNr FROM RV"));
    if (rs.Ende())
        return false;
    return kv.toLongLong() == rs.Wert("KVNr").toLongLong() &&
           rv.toLongLong() == rs.Wert("RVNr").toLongLong();
}
