#pragma once

// The item object of a question tree entry: the text it stands for (a
// database path or an item ident) and its kind, with the images the entry
// shows. Kinds: 0 the database root, 1 a group, 2 a question.

#include <QString>

#include <cstdint>

class CTreeItemQA
{
public:
    enum Kind : int32_t { Database = 0, Group = 1, Question = 2 };

    // With image -1 the entry shows the images kind * 2 (normal) and
    // kind * 2 + 1 (selected); otherwise both are image + 3.
    CTreeItemQA(const QString& text, int32_t kind, int32_t image);

    const QString& GetText() const { return m_strText; }
    int32_t GetKind() const { return m_nKind; }
    int32_t GetImage() const { return m_nImage; }
    int32_t GetSelectedImage() const { return m_nSelectedImage; }

    // The tree's handle of the entry, set by the tree that inserted it.
    using Handle = quintptr;
    Handle GetHandle() const { return m_hItem; }
    void SetHandle(Handle handle) { m_hItem = handle; }

private:
    QString m_strText;
    int32_t m_nKind;
    int32_t m_nImage;
    int32_t m_nSelectedImage;
    Handle m_hItem = 0;
};
