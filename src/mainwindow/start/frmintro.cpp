/*
 * Shows a start picture and, while the stored updAO2021 value is 0, a notice about the release
 * sites below it. Form_Load decides between two paths: without the notice the closing timer starts
 * at once, with it the window waits until OK is pressed. Both paths end in Timer1_Timer, which
 * accepts the dialog.
 */
#include "frmintro.h"

#include "Bedienhelfer.h"
#include "Herstellerangaben.h"
#include "Programm.h"
#include "Zeitdienst.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int SchließenNachMs = 5000;

QLabel* Startbild(QWidget* eltern)
{
    auto* bild =
        new QLabel(Programm::Name + QLatin1Char('\n') + Hersteller::Produktbeschreibung, eltern);
    bild->setObjectName(QStringLiteral("Picture1"));
    bild->setAlignment(Qt::AlignCenter);
    bild->setMinimumSize(480, 200);
    bild->setStyleSheet(QStringLiteral("background: #1d3f73; color: white; font-size: 22pt;"));
    return bild;
}
} // namespace

// The read function is called only during construction and is not kept. The write function is
// stored for the later click, so whatever it refers to must live as long as the dialog.
frmintro::frmintro(Lesen updAO2021Lesen, Schreiben updAO2021Schreiben, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_updAO2021Schreiben(std::move(updAO2021Schreiben))
{
    setObjectName(QStringLiteral("frmintro"));
    Picture1 = Startbild(this);

    frmHinweis = new QGroupBox(QStringLiteral(" Verbandsorte "), this);
    frmHinweis->setObjectName(QStringLiteral("frmHinweis"));
    lblHinweisText = new QLabel(
        QStringLiteral(
            "Die Verbandsorte benötigen ab Saison 2021 eine Auflass Ort ID, updaten Sie Ihre "
            "Verbandsorte und aktualisieren Sie Ihren Reiseplan. Updates der Verbandsorte können "
            "über den Menüpunkt \"Stammdaten > Importieren > Verbandsorte\" importiert werden, bei "
            "bestehender Internetverbindung wird die Datei automatisch geladen. Für den manuellen "
            "Import bitte die Datei(Auflassorte Update) unter ") +
            Hersteller::Downloadseite + QStringLiteral(" herunterladen."),
        frmHinweis);
    lblHinweisText->setObjectName(QStringLiteral("lblHinweisText"));
    lblHinweisText->setWordWrap(true);
    SSCheck1 = new QCheckBox(
        QStringLiteral("Ich habe diese Info verstanden, bitte nicht mehr anzeigen."), frmHinweis);
    SSCheck1->setObjectName(QStringLiteral("SSCheck1"));
    cmdHnwsAO2021 = new QPushButton(QStringLiteral("OK"), frmHinweis);
    cmdHnwsAO2021->setObjectName(QStringLiteral("cmdHnwsAO2021"));
    connect(cmdHnwsAO2021, &QPushButton::clicked, this, &frmintro::cmdHnwsAO2021_Click);

    auto* hinweis = new QVBoxLayout(frmHinweis);
    hinweis->addWidget(lblHinweisText);
    hinweis->addWidget(SSCheck1);
    hinweis->addWidget(cmdHnwsAO2021, 0, Qt::AlignRight);
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(Picture1);
    spalte->addWidget(frmHinweis);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &frmintro::Timer1_Timer);

    // Must come last: it hides or shows frmHinweis, may start Timer1 and measures the finished
    // layout.
    Form_Load(updAO2021Lesen);
}

void frmintro::Form_Load(const Lesen& updAO2021Lesen)
{
    if (updAO2021Lesen() != 0) {
        frmHinweis->hide();
        SchließenPlanen();
    } else {
        // With no timer running, the notice stays until the user presses OK, however long reading
        // takes.
        Timer1->stop();
        frmHinweis->show();
    }
    adjustSize(); // centred at the size its layout asks for, before it is first shown
    FormZentrieren(this);
}

void frmintro::cmdHnwsAO2021_Click()
{
    // Without the tick nothing is written, so a stored 0 stays and the notice appears again at the
    // next intro.
    if (SSCheck1->isChecked())
        m_updAO2021Schreiben(1);
    // Only the notice goes; the picture stays for the full closing time, counted from this click.
    frmHinweis->hide();
    SchließenPlanen();
}

void frmintro::Timer1_Timer()
{
    // A QTimer repeats by default; without the stop it would fire again if the dialog object
    // outlives its closing.
    Timer1->stop();
    accept();
}

void frmintro::keyPressEvent(QKeyEvent* ereignis)
{
    // The key sequence QDialog rejects on.
    if (ereignis->matches(QKeySequence::Cancel)) {
        // This accepts the key event, not the dialog: Escape is used up here, so it can neither
        // skip the notice nor shorten the intro.
        ereignis->accept();
        return;
    }
    QDialog::keyPressEvent(ereignis);
}

void frmintro::SchließenPlanen()
{
    // Starting a timer that already runs begins its interval anew, so a second call would postpone
    // the closing rather than add another one.
    Timer1->start(Zeitdienst::Dauer(SchließenNachMs));
}
