#pragma once

#include <QString>

#include <exception>

// A floating-point error turned into an exception that unwinds like any
// other. Its message is string 1010 ("Floating point error."); string 1011 is
// the question for a caller that offers to end the program.
//
// Floating-point traps stay masked here: a failed computation leaves status
// flags behind, and CheckFloatingPointStatus turns them into this exception
// at a point where throwing is defined. No signal handler throws.
class CFPException : public std::exception
{
public:
    // Sub-codes as the run time passes them for a floating-point error.
    enum Code : int {
        Invalid = 0x81,
        Denormal = 0x82,
        ZeroDivide = 0x83,
        Overflow = 0x84,
        Underflow = 0x85,
        Inexact = 0x86,
    };

    explicit CFPException(int code) : m_code(code) {}

    int GetCode() const { return m_code; }

    // String 1010 in the user-interface language; *helpContext gets 1010.
    QString GetErrorMessage(unsigned* helpContext = nullptr) const;
    // The same into a buffer of the given size in characters, cut to size - 1
    // and terminated; the number of characters copied. A null buffer or a
    // size of 0 throws std::invalid_argument.
    int GetErrorMessage(char16_t* buffer, int size, unsigned* helpContext = nullptr) const;

    const char* what() const noexcept override { return "Floating point error."; }

    static constexpr unsigned kMessageId = 1010;
    static constexpr unsigned kTerminateQuestionId = 1011;

private:
    int m_code;
};

// Throws CFPException with the code.
[[noreturn]] void RaiseFPException(int code);

// Masks the floating-point traps and clears the status flags, so that errors
// leave flags instead of signals. The application start calls it once.
void InstallFpeHandler();

// Clears the floating-point status flags; call before a computation that is
// checked afterwards.
void ClearFloatingPointStatus();

// Throws CFPException when invalid operation, division by zero or overflow
// occurred since the flags were last cleared (the flags are cleared).
void CheckFloatingPointStatus();
