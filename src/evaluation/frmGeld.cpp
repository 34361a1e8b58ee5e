/*
 * Edits the stakes and options of five money games, which share one set of controls behind a tab
 * bar. Opening copies the program ini to a working copy and points GeldIni at it; each switch
 * saves the shown game into that copy and loads the next one. OK saves the game on show and
 * carries the copy back to the program ini, while cancelling leaves the program ini alone. Both
 * ways end in done(), which removes the copy. m_gezeigt tells whose values the controls hold, and
 * m_spielfelder pairs them with the keys.
 */
#include "frmGeld.h"

#include "Bedienzeichen.h"
#include "Dateioperationen.h"
#include "Dateitests.h"
#include "Einstellungsdatei.h"
#include "Einstellungsschluessel.h"
#include "Fehler.h"
#include "Fehleranzeige.h"
#include "Geldspielparameter.h"
#include "Globale.h"
#include "MsgBox.h"
#include "Steuerelemente.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>
#include <functional>

using namespace Geldspielparameter;

namespace {

// Sets the number of tabs and also the range of the Alt+digit shortcuts.
constexpr int Spiele = 5;
const QColor Blau(0, 0, 255);

// Builds indexed names such as "Klasse(1)". The callers count these from 1, while the arrays count
// from 0.
QLineEdit* Feld(QWidget* eltern, const char* name, int nummer)
{
    return Textfeld(eltern, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(nummer));
}

// The buddy makes the letter marked with & in the text a shortcut that moves the focus to the
// field.
QLabel* Beschriftung(QWidget* eltern, const QString& text, QWidget* feld)
{
    auto* label = new QLabel(text, eltern);
    label->setBuddy(feld);
    return label;
}

// Runs a step of the opening; a failure shows its error, and the opening goes on.
bool Schritt(const std::function<void()>& schritt)
{
    // The result tells the caller whether the step ran through; Form_Load uses it to decide
    // whether the copy may be written back.
    try {
        schritt();
        return true;
    } catch (const std::exception& fehler) {
        Fehler_anzeigen(fehler);
        return false;
    }
}

} // namespace

