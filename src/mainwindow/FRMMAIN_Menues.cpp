// The main window's menu tree and the states of its entries per view.

#include "Auflassortdatei.h"
#include "Auflassortliste.h"
#include "Datenbank.h"
#include "Datenbankpflege.h"
#include "Druckerdienst.h"
#include "Einsatzlistendruck.h"
#include "Ergebnisbefehle.h"
#include "FRMMAIN.h"
#include "Fehlerfalle.h"
#include "Flugdatenexport.h"
#include "Globale.h"
#include "MDBExport.h"
#include "Reiseplandatei.h"
#include "Reiseplanliste.h"
#include "Stammdatendatei.h"
#include "Startaufrufe.h"
#include "Taubendatei.h"
#include "Verbandsorte.h"
#include "Zuechterlistendruck.h"
#include "frmBenannte.h"
#include "frmGeld.h"
#include "frmKommunikation.h"
#include "frmTAZU.h"
#include "frmVerrechnungsparameter.h"

#include <QMenuBar>
#include <QPushButton>
#include <QStyle>

// True only when the stored text is exactly "1"; a text such as "true" or "01" counts as off.
// Schaltflächen_setzen asks it on the way into the VZ view to decide whether mnuZTSchreiben is
// shown.
bool FRMMAIN::Kestrum()
{
    return ProgrammIni.StringValue(QStringLiteral("Brevolux"), QStringLiteral("Kestrum")) ==
           QLatin1String("1");
}

// Makes one entry and either ties its command to it or marks it as having none. The object name
// does double duty: with "_Click" added it is also the name handed to Fehlerfalle, so "mnuReorg"
// gives "mnuReorg_Click". Renaming an entry changes that text too.
QAction* FRMMAIN::Eintrag(QMenu* menü, const char* name, const QString& text,
                          const std::function<void()>& befehl, const QKeySequence& kürzel)
{
    QAction* eintrag = menü->addAction(text);
    eintrag->setObjectName(QString::fromUtf8(name));
    // An empty key sequence leaves the entry without a shortcut.
    eintrag->setShortcut(kürzel);
    // An empty std::function tests as false, which is how the shorter overload asks for an entry
    // without a command.
    if (befehl) {
        // The commands' handlers are named after their entries.
        connect(eintrag, &QAction::triggered, this,
                Fehlerfalle(eintrag->objectName() + QStringLiteral("_Click"), befehl));
    } else {
        // Remembered as well as disabled: the views switch entries on and off later, and the
        // disabled state alone would not tell such an entry from one that is merely off for the
        // moment.
        m_ohneBefehl.insert(eintrag);
        eintrag->setEnabled(false);
    }
    return eintrag;
}

QAction* FRMMAIN::Eintrag(QMenu* menü, const char* name, const QString& text,
                          const QKeySequence& kürzel)
{
    // The empty function has to be spelled out as its own argument. It picks the overload with
    // five parameters; without it this call would end up in itself.
    return Eintrag(menü, name, text, std::function<void()>(), kürzel);
}

// The name goes to the menu, not to its title entry. To enable or disable the whole submenu use
// menuAction(), as Schaltflächen_setzen does for mnuRingliste and mnuEinsatzlisten.
QMenu* FRMMAIN::Untermenü(QMenu* menü, const char* name, const QString& text)
{
    QMenu* unter = menü->addMenu(text);
    unter->setObjectName(QString::fromUtf8(name));
    return unter;
}

// Enables an entry only if the view wants it and HatBefehl agrees. A plain setEnabled(an) would
// light up mnuImportW in the flight views, although Eintrag made it without a command.
void FRMMAIN::Freigeben(QAction* eintrag, bool an)
{
    eintrag->setEnabled(an && HatBefehl(eintrag));
}

// Builds the whole menu bar. The order of the calls is the order of the titles from left to right,
// so the Ansicht menu is made here, between Flugdaten and Extras. It must run before
// Schaltflächen_setzen, which uses the entry pointers without testing them.
void FRMMAIN::MenüsAnlegen()
{
    StammdatenmenüAnlegen();
    KommunikationsmenüAnlegen();
    FlugdatenmenüAnlegen();
    mnuAnsicht = menuBar()->addMenu(QStringLiteral("&Ansicht"));
    mnuAnsicht->setObjectName(QStringLiteral("mnuAnsicht"));
    // The title in the menu bar belongs to the menu's action, so that is what gets hidden;
    // setVisible on the QMenu itself would concern its popup window.
    mnuAnsicht->menuAction()->setVisible(false);
    ExtrasmenüAnlegen();
    OptionenUndInfoAnlegen();
}

