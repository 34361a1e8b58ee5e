// Every window's access keys and box widths, as the clerk meets them.

#include "Abwarten.h"
#include "FRMMAIN.h"
#include "MDBExport.h"
#include "Testhauptfenster.h"
#include "Testverein.h"
#include "frmAbout.h"
#include "frmBGSNs.h"
#include "frmFT.h"
#include "frmFZ.h"
#include "frmFlug.h"
#include "frmOrt.h"
#include "frmRV.h"
#include "frmSuchen.h"
#include "frmTAZU.h"
#include "frmTaube.h"
#include "frmVerein.h"
#include "frmVerrechnungsparameter.h"
#include "frmVorschau.h"
#include "frmZuechter.h"
#include "frmintro.h"
#include "frmupdate.h"
#include "updateinfozv.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

struct Fenster
{
    const char* name;
    std::function<std::unique_ptr<QWidget>()> machen;
};

template <typename T> std::function<std::unique_ptr<QWidget>()> Fabrik()
{
    return [] { return std::make_unique<T>(); };
}

const std::vector<Fenster>& AlleFenster()
{
    static const std::vector<Fenster> fenster{
        {"frmBGSNs", Fabrik<frmBGSNs>()},
        {"frmOrt", Fabrik<frmOrt>()},
        {"frmRV", Fabrik<frmRV>()},
        {"frmTAZU", Fabrik<frmTAZU>()},
        {"frmTaube", Fabrik<frmTaube>()},
        {"frmVerein", Fabrik<frmVerein>()},
        {"frmZüchter", Fabrik<frmZüchter>()},
        {"frmFT", Fabrik<frmFT>()},
        {"frmFZ", Fabrik<frmFZ>()},
        {"frmFlug", Fabrik<frmFlug>()},
        {"frmVerrechnungsparameter", Fabrik<frmVerrechnungsparameter>()},
        {"frmSuchen", Fabrik<frmSuchen>()},
        {"frmVorschau", Fabrik<frmVorschau>()},
        {"FRMMAIN", Fabrik<FRMMAIN>()},
        {"frmAbout", Fabrik<frmAbout>()},
        {"frmintro", [] { return std::make_unique<frmintro>([] { return 1L; }, [](long) {}); }},
        {"frmupdate", Fabrik<frmupdate>()},
        {"updateinfozv", Fabrik<updateinfozv>()},
        {"MDBExport", Fabrik<MDBExport>()},
    };
    return fenster;
}

// The access key of a label's text: the character after a single "&"; none without one.
QChar Zugriffstaste(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return text[i + 1];
        ++i; // "&&" is a literal "&"
    }
    return QChar();
}

class Dialogbedienung : public Testverein
{
protected:
    void SetUp() override
    {
        Testverein::SetUp();
        hauptfenster.tag = QStringLiteral("Neu");
    }

    Testhauptfenster hauptfenster;
};

TEST_F(Dialogbedienung, every_label_with_an_access_key_has_a_box_and_the_key_moves_there)
{
    QStringList geprüft;
    for (const Fenster& art : AlleFenster()) {
        SCOPED_TRACE(art.name);
        const std::unique_ptr<QWidget> fenster = art.machen();
        ASSERT_TRUE(AktivZeigen(fenster.get()));
        for (QLabel* label : fenster->findChildren<QLabel*>()) {
            const QChar taste = Zugriffstaste(label->text());
            if (taste.isNull() || !label->isVisible())
                continue;
            SCOPED_TRACE(label->text().toStdString());
            geprüft << QString::fromUtf8(art.name) + QLatin1Char(' ') + label->text();
            QWidget* feld = label->buddy();
            ASSERT_NE(feld, nullptr);
            if (!feld->isEnabled())
                continue;
            QTest::keyClick(fenster.get(), taste.toLower().toLatin1(), Qt::AltModifier);
            EXPECT_TRUE(feld->hasFocus());
        }
    }
    // The windows that have such labels, so that the table cannot pass by finding none.
    for (const char* label :
         {"frmOrt &Name:", "frmOrt &Platz:", "frmOrt &Länge:", "frmOrt &Breite:"})
        EXPECT_TRUE(geprüft.contains(QString::fromUtf8(label))) << label;
}

} // namespace
