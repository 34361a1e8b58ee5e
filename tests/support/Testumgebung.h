#pragma once

#include "SkriptDialogdienst.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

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