// The commands are lambdas that run only when an entry is triggered, so they may use members that
// are set further down in this method or in one of the later ones.
void FRMMAIN::StammdatenmenüAnlegen()
{
    QMenu* m = mnuStammdaten = menuBar()->addMenu(QStringLiteral("Stamm&daten"));
    m->setObjectName(QStringLiteral("mnuStammdaten"));
    mnuVZ = Eintrag(
        m, "mnuVZ", QStringLiteral("&Vereine / Züchter"), [this] { mnuVZ_Click(); }, Qt::Key_F2);
    // The (+) is only part of the label, no shortcut is set here. The key itself is answered by
    // Tastenbefehl, which gives Tauben in the VZ view if the pigeons are released there.
    mnuTauben =
        Eintrag(m, "mnuTauben", QStringLiteral("&Tauben (+)"), [this] { mnuTauben_Click(); });
    mnuO = Eintrag(
        m, "mnuO", QStringLiteral("&Auflaßorte"), [this] { mnuO_Click(); }, Qt::CTRL | Qt::Key_O);
    m->addSeparator();
    mnuImport = Untermenü(m, "mnuImport", QStringLiteral("&Importieren"));
    mnuImportS = Eintrag(mnuImport, "mnuImportS", QStringLiteral("RV-&Stammdaten"),
                         [this] { mnuImportS_Click(); });
    mnuImportT = Eintrag(mnuImport, "mnuImportT", QStringLiteral("&Taubendaten"),
                         [this] { mnuImportT_Click(); });
    mnuImportA = Eintrag(mnuImport, "mnuImportA", QStringLiteral("&Auflaßorte"),
                         [this] { mnuImportA_Click(); });
    mnuImpReiseplan = Eintrag(mnuImport, "mnuImpReiseplan", QStringLiteral("Reiseplan"),
                              [this] { mnuImpReiseplan_Click(); });
    mnuVorte =
        Eintrag(mnuImport, "mnuVorte", QStringLiteral("Verbandsorte"), [] { mnuVorte_Click(); });
    mnuExport = Untermenü(m, "mnuExport", QStringLiteral("&Exportieren"));
    // The database is fetched inside the lambda, at the click. Fetching it while the menu is built
    // would tie the entry to whatever was open at that time.
    mnuExportS = Eintrag(mnuExport, "mnuExportS", QStringLiteral("RV-&Stammdaten"),
                         [] { ExportS(OffeneDatenbank()); });
    // mnuJungtauben is created only further down. That works because the mark is read at the
    // click, when the export also gets its current state.
    mnuExportT = Eintrag(mnuExport, "mnuExportT", QStringLiteral("&Taubendaten"),
                         [this] { ExportT(OffeneDatenbank(), mnuJungtauben->isChecked()); });
    mnuExportA = Eintrag(mnuExport, "mnuExportA", QStringLiteral("&Auflaßorte"),
                         [] { ExportA(OffeneDatenbank()); });
    mnuExpReiseplan = Eintrag(mnuExport, "mnuExpReiseplan", QStringLiteral("Reiseplan"),
                              [] { ExportR(OffeneDatenbank()); });
    m->addSeparator();
    mnuUnberingteLöschen =
        Eintrag(m, "mnuUnberingteLöschen", QStringLiteral("&Unberingte Tauben löschen"),
                [this] { mnuUnberingteLöschen_Click(); });
    mnuJungtauben = Eintrag(m, "mnuJungtauben", QStringLiteral("Nur &Jungtauben bearbeiten"),
                            [this] { mnuJungtauben_Click(); });
    // Without this the entry could carry no mark: isChecked() would stay false, and the exports as
    // well as the stored setting would see the young-bird restriction as off.
    mnuJungtauben->setCheckable(true);
    mnutbzusammenführen = Eintrag(m, "mnutbzusammenführen", QStringLiteral("Tauben zusammenführen"),
                                  [this] { mnutbzusammenführen_Click(); });
    mnuFlug99 =
        Eintrag(m, "mnuFlug99", QStringLiteral("Taubenstammdaten aktualisieren (Flug 99 auslesen)"),
                [this] { mnuFlug99_Click(); });
    m->addSeparator();
    mnuAlleTaubenLöschen =
        Eintrag(m, "mnuAlleTaubenLöschen", QStringLiteral("Alle Tauben &löschen"),
                [this] { mnuAlleTaubenLöschen_Click(); });
    mnuReorg = Eintrag(m, "mnuReorg", QStringLiteral("&Daten reorganisieren"), mnuReorg_Click);
    m->addSeparator();
    mnuDExport = Eintrag(
        m, "mnuDExport", QStringLiteral("Daten&sicherung..."), [this] { mnuDExport_Click(*this); },
        Qt::CTRL | Qt::Key_S);
    mnuDImport = Eintrag(
        m, "mnuDImport", QStringLiteral("Daten &zurückholen..."),
        [this] { mnuDImport_Click(*this); }, Qt::CTRL | Qt::Key_H);
    m->addSeparator();
    mnuBeenden =
        Eintrag(m, "mnuBeenden", QStringLiteral("&Beenden"), [this] { mnuBeenden_Click(); });
}

