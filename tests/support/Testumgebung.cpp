#include "Testumgebung.h"

#include "Fehler.h"
#include "Hauptfenster.h"
#include "Portzuordnung.h"
#include "Programmordner.h"
#include "Programmschnittstelle.h"
#include "Testeingriffe.h"
#include "VerbandsorteImportieren.h"
#include "Wechsellaufwerk.h"
#include "Zeitdienst.h"

Eingriffsschutz::Eingriffsschutz()
{
    Zurücksetzen();
}

Eingriffsschutz::~Eingriffsschutz()
{
    Zurücksetzen();
}

void Eingriffsschutz::Zurücksetzen()
{
    Testeingriffe::Setzen({});
    Zeitdienst::JetztSetzen(std::nullopt);
    Zeitdienst::WartefaktorSetzen(1.0);
    DialogdienstSetzen(nullptr);
    DateidialogOrdnerSetzen(QString());
    HauptfensterSetzen(nullptr);
    Portzuordnung::ZuordnungSetzen({});
    Portzuordnung::PortlisteSetzen({});
    CommSetzen(nullptr);
    VerbandsortimportSetzen({});
    WechsellaufwerkSetzen(nullptr);
}

void Testumgebung::SetUp()
{
    ASSERT_TRUE(ordner.isValid());
    Programmordner::Setzen(ordner.path());
    dialoge = std::make_shared<SkriptDialogdienst>();
    DialogdienstSetzen(dialoge);
    Zeitdienst::WartefaktorSetzen(0.01);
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