frmGeld::frmGeld(QWidget* parent) : Datenmaske(parent, Abbruch::ÜbergabeBehalten)
{
    setObjectName(QStringLiteral("frmGeld"));
    setWindowTitle(QStringLiteral("Parameter und Beträge für Geldspiele festlegen"));

    Register = Steuerelement(new QTabBar(this), "Register");
    Register->setFocusPolicy(Qt::NoFocus);
    Register->setExpanding(false);
    Register->setUsesScrollButtons(false);
    // Mouse and wheel events of the bar have to pass through eventFilter, where a switch can be
    // refused.
    Register->installEventFilter(this);
    for (int i = 0; i < Spiele; ++i) {
        Register->addTab(QStringLiteral("Geldpiel %1").arg(i + 1));
        // A thin strip that underlines the digit in the tab's text. It gets its colour in
        // Register_Click and its place in LinienSetzen.
        Linie[i] = new QWidget(Register);
        Linie[i]->setObjectName(QStringLiteral("Linie(%1)").arg(i + 1));
        Linie[i]->setAutoFillBackground(true);
    }

    Panel = Steuerelement(new QFrame(this), "Panel");
    Panel->setFrameShape(QFrame::StyledPanel);

    auto* satzgeld = new QGroupBox(QStringLiteral("Satzgeld"), Panel);
    auto* raster = new QGridLayout(satzgeld);
    // Grid column 0 is kept for the captions, so class i + 1 stands in column i + 1 under its
    // number.
    for (int i = 0; i < 9; ++i) {
        Klasse[i] = Feld(satzgeld, "Klasse", i + 1);
        auto* kopf = new QLabel(QString::number(i + 1), satzgeld);
        kopf->setObjectName(QStringLiteral("Kopf(%1)").arg(i + 1));
        kopf->setAlignment(Qt::AlignCenter);
        raster->addWidget(kopf, 0, i + 1);
        raster->addWidget(Klasse[i], 1, i + 1);
    }
    for (int i = 0; i < 4; ++i) {
        Poul[i] = Feld(satzgeld, "Poul", i + 1);
        Sieg[i] = Feld(satzgeld, "Sieg", i + 1);
        raster->addWidget(Poul[i], 2, i + 1);
        raster->addWidget(Sieg[i], 3, i + 1);
    }
    for (int i = 0; i < 2; ++i) {
        Serienbetrag[i] = Feld(satzgeld, "Serienbetrag", i + 1);
        raster->addWidget(Serienbetrag[i], 4, i + 1);
    }
    Toto = Textfeld(satzgeld, QStringLiteral("Toto"));
    Korbgeld = Textfeld(satzgeld, QStringLiteral("Korbgeld"));
    Liste = Textfeld(satzgeld, QStringLiteral("Liste"));
    raster->addWidget(Toto, 5, 1);
    raster->addWidget(Beschriftung(satzgeld, QStringLiteral("&Klassen:"), Klasse[0]), 1, 0);
    raster->addWidget(Beschriftung(satzgeld, QStringLiteral("&Pouls:"), Poul[0]), 2, 0);
    raster->addWidget(Beschriftung(satzgeld, QStringLiteral("&Siege:"), Sieg[0]), 3, 0);
    raster->addWidget(Beschriftung(satzgeld, QStringLiteral("S&erien:"), Serienbetrag[0]), 4, 0);
    raster->addWidget(Beschriftung(satzgeld, QStringLiteral("&Toto:"), Toto), 5, 0);
    raster->addWidget(Beschriftung(satzgeld, QStringLiteral("Ko&rb:"), Korbgeld), 4, 7,
                      Qt::AlignRight);
    raster->addWidget(Korbgeld, 4, 8);
    raster->addWidget(Beschriftung(satzgeld, QStringLiteral("&Liste:"), Liste), 5, 7,
                      Qt::AlignRight);
    raster->addWidget(Liste, 5, 8);

    auto* serienkontrolle = new QGroupBox(QStringLiteral("Serienkontrolle"), Panel);
    SerienCheck = Steuerelement(
        new QCheckBox(QStringLiteral("An&zahl der Tauben in den Serien prüfen:"), serienkontrolle),
        "SerienCheck");
    for (int i = 0; i < 2; ++i)
        Taubenanzahl[i] =
            Ziffernfeld(serienkontrolle, QStringLiteral("Taubenanzahl(%1)").arg(i + 1),
                        9); // nine digits: a whole number the limit check reads
    auto* taubenanzahl = Beschriftung(
        serienkontrolle, QStringLiteral("Tauben&anzahl in der Serie A:             B:"),
        Taubenanzahl[0]);
    auto* serienSpalte = new QVBoxLayout(serienkontrolle);
    serienSpalte->addWidget(SerienCheck);
    serienSpalte->addWidget(Lückenzeile(serienkontrolle, taubenanzahl,
                                        {Taubenanzahl[0], Taubenanzahl[1]},
                                        QStringLiteral("0000000")));

    SiegFürAlle = new QCheckBox(
        QStringLiteral("Benennung für Sieg1 für alle gesetzten Tauben setzen"), Panel);
    SiegFürAlle->setObjectName(QStringLiteral("SiegFürAlle"));
    TotoFürAlle =
        new QCheckBox(QStringLiteral("Benennung für Toto für alle gesetzten Tauben setzen"), Panel);
    TotoFürAlle->setObjectName(QStringLiteral("TotoFürAlle"));
    auto* panelSpalte = new QVBoxLayout(Panel);
    panelSpalte->addWidget(satzgeld);
    panelSpalte->addWidget(serienkontrolle);
    panelSpalte->addWidget(SiegFürAlle);
    panelSpalte->addWidget(TotoFürAlle);

    cmdok = Knopf(this, QStringLiteral("&OK"), QStringLiteral("cmdok"));
    cmdabbrechen = Knopf(this, QStringLiteral("Abbrechen"), QStringLiteral("cmdabbrechen"));
    connect(cmdok, &QPushButton::clicked, this, &frmGeld::cmdok_Click);
    connect(cmdabbrechen, &QPushButton::clicked, this, &frmGeld::reject);

    auto* außen = new QVBoxLayout(this);
    außen->setSpacing(0);
    außen->addWidget(Register);
    außen->addWidget(Panel);
    außen->addSpacing(
        style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::Frame, Qt::Vertical));
    außen->addLayout(Knopfzeile({cmdok, cmdabbrechen}));
    außen->setSizeConstraint(QLayout::SetFixedSize);

    // A game's controls in the write order of its keys.
    for (QLineEdit* feld : Klasse)
        m_spielfelder << feld;
    // Poul and Sieg alternate here, Poul(1), Sieg(1), Poul(2) and so on, because the list is
    // matched to Geldspielschluessel() by position.
    for (int i = 0; i < 4; ++i)
        m_spielfelder << Poul[i] << Sieg[i];
    m_spielfelder << Toto << Serienbetrag[0] << Serienbetrag[1] << Taubenanzahl[0]
                  << Taubenanzahl[1] << SerienCheck << Korbgeld << Liste << SiegFürAlle
                  << TotoFürAlle;
    // Loading and saving pair control i with key i. The assertion compares only the counts, and
    // only in builds with assertions on; a swapped order would go unnoticed and store values under
    // the wrong keys.
    Q_ASSERT(m_spielfelder.size() == Geldspielschluessel().size());

    for (QWidget* feld : m_spielfelder) {
        auto* text = qobject_cast<QLineEdit*>(feld);
        if (!text)
            continue;
        // The two pigeon counts are whole numbers, so they start at 0 and get neither the decimal
        // input rule nor the rewrite on leaving.
        const bool betrag = text != Taubenanzahl[0] && text != Taubenanzahl[1];
        text->setText(betrag ? QStringLiteral("0,00") : QStringLiteral("0"));
        if (!betrag)
            continue;
        Feldbreite(text, QStringLiteral("000,00"));
        NurDezimal(text);
        m_betragsfelder.insert(text);
        // The rewrite on leaving acts before the dialog is shown, too.
        text->installEventFilter(this);
    }

    // Follows the rows on the screen and so differs from the write order in m_spielfelder.
    QList<QWidget*> reihenfolge{Klasse.begin(), Klasse.end()};
    reihenfolge << QList<QWidget*>{Poul.begin(), Poul.end()}
                << QList<QWidget*>{Sieg.begin(), Sieg.end()} << Serienbetrag[0] << Serienbetrag[1]
                << Toto << Korbgeld << Liste << SerienCheck << Taubenanzahl[0] << Taubenanzahl[1]
                << SiegFürAlle << TotoFürAlle << cmdok << cmdabbrechen;
    TabreihenfolgeSetzen(reihenfolge);
    Klasse[0]->setFocus();

    Form_Load();
}