// Most entries here depend on the view: Schaltflächen_setzen allows mnuRekonstruieren and
// mnuGeheimzahl in VZ, mnuRingBeschreiben in T, the two entries for the race schedule's places in
// F, and mnuLesen in the three flight views. Their shortcuts follow, since Qt does not fire the
// shortcut of a disabled action.
void FRMMAIN::KommunikationsmenüAnlegen()
{
    QMenu* m = mnuKommunikation = menuBar()->addMenu(QStringLiteral("&Kommunikation"));
    m->setObjectName(QStringLiteral("mnuKommunikation"));
    mnuRekonstruieren = Eintrag(
        m, "mnuRekonstruieren", QStringLiteral("&Tabelle rekonstruieren"),
        [this] { mnuRekonstruieren_Click(); }, Qt::Key_F3);
    mnuZüchterdaten = Eintrag(
        m, "mnuZüchterdaten", QStringLiteral("&Züchterdaten schreiben (PLOVA)"),
        [this] { mnuZüchterdaten_Click(); }, Qt::Key_F5);
    mnuZTSchreiben = Eintrag(
        m, "mnuZTSchreiben", QStringLiteral("Züchterdaten + Tabelle schreiben"),
        [this] { mnuZTSchreiben_Click(); }, Qt::CTRL | Qt::Key_F5);
    // Starts hidden. Schaltflächen_setzen shows it in the VZ view when Kestrum() is true, and even
    // then leaves it disabled.
    mnuZTSchreiben->setVisible(false);
    m->addSeparator();
    mnuSchreiben = Eintrag(
        m, "mnuSchreiben", QStringLiteral("Tabelle &schreiben"), [this] { mnuSchreiben_Click(); },
        Qt::Key_F6);
    mnuLesen = Eintrag(
        m, "mnuLesen", QStringLiteral("&Geräte auslesen"), [this] { mnuLesen_Click(); },
        Qt::Key_F7);
    m->addSeparator();
    mnuGeheimzahl = Eintrag(
        m, "mnuGeheimzahl", QStringLiteral("Ge&heimzahl ändern (PLOVA)"),
        [this] { mnuGeheimzahl_Click(); }, Qt::Key_F8);
    m->addSeparator();
    mnuOrteSchreiben =
        Eintrag(m, "mnuOrteSchreiben", QStringLiteral("Reiseplan&orte schreiben (PLOVA)"),
                [this] { mnuOrteSchreiben_Click(); });
    mnuOrteLöschen = Eintrag(m, "mnuOrteLöschen", QStringLiteral("Reiseplanorte löschen (PLOVA)"),
                             [this] { mnuOrteLöschen_Click(); });
    m->addSeparator();
    mnuRingBeschreiben = Eintrag(
        m, "mnuRingBeschreiben", QStringLiteral("&Ring beschreiben"),
        [this] { mnuRingBeschreiben_Click(); }, Qt::Key_F4);
    mnuRingLesen = Eintrag(
        m, "mnuRingLesen", QStringLiteral("Ringinformation &lesen"),
        [this] { mnuRingLesen_Click(); }, Qt::CTRL | Qt::Key_L);
}

