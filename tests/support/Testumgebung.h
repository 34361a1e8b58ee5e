#pragma once

#include "SkriptDialogdienst.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The number of the Fehler that the action throws, 0 when it throws none.
long FehlerBei(const std::function<void()>& aktion);

// A fresh program folder, scripted message boxes and short waits for every test.
class Testumgebung : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A file in the program folder.
    QString Datei(const QString& name) const;

    QTemporaryDir ordner;
    std::shared_ptr<SkriptDialogdienst> dialoge;

private:
    std::shared_ptr<Dialogdienst> m_vorher;
};
