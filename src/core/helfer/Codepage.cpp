#include "Codepage.h"

#include <QHash>
#include <QStringDecoder>
#include <array>

namespace {

// One single-byte code page as a table in both directions, built once from Qt's decoder.
class Tabelle
{
public:
    explicit Tabelle(const char* name)
    {
        QByteArray alle(256, '\0');
        for (int b = 0; b < 256; ++b)
            alle[b] = static_cast<char>(b);
        QStringDecoder decoder(name);
        const QString zeichen = decoder(alle);
        if (!decoder.isValid() || zeichen.size() != 256)
            qFatal("Code page %s is not available (Qt without ICU?)", name);
        for (int b = 0; b < 256; ++b) {
            // The lower half is ASCII in both code pages on Windows; ICU's IBM tables swap
            // a few control codes there (0x1A, 0x1C, 0x7F), which would garble device data.
            const char16_t c = b < 0x80 ? char16_t(b) : zeichen[b].unicode();
            m_zeichen[b] = c;
            m_bytes.insert(c, static_cast<char>(b));
        }
    }

    QString Text(const QByteArray& bytes) const
    {
        QString text(bytes.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            text[i] = QChar(m_zeichen[static_cast<unsigned char>(bytes[i])]);
        return text;
    }

    QByteArray Bytes(const QString& text) const
    {
        QByteArray bytes;
        bytes.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c.unicode() < 0x80) { // ASCII is itself in both code pages
                bytes.append(static_cast<char>(c.unicode()));
                continue;
            }
            // A surrogate pair is one character without a place: one "?".
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            bytes.append(m_bytes.value(c.unicode(), '?'));
        }
        return bytes;
    }

private:
    std::array<char16_t, 256> m_zeichen{};
    QHash<char16_t, char> m_bytes;
};

const Tabelle& Oem()
{
    static const Tabelle tabelle("IBM850");
    return tabelle;
}

const Tabelle& Ansi()
{
    static const Tabelle tabelle("windows-1252");
    return tabelle;
}

} // namespace

namespace Codepage {

QByteArray AlsOem(const QString& text)
{
    return Oem().Bytes(text);
}

QString AusOem(const QByteArray& bytes)
{
    return Oem().Text(bytes);
}

QByteArray AlsAnsi(const QString& text)
{
    return Ansi().Bytes(text);
}

QString AusAnsi(const QByteArray& bytes)
{
    return Ansi().Text(bytes);
}

} // namespace Codepage

QString OemZuAnsi(const QString& text)
{
    return Codepage::AusAnsi(Codepage::AlsAnsi(text));
}

QString AnsiZuOem(const QString& text)
{
    return Codepage::AusOem(Codepage::AlsOem(text));
}
