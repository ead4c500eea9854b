#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <vector>

// An argc/argv pair built from strings, encoded as UTF-8 (the tests set UTF-8 as the
// local 8-bit codec).
class Argv
{
public:
    explicit Argv(const QStringList& args)
    {
        for (const QString& arg : args)
            m_bytes.append(arg.toUtf8());
        for (QByteArray& bytes : m_bytes)
            m_pointers.push_back(bytes.data());
        m_pointers.push_back(nullptr);
    }

    int argc() const { return int(m_bytes.size()); }
    char** argv() { return m_pointers.data(); }

private:
    QList<QByteArray> m_bytes;
    std::vector<char*> m_pointers;
};
