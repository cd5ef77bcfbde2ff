#pragma once

// A guard of a QObject like QPointer, whose tests and comparisons never cast.
//
// QPointer<T> casts the QObject it holds to T for every test, comparison and
// access. An object's last events (hide, child removal, ...) still reach
// event filters from the destructors of its base classes, after T's own
// destructor has run; casting it to T then is undefined behaviour. Code that
// may meet a dying object, event filters above all, asks the guard whether a
// QObject is the guarded one (Is) and whether it still lives (bool) without
// ever casting, and uses get() only where the object is known to be whole.

#include <QObject>
#include <QPointer>

template <class T>
class CObjectGuard
{
public:
    CObjectGuard() = default;
    CObjectGuard(T* object)
        : m_object(object)
        , m_typed(object)
    {
    }
    CObjectGuard& operator=(T* object)
    {
        m_object = object;
        m_typed = object;
        return *this;
    }

    // Whether the object still lives (its QObject destructor has not run).
    explicit operator bool() const { return !m_object.isNull(); }
    // Whether `object` is the guarded object, compared as QObjects.
    bool Is(const QObject* object) const { return object && m_object.data() == object; }

    // The object while it lives, else null.
    T* get() const { return m_object.isNull() ? nullptr : m_typed; }
    T* operator->() const { return get(); }

private:
    QPointer<QObject> m_object;
    T* m_typed = nullptr;
};
