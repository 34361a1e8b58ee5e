/*
 * Plays a removable drive with folders below one temporary folder, where the number of the medium
 * in the drive decides which folder the path, the checks and the free space refer to. Once
 * installed, each message box passes through a forwarding dialog service, which shows its text to
 * the drive before the scripted answer is fetched. That lets the drive change its medium in time
 * for the code that runs after the box. Input boxes and file choices are passed on without telling
 * the drive.
 */
#include "Testlaufwerk.h"

#include "Fehler.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The scripted dialogs, with the drive told of every message box first.
class Wechseldienst : public Dialogdienst
{
public:
    Wechseldienst(std::shared_ptr<SkriptDialogdienst> dialoge, Testlaufwerk& laufwerk)
        : m_dialoge(std::move(dialoge)), m_laufwerk(laufwerk)
    {
    }
    int MsgBox(const QString& text, int stil, const QString& titel) override
    {
        m_laufwerk.MeldungGesehen(text);
        return m_dialoge->MsgBox(text, stil, titel);
    }
    QString InputBox(const QString& text, const QString& titel, const QString& vorgabe) override
    {
        return m_dialoge->InputBox(text, titel, vorgabe);
    }
    QString DateiWählen(const Dateiwahl& wahl) override { return m_dialoge->DateiWählen(wahl); }

private:
    std::shared_ptr<SkriptDialogdienst> m_dialoge;
    Testlaufwerk& m_laufwerk;
};

} // namespace

Testlaufwerk::Testlaufwerk()
{
    EXPECT_TRUE(m_basis.isValid());
}

int Testlaufwerk::MediumAnlegen(bool schreibgeschützt, qint64 kapazität)
{
    // The number is the index in the list; media are never removed, so a number stays valid as
    // long as the drive.
    const int nummer = static_cast<int>(m_medien.size());
    const QString ordner = m_basis.filePath(QStringLiteral("medium%1").arg(nummer));
    EXPECT_TRUE(QDir().mkpath(ordner));
    m_medien.append({ordner, schreibgeschützt, kapazität});
    return nummer;
}

QString Testlaufwerk::Medienordner(int nummer) const
{
    return m_medien.at(nummer).ordner;
}

QStringList Testlaufwerk::Dateien(int nummer) const
{
    return QDir(Medienordner(nummer)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void Testlaufwerk::Einlegen(int nummer)
{
    m_eingelegt = nummer;
}

void Testlaufwerk::BeiMeldung(const QString& text, int nummer)
{
    m_wechsel.enqueue({text, nummer});
}

void Testlaufwerk::Einsetzen(const std::shared_ptr<SkriptDialogdienst>& dialoge)
{
    // The drive outlives neither the test nor the guard that takes both back.
    WechsellaufwerkSetzen(std::shared_ptr<Wechsellaufwerk>(this, [](Wechsellaufwerk*) {}));
    DialogdienstSetzen(std::make_shared<Wechseldienst>(dialoge, *this));
}

QString Testlaufwerk::Pfad() const
{
    // An empty drive still has a path, but to a folder that is not created here, so opening a file
    // in it fails.
    return m_eingelegt == Leer ? m_basis.filePath(QStringLiteral("kein-medium"))
                               : Medienordner(m_eingelegt);
}

void Testlaufwerk::Prüfen(bool schreiben) const
{
    // The empty drive has to be ruled out first, because its number -1 is no index into the media.
    if (m_eingelegt == Leer)
        throw Fehler(Fehlernummer::LaufwerkNichtBereit);
    if (schreiben && m_medien.at(m_eingelegt).schreibgeschützt)
        throw Fehler(Fehlernummer::Zugriffverweigert);
}

qint64 Testlaufwerk::FreierSpeicher() const
{
    // Throws for an empty drive, so the lookup of the capacity below has a valid index.
    Prüfen(false);
    qint64 belegt = 0;
    for (const QFileInfo& datei :
         QDir(Pfad()).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        belegt += datei.size();
    // A floppy of 1,457,664 bytes holding one file of 1,000 has 1,456,664 left. The capacity is
    // only reckoned, not enforced on the folder, so the result turns negative when the files
    // exceed it.
    return m_medien.at(m_eingelegt).kapazität - belegt;
}

void Testlaufwerk::MeldungGesehen(const QString& text)
{
    // Only the oldest queued change is compared, and one box triggers at most one. A box that
    // matches a later entry leaves the queue as it is.
    if (!m_wechsel.isEmpty() && text.startsWith(m_wechsel.head().text))
        Einlegen(m_wechsel.dequeue().nummer);
}
