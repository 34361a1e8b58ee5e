#include "frmOrtFlug.h"

#include "Bedienhelfer.h"
#include "Datenbank.h"
#include "Fehlerfalle.h"
#include "Steuerelemente.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The race list. It reports every character key after it has handled it (a space toggles
// the current item's selection), as the selection rule must see the selection it left. Gaining
// the focus leaves it without a current item when it had none: Qt would make the first item
// current, and a picker shown again after a cancel would hand it back on OK.
class Flugliste : public QListWidget
{
public:
    using QListWidget::QListWidget;
    std::function<void()> nachZeichen;

protected:
    void keyPressEvent(QKeyEvent* taste) override
    {
        QListWidget::keyPressEvent(taste);
        if (!taste->text().isEmpty() && taste->text().front().isPrint() && nachZeichen)
            nachZeichen();
    }

    void focusInEvent(QFocusEvent* ereignis) override
    {
        const bool ohneAktuelles = !currentIndex().isValid();
        QListWidget::focusInEvent(ereignis);
        if (ohneAktuelles)
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
};

} // namespace

frmOrtFlug::frmOrtFlug(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOrtFlug"));
    setWindowTitle(QStringLiteral("Flug auswählen"));
    setModal(true);

    Ort = new QLabel(this);
    Ort->setObjectName(QStringLiteral("Ort"));
    Label = new QLabel(QStringLiteral("Wählen Sie den entsprechenden Flug aus dem Reiseplan aus:"),
                       this);
    Label->setObjectName(QStringLiteral("Label"));
    Frame = new QGroupBox(QStringLiteral("Reiseplan"), this);
    Frame->setObjectName(QStringLiteral("Frame"));
    auto* liste = new Flugliste(Frame);
    Reiseplan = liste;
    Reiseplan->setObjectName(QStringLiteral("Reiseplan"));
    Reiseplan->setFont(Spaltenschrift());
    // A click or the space bar toggles an item; the current item moves apart from the selection.
    Reiseplan->setSelectionMode(QAbstractItemView::MultiSelection);
    Reiseplan->setMinimumWidth(Reiseplan->fontMetrics().horizontalAdvance(QString(60, 'M')));
    (new QVBoxLayout(Frame))->addWidget(Reiseplan);
    liste->nachZeichen = [this] { Reiseplan_Click(); };
    connect(Reiseplan, &QListWidget::itemClicked, this, [this] { Reiseplan_Click(); });
    connect(Reiseplan, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    cmdOK = Knopf(this, QStringLiteral("&OK"), QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdAbbrechen =
        Knopf(this, QStringLiteral("&Daten nicht übernehmen"), QStringLiteral("cmdAbbrechen"));
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &frmOrtFlug::reject);

    auto* außen = new QVBoxLayout(this);
    außen->addWidget(Ort);
    außen->addWidget(Label);
    außen->addWidget(Frame);
    außen->addLayout(Knopfzeile({cmdOK, cmdAbbrechen}));
    TabreihenfolgeSetzen({Reiseplan, cmdOK, cmdAbbrechen});

    Form_Load();
}

void frmOrtFlug::Form_Load()
{
    MitFehlerfalle(QStringLiteral("Form_Load"), [this] {
        for (const Flugauswahl::Flugeintrag& flug : Flugauswahl::Flugeinträge(OffeneDatenbank())) {
            auto* eintrag = new QListWidgetItem(flug.text, Reiseplan);
            eintrag->setData(Qt::UserRole, flug.nummer);
        }
    });
    if (Reiseplan->count() > 0)
        Reiseplan->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
}

frmOrtFlug::Flugwahl frmOrtFlug::Wählen()
{
    adjustSize();
    FormZentrieren(this);
    Reiseplan->setFocus();
    exec();
    return Ergebnis();
}

frmOrtFlug::Flugwahl frmOrtFlug::Ergebnis() const
{
    Flugwahl wahl;
    const QListWidgetItem* aktuell = Reiseplan->currentItem();
    if (!aktuell)
        return wahl;
    wahl.flugnummer = aktuell->data(Qt::UserRole).toInt();
    for (int i = 0; i < Reiseplan->count(); ++i) {
        const QListWidgetItem* eintrag = Reiseplan->item(i);
        if (eintrag->isSelected())
            wahl.markiert.append({eintrag->data(Qt::UserRole).toInt(), eintrag->text()});
    }
    return wahl;
}

void frmOrtFlug::Reiseplan_Click()
{
    Flugauswahl::Auswahl vorher{{}, m_letzterIndex};
    for (int i = 0; i < Reiseplan->count(); ++i) {
        if (Reiseplan->item(i)->isSelected())
            vorher.markiert.append(i);
    }
    const Flugauswahl::Auswahl nachher = Flugauswahl::Auswahlregel(vorher, Mehrfachauswahl);
    m_letzterIndex = nachher.letzterIndex;
    for (int i : vorher.markiert) {
        if (!nachher.markiert.contains(i))
            Reiseplan->item(i)->setSelected(false);
    }
}

void frmOrtFlug::reject()
{
    // Only the current item goes: the selections stay for a second showing.
    Reiseplan->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    QDialog::reject();
}