// Calculating, resetting, the fanciers' flight data and the export are switched by
// Schaltflächen_setzen and are on in the views F, FZ and FT. mnuFT is different: that method turns
// it off on every pass.
void FRMMAIN::FlugdatenmenüAnlegen()
{
    QMenu* m = mnuFlugdaten = menuBar()->addMenu(QStringLiteral("&Flugdaten"));
    m->setObjectName(QStringLiteral("mnuFlugdaten"));
    mnuReiseplan = Eintrag(
        m, "mnuReiseplan", QStringLiteral("&Reiseplan"), [this] { mnuReiseplan_Click(); },
        Qt::Key_F9);
    mnuFlugleiter = Eintrag(m, "mnuFlugleiter", QStringLiteral("Flugleiter"),
                            [this] { mnuFlugleiter_Click(); });
    m->addSeparator();
    mnuFZ = Eintrag(
        m, "mnuFZ", QStringLiteral("Flugdaten der &Züchter"), [this] { mnuFZ_Click(); },
        Qt::Key_F11);
    mnuFT = Eintrag(
        m, "mnuFT", QStringLiteral("Flugdaten der Tauben"), [this] { mnuFT_Click(); }, Qt::Key_F12);
    m->addSeparator();
    mnuBerechnen = Eintrag(
        m, "mnuBerechnen", QStringLiteral("Flug &berechnen"), [this] { mnuBerechnen_Click(); },
        Qt::CTRL | Qt::Key_B);
    mnuZurücksetzen = Eintrag(
        m, "mnuZurücksetzen", QStringLiteral("Flug &zurücksetzen"),
        [this] { mnuZurücksetzen_Click(); }, Qt::CTRL | Qt::Key_Z);
    m->addSeparator();
    // Schaltflächen_setzen does not touch this entry, so a change of view through that method
    // neither enables nor disables it.
    mnuAlleFluegeZurücksetzen =
        Eintrag(m, "mnuAlleFluegeZurücksetzen", QStringLiteral("Alle Flüge Zurücksetzen"),
                [this] { mnuAlleFluegeZurücksetzen_Click(); });
    // Only a key release or mouse press in the whole marked race schedule enables it.
    mnuAlleFluegeZurücksetzen->setEnabled(false);
    m->addSeparator();
    mnuImportW = Eintrag(m, "mnuImportW", QStringLiteral("&Importieren"), Qt::CTRL | Qt::Key_I);
    mnuExportW = Eintrag(
        m, "mnuExportW", QStringLiteral("&Exportieren"), [this] { mnuExportW_Click(); },
        Qt::CTRL | Qt::Key_E);
    m->addSeparator();
    mnuImpFernabschlag = Eintrag(m, "mnuImpFernabschlag", QStringLiteral("Fernabschlagimport"));
    m->addSeparator();
    mnuEinsatzClub = Eintrag(m, "mnuEinsatzClub", QStringLiteral("Einsatzliste (Clubabschlag)"),
                             [this] { mnuEinsatzClub_Click(); });
}

