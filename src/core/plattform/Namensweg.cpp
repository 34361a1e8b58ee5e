/*
 * Walks a path part by part, keeping what is still to do in a queue. Gehen takes the front part,
 * looks it up from the folder descriptor it holds, then steps into a folder, puts a link's target
 * parts back at the front, or collects a missing part as text. The folder reached and its path are
 * updated inside the Ende that is returned, and Ende::Name joins the parts into one name again.
 */
#include "Namensweg.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <unistd.h>
#include <utility>

namespace Namensweg {

Inode InodeAus(const struct stat& angaben)
{
    return {angaben.st_dev, angaben.st_ino};
}

Ordnerzeiger::Ordnerzeiger(int ordner, const char* name, Weg weg)
    : m_fd(::openat(ordner, name, O_PATH | O_DIRECTORY | O_CLOEXEC | weg))
{
}

Ordnerzeiger::Ordnerzeiger(Ordnerzeiger&& anderer) noexcept : m_fd(std::exchange(anderer.m_fd, -1))
{
}

Ordnerzeiger& Ordnerzeiger::operator=(Ordnerzeiger&& anderer) noexcept
{
    // The old descriptor passes to the temporary, whose destructor closes it, so `ordner =
    // Ordnerzeiger(ordner.fd(), "..")` still opens from the old folder.
    std::swap(m_fd, anderer.m_fd);
    return *this;
}

Ordnerzeiger::~Ordnerzeiger()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<Inode> Ordnerzeiger::Stelle() const
{
    struct stat angaben = {};
    if (m_fd < 0 || ::fstat(m_fd, &angaben) != 0)
        return std::nullopt;
    return InodeAus(angaben);
}

QByteArray Ende::Name() const
{
    const QByteArray teile = (pfad + neu + rest).join('/');
    if (absolut)
        return '/' + teile;
    return teile.isEmpty() ? QByteArray(".") : teile;
}

namespace {

void Anhängen(std::deque<QByteArray>& teile, const QByteArray& pfad)
{
    for (const QByteArray& teil : pfad.split('/'))
        if (!teil.isEmpty())
            teile.push_back(teil);
}

} // namespace

Ende Gehen(const QByteArray& name, const Besuch& besuch)
{
    std::deque<QByteArray> teile;
    Anhängen(teile, name);
    const bool absolut = name.startsWith('/');
    Ende ende{Ordnerzeiger(AT_FDCWD, absolut ? "/" : "."), absolut, {}, {}, {}};
    Ordnerzeiger& ordner = ende.ordner;
    const auto zurWurzel = [&] {
        ordner = Ordnerzeiger(AT_FDCWD, "/");
        ende.absolut = true;
        ende.pfad.clear();
    };
    // Must be read again after each change of `ordner`; without a value the loop ends.
    std::optional<Inode> hier = ordner.Stelle();
    int verweise = 0;
    const auto anhalten = [&](QByteArray teil) { teile.push_front(std::move(teil)); };
    while (hier && !teile.empty()) {
        QByteArray teil = std::move(teile.front());
        teile.pop_front();
        if (teil == ".")
            continue;
        if (teil == "..") {
            // With "a" missing, "a/../x" drops "a" as text, and "x" is looked up in the real
            // folder again.
            if (!ende.neu.isEmpty()) {
                ende.neu.removeLast();
            } else {
                ordner = Ordnerzeiger(ordner.fd(), "..");
                hier = ordner.Stelle();
                // From the working folder, "../../x" collects "..", ".."; at "/" the parent is "/"
                // itself, so nothing is added.
                if (!ende.pfad.isEmpty() && ende.pfad.last() != "..")
                    ende.pfad.removeLast();
                else if (!ende.absolut)
                    ende.pfad.append(teil);
            }
            continue;
        }
        if (!ende.neu.isEmpty()) {
            ende.neu.append(teil);
            continue;
        }
        struct stat angaben = {};
        if (::fstatat(ordner.fd(), teil.constData(), &angaben, AT_SYMLINK_NOFOLLOW) != 0) {
            // A name not there yet; any other failure stops the system's open too.
            const bool fehlt = errno == ENOENT;
            // The visit also sees a part whose lookup failed for another reason, such as EACCES;
            // errno is read before it because the visit may change it.
            if ((besuch && besuch(*hier, teil, nullptr)) || !fehlt) {
                anhalten(std::move(teil));
                break;
            }
            ende.neu.append(teil);
            continue;
        }
        if (besuch && besuch(*hier, teil, &angaben)) {
            anhalten(std::move(teil));
            break;
        }
        if (S_ISLNK(angaben.st_mode)) {
            // Its target in its place, from the folder the link is in or from "/". A link
            // that leads nowhere yet is followed too: an open that makes the file makes it
            // at the link's end.
            QByteArray ziel(PATH_MAX, '\0');
            const ssize_t länge =
                ::readlinkat(ordner.fd(), teil.constData(), ziel.data(), ziel.size());
            // The count runs over the whole walk, so a loop of links ends at the 41st. A target
            // that fills the buffer may have been cut off and is not followed.
            if (++verweise > Verweisgrenze || länge <= 0 || länge >= ziel.size()) {
                anhalten(std::move(teil));
                break;
            }
            ziel.truncate(länge);
            if (ziel.startsWith('/')) {
                zurWurzel();
                hier = ordner.Stelle();
            }
            std::deque<QByteArray> davor;
            Anhängen(davor, ziel);
            // With "d" still to do, a link to "../b" leaves "..", "b", "d" in the queue.
            teile.insert(teile.begin(), davor.begin(), davor.end());
            continue;
        }
        // Below a file the system's open finds nothing.
        if (!S_ISDIR(angaben.st_mode)) {
            anhalten(std::move(teil));
            break;
        }
        // O_NOFOLLOW makes this fail if a link has taken the folder's place since fstatat.
        ordner = Ordnerzeiger(ordner.fd(), teil.constData());
        hier = ordner.Stelle();
        ende.pfad.append(teil);
    }
    ende.rest = QList<QByteArray>(teile.begin(), teile.end());
    return ende;
}

} // namespace Namensweg
