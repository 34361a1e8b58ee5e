/*
 * Checks the printable number of a fancier, with and without the name, against three rows inserted
 * for each test. The row's FremdVerein decides between the short form and the long one.
 */
#include "ZuechterNummerText.h"
#include "Datenbank.h"
#include "DatenbankTestumgebung.h"

namespace {

struct Nummernfall
{
    const char* name;
    qint64 id;
    bool mitName;
    QString text;
};

class ZüchterNummern : public DatenbankTestumgebung,
                       public ::testing::WithParamInterface<Nummernfall>
{
protected:
    // The base class goes first, because the inserts need the database it prepares.
    void SetUp() override
    {
        DatenbankTestumgebung::SetUp();
        Datenbank->Ausführen("INSERT INTO Vereine (VNr) VALUES (5), (100)");
        // No id is given, so the cases below rely on the rows getting 1, 2 and 3 in this order.
        Datenbank->Ausführen("INSERT INTO Züchter (KV, RV, VNr, FremdVerein, ZNr, Name) VALUES "
                             "(12, 34, 5, 0, 12, 'Meier'), (12, 345, 100, 7, 8, 'Jansen'), "
                             "(1, 2, 5, 0, 1234, NULL)");
    }
};

TEST_P(ZüchterNummern, the_printable_fancier_number)
{
    EXPECT_EQ(ZuechterNummerText(*Datenbank, GetParam().id, GetParam().mitName), GetParam().text);
}

// With FremdVerein 0 the text is VNr and ZNr. With 7 it is KV, RV, FremdVerein and ZNr, and VNr
// 100 does not appear. A NULL name leaves the separating blank at the end, and an unknown id gives
// an empty text.
INSTANTIATE_TEST_SUITE_P(
    Züchternummer, ZüchterNummern,
    ::testing::Values(Nummernfall{"eigener_verein", 1, false, "05 012"},
                      Nummernfall{"eigener_verein_mit_name", 1, true, "05 012 Meier"},
                      Nummernfall{"fremder_verein", 2, false, "012 345 07 008"},
                      Nummernfall{"fremder_verein_mit_name", 2, true, "012 345 07 008 Jansen"},
                      Nummernfall{"breite_nummer_ohne_name", 3, true, "05 1234 "},
                      Nummernfall{"unbekannte_id", 99, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
