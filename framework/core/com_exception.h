#pragma once

// The exception of the framework's component-style calls (the XML and HTML
// helpers, and the value conversions below them): a failed status code.

#include "platform/winapi/hresult.h"

#include <exception>

#include <QString>

// Thrown by the document helpers when a call fails; carries the failure code.
// It has no message text of its own.
class CComException : public std::exception
{
public:
    explicit CComException(HRESULT hr) : m_hr(hr) {}
    HRESULT m_hr;
    // It has no text of its own: an empty message and false, so a report of
    // it falls back to the framework's generic failure text.
    bool GetErrorMessage(QString& message) const
    {
        message.clear();
        return false;
    }
    const char* what() const noexcept override { return ""; }
};

[[noreturn]] void ThrowComException(HRESULT hr);
