#pragma once

// The preview pane on the right of the main window: the question preview,
// with no toolbar of its own.

#include <QDockWidget>

class CMyPreviewQA;

class CPreviewBar : public QDockWidget
{
    Q_OBJECT
public:
    CPreviewBar(CMyPreviewQA* preview, QWidget* parent = nullptr);
    CMyPreviewQA* GetPreview() const { return m_preview; }

private:
    CMyPreviewQA* m_preview;
};
