#pragma once

// One titled step of the HTML source view's undo history: at a byte position
// of the text, the bytes an edit removed and the bytes it inserted in their
// place. Undoing puts the removed bytes back; redoing repeats the edit.

#include "framework/widgets/undo_manager.h"

#include <QByteArray>

#include <cstdint>

class CSourceUndoUnit : public CUndoUnit
{
public:
    CSourceUndoUnit(uint32_t action, int64_t position, QByteArray removed, QByteArray inserted)
        : m_action(action), m_position(position), m_removed(std::move(removed)), m_inserted(std::move(inserted)),
          m_serial(++s_lastSerial)
    {
    }

    // The action code; the step's title is string 37400 + the code.
    uint32_t GetAction() const { return m_action; }
    QString GetTitle() const;
    int64_t GetPosition() const { return m_position; }
    const QByteArray& GetRemoved() const { return m_removed; }
    const QByteArray& GetInserted() const { return m_inserted; }
    // Unique for the program's run, so that a step that replaced a freed one
    // is never taken for it.
    uint64_t GetSerial() const { return m_serial; }

    // Extends a typing or deleting step by the next keystroke's edit, when
    // it continues the step where it ended. False when it does not.
    bool Extend(uint32_t action, int64_t position, const QByteArray& removed, const QByteArray& inserted);

private:
    uint32_t m_action;
    int64_t m_position;
    QByteArray m_removed;
    QByteArray m_inserted;
    uint64_t m_serial;
    static inline uint64_t s_lastSerial = 0;
};
