#pragma once

// The main window's commands that reopen the results of the last evaluation in the print
// preview, without calculating anything. Each first checks that its pages exist and otherwise
// only says so: "Es wurde noch keine Rangliste berechnet!", "Es wurden noch keine
// Züchterzusammenfassung erstellt!", "Es wurden noch keine Züchterzettel erstellt!".

// "Zuletzt berechnete &Rangliste...": the prize list ("RL").
void mnuVorschau_Click();
// "&Letzte Züchterzusammenfassung...": the fancier summary ("ZL").
void mnuZL_Click();
// "Zuletzt &berechnete Züchterzettel...": the fancier sheets ("ZZ"), never the ace-point pages.
void mnuZZ_Click();
