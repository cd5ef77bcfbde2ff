#pragma once

#include <QString>

// The engine's exception: a message number and an argument text. Thrown by
// value by the pattern, condition and text-slot parsers and by the inputs.
class CAdException
{
public:
    CAdException(int number, QString argument = {})
        : m_number(number), m_argument(std::move(argument))
    {
    }
    int Number() const { return m_number; }
    const QString& Argument() const { return m_argument; }

private:
    int m_number;
    QString m_argument;
};
