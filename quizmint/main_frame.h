#pragma once

#include "framework/app/sdi_frame_wnd.h"
#include "quizmint/exam_section.h"

#include <functional>

class CContentBarQA;
class CFormatterQA;
class CMyPreviewQA;
class CPreviewBar;
class CTheDoc;
class CTreeViewQA;
class CViewListQA;
class XmlDocument;

// Quizmint's main frame: menu bar, toolbar and status bar, the exam list as
// its view, the question pool pane on the left and the preview pane on the
// right. Commands the frame does not take go on to the pool tree. In the
// project file, the frame's section is the pool tree's filter.
class CMainFrame : public CSdiFrameWnd, public IExamSection
{
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // Menus, bars and panes; the preview formats with the formatter and
    // takes its properties from the configuration.
    bool Create(CFormatterQA& formatter, std::function<XmlDocument()> config);

    // The exam list joins the frame: its band above it, the preview and the
    // pool tree given to it.
    void SetMainView(CViewListQA* view);
    CViewListQA* GetMainView() const { return m_mainView; }
    CTreeViewQA* GetTree() const;
    CContentBarQA* GetPoolPane() const { return m_poolPane; }
    CPreviewBar* GetPreviewPane() const { return m_previewPane; }
    CMyPreviewQA* GetPreview() const;

    // After the framework's first update: the tree takes the document and
    // rebuilds itself.
    void OnInitialUpdateFrame();

    void SerializeSection(CArchive& ar) override;
    bool OnCmdMsg(CommandId id, Route route, CCmdUI* ui) override;

private:
    CContentBarQA* m_poolPane = nullptr;
    CPreviewBar* m_previewPane = nullptr;
    CViewListQA* m_mainView = nullptr;
};
