#pragma once

#include <QByteArray>
#include <QList>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

// A name walked as the system's open walks it: from the working folder or "/", part by part,
// each symbolic link followed where it stands (its target read from the folder the link is in,
// or from "/"), ".." taken from the folder reached, as far as the name exists; the part not
// there yet is read as text, as the folders and the file a command would make there. It asks
// the system only for names and inodes and opens no file: the folders on the way are held by
// descriptors that read nothing (O_PATH), whose close gives up no lock.
namespace Namensweg {

struct Inode
{
    dev_t gerät;
    ino_t nummer;
    bool operator==(const Inode&) const = default;
};

Inode InodeAus(const struct stat& angaben);

// A folder held by a descriptor that reads nothing (O_PATH).
class Ordnerzeiger
{
public:
    // A folder given by a link is followed only where asked (the program folder may be given
    // so); a folder on the way is the folder of that name.
    enum Weg : int { Folgen = 0, Genau = O_NOFOLLOW };
    Ordnerzeiger(int ordner, const char* name, Weg weg = Genau);
    Ordnerzeiger(Ordnerzeiger&& anderer) noexcept;
    Ordnerzeiger& operator=(Ordnerzeiger&& anderer) noexcept;
    Ordnerzeiger(const Ordnerzeiger&) = delete;
    Ordnerzeiger& operator=(const Ordnerzeiger&) = delete;
    ~Ordnerzeiger();
    int fd() const { return m_fd; }
    std::optional<Inode> Stelle() const;

private:
    int m_fd = -1;
};

// As many links as the system follows in one name before it gives up (ELOOP).
inline constexpr int Verweisgrenze = 40;

// A part of the name looked up on the way: `teil` in the folder at `hier`, with its entry as
// lstat(2) tells it, or nullptr where there is none yet or the system cannot tell. Returns true
// to end the walk there.
using Besuch =
    std::function<bool(const Inode& hier, const QByteArray& teil, const struct stat* angaben)>;

// Where the walk ended.
struct Ende
{
    // The last existing folder the name reached.
    Ordnerzeiger ordner;
    // That folder's path as the walk went (every link resolved, no "." or ".."): from "/" when
    // `absolut`, else from the working folder, with the ".." above it in front.
    bool absolut = false;
    QList<QByteArray> pfad;
    // The parts below it that are not there yet, a ".." among them taken as text.
    QList<QByteArray> neu;
    // Where the walk stopped short (too many links, a file or an unreadable folder on the way,
    // the visit's end): the parts not walked, the one it stopped at first. The system's open
    // fails there.
    QList<QByteArray> rest;

    // The whole name as the walk read it: `pfad`, then `neu`, then `rest`.
    QByteArray Name() const;
};

// Walks `name`, calling `besuch` (where given) at each part looked up in an existing folder.
Ende Gehen(const QByteArray& name, const Besuch& besuch = {});

} // namespace Namensweg
