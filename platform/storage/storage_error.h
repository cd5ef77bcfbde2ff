#pragma once

#include "platform/winapi/hresult.h"

#include <QString>

#include <optional>
#include <utility>

// Status codes of the compound-file store, as the callers print them
// ("hr = %08x") and compare them.
namespace StorageHr {
inline constexpr HRESULT Ok = 0;
inline constexpr HRESULT InvalidFunction = static_cast<HRESULT>(0x80030001u);
inline constexpr HRESULT FileNotFound = static_cast<HRESULT>(0x80030002u);
inline constexpr HRESULT PathNotFound = static_cast<HRESULT>(0x80030003u);
inline constexpr HRESULT AccessDenied = static_cast<HRESULT>(0x80030005u);
inline constexpr HRESULT InsufficientMemory = static_cast<HRESULT>(0x80030008u);
inline constexpr HRESULT InvalidPointer = static_cast<HRESULT>(0x80030009u);
inline constexpr HRESULT WriteFault = static_cast<HRESULT>(0x8003001Du);
inline constexpr HRESULT ReadFault = static_cast<HRESULT>(0x8003001Eu);
inline constexpr HRESULT ShareViolation = static_cast<HRESULT>(0x80030020u);
inline constexpr HRESULT LockViolation = static_cast<HRESULT>(0x80030021u);
inline constexpr HRESULT FileAlreadyExists = static_cast<HRESULT>(0x80030050u);
inline constexpr HRESULT InvalidParameter = static_cast<HRESULT>(0x80030057u);
inline constexpr HRESULT MediumFull = static_cast<HRESULT>(0x80030070u);
inline constexpr HRESULT InvalidHeader = static_cast<HRESULT>(0x800300FBu);
inline constexpr HRESULT InvalidName = static_cast<HRESULT>(0x800300FCu);
inline constexpr HRESULT Reverted = static_cast<HRESULT>(0x80030102u);
inline constexpr HRESULT CantSave = static_cast<HRESULT>(0x80030103u);
inline constexpr HRESULT DocfileCorrupt = static_cast<HRESULT>(0x80030109u);
inline constexpr HRESULT DocfileTooLarge = static_cast<HRESULT>(0x80030111u);
} // namespace StorageHr

// The outcome of a store call: the status code, a text naming the element and,
// for damage, the offset in the file where it was found.
struct StorageError
{
    HRESULT hr = StorageHr::Ok;
    QString text;
    qint64 offset = -1;

    bool ok() const { return hr == StorageHr::Ok; }
    static StorageError success() { return {}; }
    static StorageError make(HRESULT code, QString message, qint64 at = -1) { return {code, std::move(message), at}; }
    // "<text> (hr = 80030109, offset 1234)": for logs and messages.
    QString describe() const;
};

// A value or the error that prevented it.
template <typename T>
class StorageResult
{
public:
    StorageResult(T value) : m_value(std::move(value)) {}
    StorageResult(StorageError error) : m_error(std::move(error)) {}

    bool ok() const { return m_value.has_value(); }
    const StorageError& error() const { return m_error; }
    T& value() { return *m_value; }
    const T& value() const { return *m_value; }
    T* operator->() { return &*m_value; }
    T take() { return std::move(*m_value); }

private:
    std::optional<T> m_value;
    StorageError m_error;
};