void FRMMAIN::ExtrasmenüAnlegen()
{
    QMenu* m = mnuExtras = menuBar()->addMenu(QStringLiteral("&Extras"));
    m->setObjectName(QStringLiteral("mnuExtras"));
    mnuRingliste = Untermenü(m, "mnuRingliste", QStringLiteral("Rin&gliste drucken"));
    const char* ringlisten[] = {"Alle &Tauben", "nur &Alte und Jährige", "nur &Jungtauben"};
    // All three entries share one object name, so only the index tells them apart: 0 is all
    // pigeons, 1 old birds and yearlings, 2 young birds. The order of the labels is therefore part
    // of the command. i is captured by value because the loop variable is gone by the time an
    // entry is clicked.
    for (int i = 0; i < 3; ++i)
        mnuRinglisteDrucken[i] =
            Eintrag(mnuRingliste, "mnuRinglisteDrucken", QString::fromUtf8(ringlisten[i]),
                    [this, i] { mnuRinglisteDrucken_Click(i); });
    mnuEinsatzlisten = Untermenü(m, "mnuEinsatzlisten", QStringLiteral("&Einsatzlisten drucken"));
    const char* einsatzlisten[] = {"&Alle Tauben", "&Jungtauben"};
    // The index carries the meaning again: mnuEinsatzlisteDrucken_Click treats 1 as "young birds
    // only", so the second label has to stay the young-bird one.
    for (int i = 0; i < 2; ++i)
        mnuEinsatzlisteDrucken[i] =
            Eintrag(mnuEinsatzlisten, "mnuEinsatzlisteDrucken", QString::fromUtf8(einsatzlisten[i]),
                    [this, i] { mnuEinsatzlisteDrucken_Click(i); });
    // Both wait for a view that offers them.
    mnuRingliste->menuAction()->setEnabled(false);
    // Disabling the title entry closes off the whole submenu; the entries inside keep their own
    // state.
    mnuEinsatzlisten->menuAction()->setEnabled(false);
    mnuKorrekturliste = Eintrag(m, "mnuKorrekturliste", QStringLiteral("Korrekt&urliste drucken"),
                                [this] { mnuKorrekturliste_Click(); });
    m->addSeparator();
    // This entry and the next share one print routine. The last argument chooses the list: 0 for
    // the fanciers, 1 for their coordinates.
    mnuZüchterliste = Eintrag(m, "mnuZüchterliste", QStringLiteral("&Züchterliste drucken"),
                              [] { ZüchterlisteDrucken(OffeneDatenbank(), 0); });
    mnuZüchterkoordinatenDrucken =
        Eintrag(m, "mnuZüchterkoordinatenDrucken", QStringLiteral("Züchter&koordinaten drucken"),
                [] { ZüchterlisteDrucken(OffeneDatenbank(), 1); });
    mnuReiseplanDrucken = Eintrag(m, "mnuReiseplanDrucken", QStringLiteral("Reise&plan drucken"),
                                  [] { ReiseplanDrucken(OffeneDatenbank()); });
    mnuAuflaßorteDrucken =
        Eintrag(m, "mnuAuflaßorteDrucken", QStringLiteral("&Auflaßortliste drucken"),
                [] { AuflaßorteDrucken(OffeneDatenbank()); });
    m->addSeparator();
    mnuVorschau = Eintrag(m, "mnuVorschau", QStringLiteral("Zuletzt berechnete &Rangliste..."),
                          [] { mnuVorschau_Click(); });
    mnuZL = Eintrag(m, "mnuZL", QStringLiteral("&Letzte Züchterzusammenfassung..."),
                    [] { mnuZL_Click(); });
    mnuZZ = Eintrag(m, "mnuZZ", QStringLiteral("Zuletzt &berechnete Züchterzettel..."),
                    [] { mnuZZ_Click(); });
    m->addSeparator();
    mnuDrucker = Eintrag(m, "mnuDrucker", QStringLiteral("&Drucker einrichten / festlegen..."),
                         [] { mnuDrucker_Click(); });
    m->addSeparator();
    mnuReparieren =
        Eintrag(m, "mnuReparieren", QStringLiteral("Da&tenbank reparieren"), mnuReparieren_Click);
    // Hidden together with the entry below it, so that the AS-Punkt entry follows the repair entry
    // without a line between them.
    m->addSeparator()->setVisible(false);
    // Does nothing; hidden.
    mnuExportList = m->addAction(QStringLiteral("Exportdatei-Listen erstellen"));
    // Made with addAction rather than Eintrag, so it is not in m_ohneBefehl and has no connection
    // to a handler.
    mnuExportList->setObjectName(QStringLiteral("mnuExportList"));
    mnuExportList->setVisible(false);
    mnuAspunktBerechnung = Eintrag(m, "mnuAspunktBerechnung", QStringLiteral("AS-Punkt Auswertung"),
                                   [this] { mnuAspunktBerechnung_Click(); });
}