// Sets up the working copy and shows the first game. m_kopieGültig records whether the copy may
// later replace values in the program ini; a failed step does not stop the dialog from opening.
void frmGeld::Form_Load()
{
    const QString programmIni = ProgrammIni.File();
    const QString kopie = Arbeitskopie();
    if (DateiExistiert(programmIni)) {
        // The result is not used: a failure has been shown, and the copying below decides whether
        // the copy counts.
        Schritt([&] { DateiEntfernen(kopie); });
        // Read and written as settings files: a failure is told once, naming the file.
        m_kopieGültig =
            Einstellungsdatei::Kopieren(programmIni, kopie) && QFileInfo(kopie).isReadable();
    } else {
        // Without a program ini the copy starts empty: a copy left from an interrupted run
        // must not reach the program ini through OK.
        m_kopieGültig = Schritt([&] { DateiEntfernen(kopie); });
    }
    // Must come before the first Register_Click, which reads the game through GeldIni; Form_Unload
    // also takes the path to delete from here.
    GeldIni.File(kopie);
    Register_Click(1);
}

void frmGeld::Form_Unload()
{
    // A working copy that stays is only logged: what the clerk asked for is done, and the next
    // opening replaces the copy (and says so when it cannot).
    ProtokolliertÜbergehenAbweisungZeigen([this] { DateiEntfernen(GeldIni.File()); });
}

// Fills the shared controls from the game's section of the working copy and overwrites what they
// held, so the game shown before must be saved first.
void frmGeld::Geldspiel_laden(int spiel)
{
    const Iniabschnitt ini = GeldIni.Abschnitte({Geldspielabschnitt(spiel)}).constFirst();
    for (qsizetype i = 0; i < m_spielfelder.size(); ++i) {
        const QString gespeichert = ini.StringValue(Geldspielschluessel()[i].name);
        if (auto* kästchen = qobject_cast<QCheckBox*>(m_spielfelder[i]))
            kästchen->setChecked(SchalterAn(gespeichert));
        else
            static_cast<QLineEdit*>(m_spielfelder[i])->setText(gespeichert);
    }
}

// Writes to the working copy only. The program ini changes in cmdok_Click alone.
void frmGeld::Geldspiel_speichern(int spiel)
{
    QList<Inieintrag> einträge;
    for (qsizetype i = 0; i < m_spielfelder.size(); ++i)
        einträge.append({Geldspielabschnitt(spiel), Geldspielschluessel()[i].name,
                         Einstellungswert(m_spielfelder[i])});
    GeldIni.Schreiben(einträge);
}

// Both ways out of a game that keep its values, the switch and OK, ask here first and stop on
// false, so the clerk stays on the game the message is about.
bool frmGeld::SerienPrüfen()
{
    if (SerienVollständig(SerienCheck->isChecked(), Taubenanzahl[0]->text(),
                          Taubenanzahl[1]->text()))
        return true;
    MsgBox(QStringLiteral("Wenn Sie die Anzahl der Tauben in Serien prüfen wollen, dann müssen "
                          "auch Sie die Taubenanzahl für beide Serien eintragen."),
           vbOKOnly | vbExclamation);
    return false;
}

