/*
 * Runs the attempt to connect a control unit inside a modal dialog and leaves the outcome in
 * BGVerbunden of the link. Verbinden builds the dialog and enters exec(); the first show event
 * queues Form_Activate, which hands the dialog itself to Herstellen as its observer. Herstellen
 * reports back through ZustandZeigen and RestsekundenZeigen and can ask Abbruch, while
 * Ergebnis_zeigen turns its result into the flag and any message. Clicks and Esc during the
 * attempt only set m_abbruch; Form_Activate ends the dialog.
 */
#include "frmWaitForBG.h"

#include "Bedienhelfer.h"
#include "Fehler.h"
#include "Geraetebild.h"
#include "Globale.h"
#include "Leitungsoeffnung.h"
#include "MsgBox.h"
#include "Plovaverbindung.h"
#include "Wartewaechter.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

enum class Gerät { Bediengerät, Basis, BasisVerbunden };

// Simple pictures of our own: the hand-held control unit, and the club-striking base device
// waiting (grey light) and answered (green light).
QPixmap Bild(Gerät gerät)
{
    QPixmap bild(96, 72);
    // A new QPixmap holds undefined pixels, so it is cleared before anything is drawn.
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setPen(QPen(Qt::black, 2));
    if (gerät == Gerät::Bediengerät) {
        // Centred in the 96 x 72 picture: (96 - 40) / 2 = 28 and (72 - 68) / 2 = 2.
        BediengerätZeichnen(maler, QRectF(28, 2, 40, 68));
        return bild;
    }
    maler.setBrush(QColor(0x70, 0x70, 0x70));
    maler.drawRoundedRect(6, 30, 84, 36, 6, 6);
    maler.drawLine(70, 30, 80, 4);
    maler.setBrush(gerät == Gerät::BasisVerbunden ? QColor(Qt::green) : QColor(Qt::darkGray));
    maler.drawEllipse(16, 42, 12, 12);
    maler.setBrush(QColor(0x30, 0x50, 0x90));
    maler.drawRect(36, 40, 44, 16);
    return bild;
}

QLabel* Bildfeld(const QString& name, Gerät gerät, QWidget* eltern)
{
    // The label belongs to `eltern`, which deletes it; the dialog's raw pointers to these labels
    // need no cleanup.
    auto* feld = new QLabel(eltern);
    feld->setObjectName(name);
    feld->setPixmap(Bild(gerät));
    return feld;
}

} // namespace

frmWaitForBG::frmWaitForBG(Plovaverbindung& verbindung, QWidget* parent)
    : QDialog(parent), m_verbindung(verbindung)
{
    setObjectName(QStringLiteral("frmWaitForBG"));
    setWindowTitle(QStringLiteral("Verbindung zum Bediengerät herstellen"));

    BG = Bildfeld(QStringLiteral("BG"), Gerät::Bediengerät, this);
    img_Clubabschlag_BG = Bildfeld(QStringLiteral("img_Clubabschlag_BG"), Gerät::Basis, this);
    img_Clubabschlag_BG_hg =
        Bildfeld(QStringLiteral("img_Clubabschlag_BG_hg"), Gerät::BasisVerbunden, this);
    // Stays hidden until ZustandZeigen swaps it in for the grey picture, so that one base at most
    // is seen.
    img_Clubabschlag_BG_hg->hide();
    Info = new QLabel(this);
    Info->setObjectName(QStringLiteral("Info"));
    Info->setWordWrap(true);
    Info->setMinimumWidth(320);
    lblTimeout = new QLabel(this);
    lblTimeout->setObjectName(QStringLiteral("lblTimeout"));
    cmdAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
    connect(cmdAbbrechen, &QPushButton::clicked, this, &frmWaitForBG::cmdAbbrechen_Click);

    auto* bilder = new QHBoxLayout;
    bilder->addWidget(BG);
    bilder->addWidget(img_Clubabschlag_BG);
    bilder->addWidget(img_Clubabschlag_BG_hg);
    bilder->addStretch();
    bilder->addWidget(lblTimeout, 0, Qt::AlignTop);
    // Passing `this` installs the column as the dialog's layout; the row of pictures gets its
    // owner through addLayout.
    auto* spalte = new QVBoxLayout(this);
    spalte->addLayout(bilder);
    spalte->addWidget(Info);
    spalte->addWidget(cmdAbbrechen, 0, Qt::AlignHCenter);

    // Comes last because adjustSize() needs the filled layout, and centring needs the final size.
    Form_Load();
}

bool frmWaitForBG::Verbinden(Plovaverbindung& verbindung, QWidget* parent)
{
    WartenPrüfen(QStringLiteral("frmWaitForBG"));
    frmWaitForBG fenster(verbindung, parent);
    fenster.exec();
    // The flag is the result; the return code of exec() is derived from it and can be ignored.
    return verbindung.BGVerbunden;
}

