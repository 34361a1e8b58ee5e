/*
 * Keeps one plain pointer to the registered main window and forwards calls to it, answering with
 * empty values while it is null. The pointer owns nothing.
 */
#include "Hauptfenster.h"

namespace {
Hauptfenster* registriert = nullptr;
}

Hauptfenster* HauptfensterHolen()
{
    return registriert;
}

void HauptfensterSetzen(Hauptfenster* fenster)
{
    registriert = fenster;
}

void LaufMelden(int prozent, const QString& text)
{
    if (registriert)
        registriert->Lauf(prozent, text);
}

QString HauptTag()
{
    return registriert ? registriert->Tag() : QString();
}

void HauptTagSetzen(const QString& text)
{
    if (registriert)
        registriert->TagSetzen(text);
}

QString Hauptlistenzeile()
{
    return registriert ? registriert->AktuelleZeile() : QString();
}

QList<qint32> HauptlisteMarkiert()
{
    return registriert ? registriert->MarkierteSchlüssel() : QList<qint32>();
}

// The window is remembered here, so the destructor restores the text on this one even if another
// was registered meanwhile; it must outlive the object.
Statustext::Statustext(const QString& text) : m_fenster(registriert)
{
    if (!m_fenster)
        return;
    m_vorher = m_fenster->StatusText();
    m_fenster->StatusTextSetzen(text);
}

Statustext::~Statustext()
{
    if (m_fenster)
        m_fenster->StatusTextSetzen(m_vorher);
}