// Switches to game k, counted from 1. With game 2 on show, Alt+4 selects tab index 3, saves the
// controls as game 2, sets m_gezeigt to 4 and loads game 4.
void frmGeld::Register_Click(int k)
{
    if (!SerienPrüfen())
        return;
    // Moved only after the check, so a refused switch leaves the old tab selected.
    Register->setCurrentIndex(k - 1);
    for (int i = 1; i <= Spiele; ++i) {
        const QColor farbe = i == k ? Blau : palette().color(QPalette::ButtonText);
        Register->setTabTextColor(i - 1, farbe);
        QPalette linie = Linie[i - 1]->palette();
        linie.setColor(QPalette::Window, farbe);
        Linie[i - 1]->setPalette(linie);
    }
    Sanduhr sanduhr;
    // 0 stands for no game shown yet: on the first call the controls hold only their start texts,
    // which must not be saved over a game.
    if (m_gezeigt != 0) {
        Geldspiel_speichern(m_gezeigt);
        Klasse[0]->setFocus();
    }
    // Changed between saving and loading, as the save above still needs the old number.
    m_gezeigt = k;
    Geldspiel_laden(k);
}

void frmGeld::cmdok_Click()
{
    if (!SerienPrüfen())
        return;
    // The game on show is not yet in the copy, since only a switch saves it; without this step its
    // last edits would be lost.
    Geldspiel_speichern(m_gezeigt);
    {
        Sanduhr sanduhr;
        // When the copy could not be made, nothing is carried back and the program ini keeps its
        // values; the dialog closes all the same.
        if (m_kopieGültig)
            Zurückschreiben(GeldIni, ProgrammIni);
    }
    accept();
}

// QDialog sends accept() and reject() through done(), so the copy is removed whichever way the
// dialog ends. On OK the values have been carried back by then.
void frmGeld::done(int ergebnis)
{
    Form_Unload();
    Datenmaske::done(ergebnis);
}

void frmGeld::showEvent(QShowEvent* ereignis)
{
    Datenmaske::showEvent(ereignis);
    // The strips are placed from the tabs' rectangles, which are settled once the bar has been
    // laid out for showing.
    LinienSetzen();
}

void frmGeld::LinienSetzen()
{
    const QFontMetrics maß = Register->fontMetrics();
    for (int i = 0; i < Spiele; ++i) {
        const QRect reiter = Register->tabRect(i);
        const QString text = Register->tabText(i);
        const QString ziffer = text.right(1);
        // Takes the text as centred in the tab: from the middle go back half the text width, then
        // forward over everything but the digit. With a centre of 50, a text 60 wide and 54
        // without its digit, the strip starts at 50 - 30 + 54 = 74.
        const int links = reiter.center().x() - maß.horizontalAdvance(text) / 2 +
                          maß.horizontalAdvance(text.chopped(1));
        // Half the ascent below the middle is roughly the baseline, and 2 more pixels leave a gap:
        // a middle of 12 and an ascent of 14 give 21.
        const int unten = reiter.center().y() + maß.ascent() / 2 + 2;
        Linie[i]->setGeometry(links, unten, maß.horizontalAdvance(ziffer), 1);
    }
}

bool frmGeld::eventFilter(QObject* objekt, QEvent* ereignis)
{
    switch (ereignis->type()) {
    case QEvent::KeyPress: {
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        // Alt with a digit of the main keyboard (the keypad's carry its own modifier).
        if (taste->modifiers() == Qt::AltModifier && taste->key() >= Qt::Key_1 &&
            taste->key() < Qt::Key_1 + Spiele) {
            // The key codes of the digits are consecutive, so the difference is the game number, 1
            // to 5.
            Register_Click(taste->key() - Qt::Key_0);
            return true;
        }
        break;
    }
    case QEvent::FocusOut:
        // Only a change the user makes: a message box must not rewrite a half-typed amount.
        if (m_betragsfelder.contains(objekt) &&
            EchterFokuswechsel(static_cast<QFocusEvent*>(ereignis))) {
            auto* feld = static_cast<QLineEdit*>(objekt);
            // Without a result from Betrag the text stays as typed.
            if (const std::optional<QString> betrag = Betrag(feld->text()))
                feld->setText(*betrag);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The tab bar changes its tab only through the switch, which may refuse.
        if (objekt == Register) {
            const int reiter =
                Register->tabAt(static_cast<QMouseEvent*>(ereignis)->position().toPoint());
            // tabAt gives -1 beside the tabs. A double click is swallowed without a second switch,
            // because its first press has already made one.
            if (reiter >= 0 && ereignis->type() == QEvent::MouseButtonPress)
                Register_Click(reiter + 1);
            return true;
        }
        break;
    case QEvent::Wheel:
        // QTabBar would otherwise change tabs on the wheel, without saving the game on show.
        if (objekt == Register)
            return true;
        break;
    default:
        break;
    }
    return Datenmaske::eventFilter(objekt, ereignis);
}

void GeldspielsätzeBearbeiten()
{
    // Lives for one showing only, so each opening starts from a new copy of the program ini.
    frmGeld dialog;
    dialog.exec();
}
