#pragma once

// An array of record pointers, the common base of the configuration's record
// arrays. An owning array deletes its entries when they are removed with
// RemoveAtDelete or DeleteAll and when it is destroyed; a non-owning one only
// refers to entries that live elsewhere.

#include <QtGlobal>

#include <utility>
#include <vector>

template <typename T>
class CPtrArray
{
public:
    explicit CPtrArray(bool owning) : m_owning(owning) {}
    ~CPtrArray() { DeleteAll(); }
    CPtrArray(const CPtrArray&) = delete;
    CPtrArray& operator=(const CPtrArray&) = delete;

    bool IsOwning() const { return m_owning; }
    qsizetype GetSize() const { return qsizetype(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    T* GetAt(qsizetype index) const { return m_items.at(size_t(index)); }
    T* operator[](qsizetype index) const { return GetAt(index); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // Appends; returns the index. The array takes the entry over when it owns its entries.
    qsizetype Add(T* item)
    {
        m_items.push_back(item);
        return GetSize() - 1;
    }
    void InsertAt(qsizetype index, T* item) { m_items.insert(m_items.begin() + index, item); }
    // Removes the entry without deleting it.
    void RemoveAt(qsizetype index) { m_items.erase(m_items.begin() + index); }
    // Removes the entry and deletes it when the array owns it.
    void RemoveAtDelete(qsizetype index)
    {
        T* item = GetAt(index);
        RemoveAt(index);
        if (m_owning)
            delete item;
    }
    // Empties the array, deleting the entries when it owns them.
    void DeleteAll()
    {
        std::vector<T*> items;
        items.swap(m_items);
        if (m_owning) {
            for (T* item : items)
                delete item;
        }
    }
    // Empties the array without deleting anything.
    void RemoveAll() { m_items.clear(); }

    // Exchanges the entries (not the ownership flags) with another array.
    void SwapEntries(CPtrArray& other) { m_items.swap(other.m_items); }

private:
    bool m_owning;
    std::vector<T*> m_items;
};
