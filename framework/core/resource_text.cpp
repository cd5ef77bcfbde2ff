/*
 * Loads a named resource's bytes through the current resource lookup. The text subclass decodes
 * them on first request, cuts them at the first NUL and caches the result.
 */
#include "framework/core/resource_text.h"

#include "framework/core/text_file.h"

#include "platform/resources/resource_lookup.h"
#include "platform/winapi/code_page.h"

bool CResourceData::Load(const QString& name, const QString& type)
{
    const auto data = Resources::ResourceLookup::current().custom(name, type);
    m_loaded = data.has_value();
    m_data = data.value_or(QByteArray());
    return m_loaded;
}

bool CResourceData::Load(const QString& name, uint16_t type)
{
    return Load(name, QString::number(type));
}

QString CResourceText::GetText() const
{
    if (!m_converted) {
        // The flag is set before decoding, so the first GetText call decides the cached text for
        // all later calls.
        m_converted = true;
        m_text = DecodeTextFileBytes(GetData(), WinApi::CodePage::Ansi);
        const qsizetype nul = m_text.indexOf(QChar(0));
        if (nul >= 0)
            m_text.truncate(nul);
    }
    return m_text;
}
