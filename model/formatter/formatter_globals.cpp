/*
 * Keeps one process-wide instance, made on first use by Instance(). Reset() assigns a
 * default-built object, so tab size goes back to 8, translation on, counters 0 and no output
 * names.
 */
#include "model/formatter/formatter_globals.h"

CFormatterGlobals& CFormatterGlobals::Instance()
{
    static CFormatterGlobals instance;
    return instance;
}

bool CFormatterGlobals::IsActiveOutput(const QString& name) const
{
    return m_outputs.contains(name, Qt::CaseInsensitive);
}

int* CFormatterGlobals::Counter(QChar letter)
{
    switch (letter.unicode()) {
    case u'i': return &m_counters[0];
    case u'j': return &m_counters[1];
    case u'k': return &m_counters[2];
    default: return nullptr;
    }
}

void CFormatterGlobals::ResetCounters()
{
    for (int& counter : m_counters)
        counter = 0;
}

void CFormatterGlobals::Reset()
{
    *this = CFormatterGlobals();
}