void frmWaitForBG::Form_Load()
{
    // Outcomes such as KeinRuf leave the flag untouched, so a true from an earlier connection must
    // not survive here.
    m_verbindung.BGVerbunden = false;
    m_abbruch = false;
    adjustSize();
    FormZentrieren(this);
}

void frmWaitForBG::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    // A dialog can receive further show events; the attempt must be queued for the first one
    // alone.
    if (m_aktiviert)
        return;
    m_aktiviert = true;
    // The connection runs once the dialog is up and its exec() serves events.
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void frmWaitForBG::cmdAbbrechen_Click()
{
    // Closes nothing: the dialog stays until Herstellen has returned and Form_Activate calls
    // done().
    m_abbruch = true;
}

void frmWaitForBG::reject()
{
    // Closing early would take the window away while Herstellen is still using it as observer, so
    // the base class gets the call only after the attempt.
    if (m_fertig)
        QDialog::reject();
    else if (!m_klubabschlag)
        cmdAbbrechen_Click();
}

void frmWaitForBG::Form_Activate()
{
    // Taken once per attempt, so that texts, visible widgets and reject() follow the same mode
    // throughout.
    m_klubabschlag = KlubabschlagModus;
    // Lets the new dialog paint before the attempt occupies this thread.
    QCoreApplication::processEvents();
    try {
        const auto einstellungen = Direktverbindung::DialogeinstellungenLesen(m_klubabschlag);
        Ergebnis_zeigen(Direktverbindung::Herstellen(m_verbindung, einstellungen, *this));
    } catch (const Fehler& fehler) {
        m_verbindung.PortSchließen();
        hide();
        ÖffnungsfehlerMelden(PlovaSchnittstelle, fehler);
        m_verbindung.BGVerbunden = false;
    }
    // Set before done(), so that a reject() from here on closes the dialog instead of requesting a
    // cancellation.
    m_fertig = true;
    done(m_verbindung.BGVerbunden ? Accepted : Rejected);
}

void frmWaitForBG::Ergebnis_zeigen(Direktverbindung::Ergebnis ergebnis)
{
    using Direktverbindung::Ergebnis;
    switch (ergebnis) {
    // No message is due; the flag is still false from Form_Load, which makes the dialog end as
    // Rejected.
    case Ergebnis::KeinRuf:
    case Ergebnis::Abgebrochen:
        return;
    case Ergebnis::KeineAntwort:
        hide();
        // Handles the pending events of hiding, so that the dialog is off the screen before the
        // message box opens.
        QCoreApplication::processEvents();
        MsgBox(QStringLiteral("Fehler beim Herstellen der Verbindung zum Bediengerät!\n"
                              "Versuchen Sie evtl. das Gerät erneut anzuschließen."),
               vbExclamation);
        return;
    case Ergebnis::OhneBestaetigung:
        hide();
        QCoreApplication::processEvents();
        MsgBox(QStringLiteral("Stellen Sie jetzt die <PC-Kommunikation> auf dem Bediengerät "
                              "ein, und fahren Sie fort."),
               vbInformation);
        // Counts as connected even without a confirmation: the user has just been told to set the
        // unit by hand.
        m_verbindung.BGVerbunden = true;
        return;
    case Ergebnis::Verbunden:
        m_verbindung.BGVerbunden = true;
        return;
    }
}

void frmWaitForBG::ZustandZeigen(Direktverbindung::Zustand zustand)
{
    using Direktverbindung::Zustand;
    switch (zustand) {
    case Zustand::WartenAufRuf:
        Info->setText(m_klubabschlag
                          ? QStringLiteral("Bitte schließen Sie das Bediengerät (Clubabschlag) "
                                           "innerhalb von 20 Sekunden erneut an...")
                          : QStringLiteral("Anschließen des PLOVA-Bediengeräts 20 Sekunden lang "
                                           "abwarten..."));
        // Both modes set these widgets explicitly, since the constructor leaves all three visible.
        lblTimeout->setVisible(m_klubabschlag);
        img_Clubabschlag_BG->setVisible(m_klubabschlag);
        // Club mode cannot be cancelled, only timed out.
        cmdAbbrechen->setVisible(!m_klubabschlag);
        break;
    case Zustand::Wecken:
        // Outside club mode the countdown and the grey base were already hidden by WartenAufRuf,
        // and the green one never appears.
        if (m_klubabschlag) {
            lblTimeout->hide();
            img_Clubabschlag_BG->hide();
            img_Clubabschlag_BG_hg->show();
        }
        Info->setText(QStringLiteral("Verbindung zum Bediengerät wird hergestellt..."));
        // The fixed waits that follow serve no events: show the text now.
        repaint();
        break;
    // Other states keep the last text and pictures.
    default:
        break;
    }
}

void frmWaitForBG::RestsekundenZeigen(int sekunden)
{
    // The countdown label is hidden outside club mode, so its text is left alone there; 7 seconds
    // show as " 7".
    if (m_klubabschlag)
        lblTimeout->setText(QLatin1Char(' ') + QString::number(sekunden));
}
