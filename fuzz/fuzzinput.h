#pragma once

#include "cp1251.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Cuts one fuzzer input into several texts: pieces are separated by the byte
// 0x01, and each piece is decoded as code page 1251, the program's own text.
class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size)
        : m_bytes(reinterpret_cast<const char *>(data), qsizetype(size))
    {
    }

    const QByteArray &bytes() const { return m_bytes; }

    QByteArray nextBytes()
    {
        if (m_pos > m_bytes.size())
            return {};
        qsizetype end = m_bytes.indexOf('\x01', m_pos);
        if (end < 0)
            end = m_bytes.size();
        const QByteArray piece = m_bytes.mid(m_pos, end - m_pos);
        m_pos = end + 1;
        return piece;
    }

    QString next() { return Cp1251::decode(nextBytes()); }

private:
    QByteArray m_bytes;
    qsizetype m_pos = 0;
};

// A broken property stops the run with the input saved as a crash artifact.
#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);      \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
