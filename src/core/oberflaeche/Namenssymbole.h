#pragma once

#include <QFileIconProvider>

// Icons and type names of the files a dialog lists, from the name alone. Qt's own provider reads
// a file whose name says nothing of its type ("Stamm.mdb-shm") to guess it; closing what it read
// gives up every lock this process holds on that file, SQLite's among them.
class Namenssymbole : public QFileIconProvider
{
public:
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};
