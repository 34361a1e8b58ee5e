#include "Verbandsortauswahl.h"

#include "frmSuchen.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <algorithm>

namespace {

// The main window's size; a window of the old design size when there is none.
QSize Hauptfenstergröße()
{
    for (const QWidget* fenster : QApplication::topLevelWidgets()) {
        if (qobject_cast<const QMainWindow*>(fenster) && fenster->isVisible())
            return fenster->size();
    }
    return {800, 600};
}

} // namespace

void VerbandsortauswahlAnordnen(frmSuchen& suchen)
{
    // The measures are twips, 1440 to the inch.
    const auto x = [&](int twips) { return twips * suchen.logicalDpiX() / 1440; };
    const auto y = [&](int twips) { return twips * suchen.logicalDpiY() / 1440; };

    const QSize haupt = Hauptfenstergröße();
    suchen.resize(haupt.width() + x(100), haupt.height() - y(100));
    const int breite = suchen.width();
    const int höhe = suchen.height();

    QListWidget* liste = suchen.Liste;
    liste->resize(breite - x(250), höhe - y(1000));
    // The search box stops at the list's right edge, where its left edge would push it out.
    QLineEdit* such = suchen.SuchText;
    such->resize(std::min(breite - x(1700), liste->geometry().right() - such->x()), such->height());
    // Narrow enough for both buttons to fit side by side between their left edges and the
    // dialog's edge.
    const QSize knopf(x(1300), y(375));
    const int oben = liste->height() + y(600);
    suchen.cmdOK->setGeometry(breite - x(2800), oben, knopf.width(), knopf.height());
    suchen.cmdAbbrechen->setGeometry(breite - x(1430), oben, knopf.width(), knopf.height());
    suchen.lblzerti->setGeometry(liste->x(), liste->y() + liste->height() + y(50),
                                 suchen.cmdOK->x() - liste->x(), suchen.lblzerti->height());
    suchen.lblzerti->show();
}
