#pragma once

#include <QStringList>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

// The failures that the statements inside its scope report, caught instead of failing the
// test that runs them: for tests of the test tools' own checks.
class Fehlschläge
{
public:
    Fehlschläge()
        : m_abfangen(::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                     &m_ergebnisse)
    {
    }

    // The texts given, without the "Failed" line that ADD_FAILURE puts before them.
    QStringList Texte() const
    {
        QStringList texte;
        for (int i = 0; i < m_ergebnisse.size(); ++i) {
            QString text = QString::fromUtf8(m_ergebnisse.GetTestPartResult(i).message());
            if (text.startsWith("Failed\n"))
                text.remove(0, 7);
            texte.append(text);
        }
        return texte;
    }

private:
    ::testing::TestPartResultArray m_ergebnisse;
    ::testing::ScopedFakeTestPartResultReporter m_abfangen;
};
