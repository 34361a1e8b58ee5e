#pragma once

#include <QList>
#include <QListWidget>
#include <QStringList>

// The texts of a list's rows, top to bottom.
inline QStringList Zeilen(const QListWidget* liste)
{
    QStringList zeilen;
    for (int i = 0; i < liste->count(); ++i)
        zeilen << liste->item(i)->text();
    return zeilen;
}

// The keys that a list's rows carry (Qt::UserRole), top to bottom.
inline QList<qint32> IDs(const QListWidget* liste)
{
    QList<qint32> ids;
    for (int i = 0; i < liste->count(); ++i)
        ids << liste->item(i)->data(Qt::UserRole).toInt();
    return ids;
}