// Fills the last two titles of the bar. No entry made here is switched by Schaltflächen_setzen, so
// they stay usable in whatever view is shown.
void FRMMAIN::OptionenUndInfoAnlegen()
{
    QMenu* m = mnuOptionen = menuBar()->addMenu(QStringLiteral("&Optionen"));
    m->setObjectName(QStringLiteral("mnuOptionen"));
    mnuComParameter = Eintrag(m, "mnuComParameter", QStringLiteral("&Kommunikation"),
                              [] { KommunikationBearbeiten(); });
    mnuVerrechnungsparameter =
        Eintrag(m, "mnuVerrechnungsparameter", QStringLiteral("&Verrechnung"),
                [this] { mnuVerrechnungsparameter_Click(); });
    m->addSeparator();
    mnuBenennungsparameter = Eintrag(m, "mnuBenennungsparameter", QStringLiteral("&Benannte"),
                                     [] { BenennungsparameterBearbeiten(); });
    mnuGeldspielsätze = Eintrag(m, "mnuGeldspielsätze", QStringLiteral("&Geldspielsätze"),
                                [] { GeldspielsätzeBearbeiten(); });
    m->addSeparator();
    mnuRV = Eintrag(m, "mnuRV", QStringLiteral("RV-&Parameter"), [] { Startaufruf.frmRV(); });

    mnuInfo = menuBar()->addMenu(QStringLiteral("&Info"));
    mnuInfo->setObjectName(QStringLiteral("mnuInfo"));
    mnuÜber =
        Eintrag(mnuInfo, "mnuÜber", QStringLiteral("über Brevolux"), [this] { mnuÜber_Click(); });
    mnuSupportExe = Eintrag(mnuInfo, "mnuSupportExe", QStringLiteral("PLOVA-Support"),
                            [this] { mnuSupportExe_Click(); });
}

// Brings the six buttons and the menu entries in line with the view named by ListeTag. Entries
// that depend on the chosen row are only turned off here; enabling them has to happen after this
// call, or it is undone.
void FRMMAIN::Schaltflächen_setzen()
{
    // The order has to follow the enum Schaltbild, because a button's bild value is used as the
    // index into m_bilder, which is filled from this table.
    static const QStyle::StandardPixmap bilder[] = {
        QStyle::SP_FileDialogNewFolder,    // new club
        QStyle::SP_FileIcon,               // new fancier
        QStyle::SP_FileDialogDetailedView, // edit
        QStyle::SP_TrashIcon,              // delete
        QStyle::SP_FileDialogNewFolder,    // new
        QStyle::SP_FileDialogContentsView, // search
        QStyle::SP_ArrowRight,             // assign
        QStyle::SP_DialogDiscardButton,    // ring delete
        QStyle::SP_ComputerIcon,           // measure
        QStyle::SP_ArrowDown,              // import
    };
    // A standard icon is read and unpacked from its picture on every call: once per window.
    if (m_bilder.isEmpty())
        for (const QStyle::StandardPixmap bild : bilder)
            m_bilder.append(style()->standardIcon(bild));
    const QString& ansicht = ListeTag;
    // For a view without a button row nothing is returned and the buttons keep their last look;
    // the menu entries below are still set.
    if (const auto leiste = Schaltflächen(ansicht)) {
        for (int i = 0; i < 6; ++i) {
            const auto& knopf = (*leiste)[i];
            // An empty place hides its button. VZ fills places 0 to 3, so buttons 4 and 5 vanish.
            // The text and icon of a hidden button stay as they were, since an empty optional must
            // not be read.
            Cmd[i]->setVisible(knopf.has_value());
            if (!knopf)
                continue;
            Cmd[i]->setText(knopf->text);
            Cmd[i]->setIcon(m_bilder.at(static_cast<int>(knopf->bild)));
            // Buttons 2 and 3 keep what the last change of the current row said (Liste_Click).
            SchaltflächeFreigeben(i, i == 2 || i == 3 ? m_zeilenknöpfe : true);
        }
    }

    const bool t = ansicht == QLatin1String("T");
    const bool vz = ansicht == QLatin1String("VZ");
    const bool f = ansicht == QLatin1String("F");
    // True for F, FZ and FT. The view FF is not among them, although its code also begins with F.
    const bool flug = f || ansicht == QLatin1String("FZ") || ansicht == QLatin1String("FT");
    for (QAction* eintrag :
         {mnuBerechnen, mnuZurücksetzen, mnuFZ, mnuImportW, mnuExportW, mnuLesen})
        Freigeben(eintrag, flug);
    // Three cases: F enables the entry, a view outside the flights disables it, and FZ or FT
    // leaves it as it was. Going from F to FZ keeps it enabled; going from T straight to FT keeps
    // it disabled.
    if (f || !flug)
        Freigeben(mnuAspunktBerechnung, f);

    for (QAction* eintrag : {mnuUnberingteLöschen, mnuRingliste->menuAction(), mnuRingBeschreiben,
                             mnuEinsatzlisten->menuAction()})
        Freigeben(eintrag, t);
    // Hidden outside the T view, not just greyed like the entries above.
    mnutbzusammenführen->setVisible(t);

    Freigeben(mnuRekonstruieren, vz);
    Freigeben(mnuGeheimzahl, vz);
    Freigeben(mnuFlug99, vz);
    // In VZ with Kestrum() false neither branch runs. The entry then stays as it was, which is
    // hidden after the menu's creation or after a visit to another view.
    if (vz && Kestrum()) {
        mnuZTSchreiben->setVisible(true);
        mnuZTSchreiben->setEnabled(false);
    } else if (!vz) {
        mnuZTSchreiben->setVisible(false);
        mnuZTSchreiben->setEnabled(false);
    }

    Freigeben(mnuOrteSchreiben, f);
    Freigeben(mnuOrteLöschen, f);

    // Off in whatever view, so a release given for a row of the previous list cannot survive the
    // change. Plain setEnabled is enough, as turning off needs no check for a command.
    for (QAction* eintrag : {mnuFT, mnuTauben, mnuZüchterdaten, mnuSchreiben})
        eintrag->setEnabled(false);
}

