/*
 * Shows pool entries and exam rows by loading the pool into the preview's own database, building
 * the page source through QmPreview and handing it to ShowSource. The database's document is
 * dropped after a page is shown and whenever a step fails. A failure leaves the page blank.
 */
#include "quizmint/my_preview_qa.h"

#include "framework/xml/xml_helpers.h"
#include "platform/classlib/event_guard.h"
#include "quizmint/core/exam_project_file.h"
#include "quizmint/core/preview_source.h"

CMyPreviewQA::CMyPreviewQA(CFormatterQA& formatter, ConfigSource config, QWidget* parent)
    : CPreviewQA(parent)
    , m_formatter(formatter)
    , m_config(std::move(config))
{
    setObjectName(QStringLiteral("id2"));
}

XmlDocument CMyPreviewQA::config() const
{
    // Without a source the properties are a null document.
    return m_config ? m_config() : XmlDocument();
}

void CMyPreviewQA::show(const QString& source)
{
    ShowSource(m_formatter, source);
    m_database.document = XmlDocument();
}

void CMyPreviewQA::ShowPoolEntry(const QString& poolPath, const QString& ident)
{
    if (!m_database.Load(poolPath)) {
        NavigateBlank();
        return;
    }
    // Only a single question asks for the configuration (its properties).
    const XmlNode element = m_database.SelectItem(ident);
    // An element with a non-zero type attribute counts as a question; a missing attribute reads as
    // 0.
    const bool question = XmlGetAttributeUInt(element, QStringLiteral("type"), 0) != 0;
    QString source;
    if (element.isNull()
        || !QmPreview::GetPoolEntrySource(m_database, ident, question ? config() : XmlDocument(), source)) {
        m_database.document = XmlDocument();
        NavigateBlank();
        return;
    }
    show(source);
}

void CMyPreviewQA::ShowRow(const CExamRow& row)
{
    if (!m_database.Load(row.poolPath)) {
        NavigateBlank();
        return;
    }
    QString source;
    // A question that left its pool is reported; the preview stays empty.
    const XmlDocument properties = row.idents.size() == 1 ? config() : XmlDocument();
    // When the guarded call returns false, the preview is blanked rather than shown with a partial
    // source.
    if (!AfxCallGuarded([&] { source = QmPreview::GetRowSource(m_database, row.idents, properties); })) {
        m_database.document = XmlDocument();
        NavigateBlank();
        return;
    }
    show(source);
}
