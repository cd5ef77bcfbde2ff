#pragma once

// Quizmint's question preview: the shared preview working on a pool
// database of its own, loaded for each page it shows and released when the
// page is made. The page is placed in the pool's folder, so the pool's
// pictures show.

#include "controls/qapreview/preview_qa.h"
#include "framework/xml/xml_dom.h"
#include "model/questions/database_qa.h"
#include "quizmint/pool_preview.h"

#include <functional>

class CFormatterQA;

class CMyPreviewQA : public CPreviewQA, public IPoolPreview
{
    Q_OBJECT
public:
    // The Duzedorivu configuration, or a null document without one.
    using ConfigSource = std::function<XmlDocument()>;

    // The formatter outlives the view.
    CMyPreviewQA(CFormatterQA& formatter, ConfigSource config, QWidget* parent = nullptr);

    CDatabaseQA& GetDatabase() override { return m_database; }

    void ShowPoolEntry(const QString& poolPath, const QString& ident) override;
    void ShowRow(const CExamRow& row) override;
    void ShowNothing() override { NavigateBlank(); }

private:
    // Shows the source, then lets the pool's document go (its path stays:
    // the page lives in its folder).
    void show(const QString& source);
    XmlDocument config() const;

    CFormatterQA& m_formatter;
    ConfigSource m_config;
    CDatabaseQA m_database;
};
