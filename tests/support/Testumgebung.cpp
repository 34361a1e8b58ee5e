#include "Testumgebung.h"

#include "Fehler.h"
#include "Programmordner.h"
#include "Zeitdienst.h"

void Testumgebung::SetUp()
{
    ASSERT_TRUE(ordner.isValid());
    Programmordner::Setzen(ordner.path());
    dialoge = std::make_shared<SkriptDialogdienst>();
    m_vorher = DialogdienstSetzen(dialoge);
    Zeitdienst::WartefaktorSetzen(0.01);
    Zeitdienst::JetztSetzen(std::nullopt);
}

void Testumgebung::TearDown()
{
    DialogdienstSetzen(m_vorher);
    Zeitdienst::WartefaktorSetzen(1.0);
    Zeitdienst::JetztSetzen(std::nullopt);
}

QString Testumgebung::Datei(const QString& name) const
{
    return Programmordner::Datei(name);
}

long FehlerBei(const std::function<void()>& aktion)
{
    try {
        aktion();
    } catch (const Fehler& fehler) {
        return fehler.Nummer();
    }
    return 0;
}