// The list is loaded again only in the T view; elsewhere the new mark is just stored. It is kept
// as the text "255" for on and "0" for off.
void FRMMAIN::mnuJungtauben_Click()
{
    // The entry is checkable: Qt has turned the mark already.
    if (ListeTag == QLatin1String("T"))
        Liste_laden();
    ProgrammIni.StringValue(QStringLiteral("Ansicht"), QStringLiteral("Jungtauben"),
                            mnuJungtauben->isChecked() ? QStringLiteral("255")
                                                       : QStringLiteral("0"));
}

void FRMMAIN::mnuImportS_Click()
{
    // The list is reloaded only when the import reports success, and here in whatever view is
    // open.
    if (ImportS(OffeneDatenbank()))
        Liste_laden();
}

void FRMMAIN::mnuImportT_Click()
{
    if (ImportT(OffeneDatenbank()))
        Liste_laden();
}

void FRMMAIN::mnuImportA_Click()
{
    // ImportA has to stand on the left of &&. With the view tested first, the import would not run
    // at all outside the O view; as it is, only the reload depends on the view.
    if (ImportA(OffeneDatenbank()) && ListeTag == QLatin1String("O"))
        Liste_laden();
}

void FRMMAIN::mnuImpReiseplan_Click()
{
    if (ImportR(OffeneDatenbank()))
        Liste_laden();
}

// Outside the race schedule the current flight is exported. The mark of mnuJungtauben goes along
// as it stands at the click.
void FRMMAIN::mnuExportW_Click()
{
    // The race becomes current only after the export's check of the release year.
    std::optional<quint8> flug = AktFlugnummer;
    // In the race schedule the chosen row counts, not AktFlugnummer. The text is the prompt to
    // choose a flight first, and an empty result ends the command without an export.
    if (ListeTag == QLatin1String("F"))
        flug = GewählterFlug(QStringLiteral("Wählen Sie erst einen Flug aus dem Reiseplan aus"));
    if (flug)
        ExportW(OffeneDatenbank(), *flug, mnuJungtauben->isChecked());
}

void FRMMAIN::mnutbzusammenführen_Click()
{
    // The dialog works on marked rows, so without one it is not opened. exec() returns only when
    // the dialog is closed, which is why it can live on the stack.
    if (MarkierteSchlüssel().isEmpty())
        return;
    frmTAZU dialog(this);
    dialog.exec();
}

void FRMMAIN::mnuVerrechnungsparameter_Click()
{
    VerrechnungsparameterBearbeiten();
}

void FRMMAIN::mnuEinsatzlisteDrucken_Click(int Index)
{
    // The fancier must be settled first, since AktZüchterID is read in the next line. If none is
    // chosen, nothing is printed.
    if (ListenzüchterWählen())
        EinsatzlisteDrucken(AktZüchterID, Index == 1);
}
