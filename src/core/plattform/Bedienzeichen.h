#pragma once

// The mouse pointer and the beep: the signals to the user that layers without widgets give too.
// The widget layer puts in their Qt implementation (its application, Anwendung, does so when it
// is made); until then, and in a program without windows, both do nothing.

// Sets the mouse pointer of the whole application by the old platform's pointer code: 11 busy
// (hourglass), 0 the default pointer; the program uses no other code, and others are ignored.
// Calls do not nest: 0 always restores the default.
void Mauszeiger(int code);

// The system beep.
void Beep();

// What the widget layer puts behind Mauszeiger and Beep; null members do nothing.
struct Bedienzeichen
{
    void (*mauszeiger)(int) = nullptr;
    void (*beep)() = nullptr;
};
void BedienzeichenSetzen(Bedienzeichen zeichen);

// The busy pointer for the length of a scope: Mauszeiger(11) when made, Mauszeiger(0) when it
// goes (an error leaving the scope included) or at Freigeben, whichever comes first. Like the
// calls it makes, guards do not nest: the first to end restores the default pointer.
class Sanduhr
{
public:
    Sanduhr();
    ~Sanduhr();
    Sanduhr(const Sanduhr&) = delete;
    Sanduhr& operator=(const Sanduhr&) = delete;

    // The default pointer now, for a message box that follows: the guard is done.
    void Freigeben();

private:
    bool m_aktiv = true;
};
