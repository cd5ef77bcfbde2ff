#pragma once

#include <QString>

// A system error code (errno) with its message text: the system's text with
// trailing white space cut, or "0x%08X" of the code when the system has none.
class CSystemError
{
public:
    // The calling thread's last error (errno).
    CSystemError();
    explicit CSystemError(int code);
    static CSystemError FromCode(int code) { return CSystemError(code); }

    int GetCode() const { return m_code; }
    QString GetText() const { return m_text; }

private:
    int m_code;
    QString m_text;
};
