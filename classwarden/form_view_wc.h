#pragma once

// The base of every Classwarden page: a form whose controls are laid out by
// the layout manager, with a caption strip across the top (control 601)
// showing the page's icon and title in a bold "Arial" 20 pixels high.
// Hint 100 refreshes the controls from the document; leaving the page
// stores them (UpdateData(true)), and a page that refuses keeps the person
// there with the focus on the control at fault.

#include "controls/layout/layout_form_view.h"

#include <QFont>

class CIconCaption;
class CTheDoc;

class CFormViewWC : public CLayoutFormView
{
    Q_OBJECT
public:
    static constexpr uint32_t kCaptionId = 601;
    // The caption's height and font size at 96 dots per inch.
    static constexpr int kCaptionHeight = 30;
    static constexpr int kCaptionFontSize = 20;

    // `titleId` is both the icon resource and the title string (142 to 149).
    CFormViewWC(uint32_t templateId, uint32_t titleId, QWidget* parent = nullptr);
    ~CFormViewWC() override;

    CTheDoc* GetTheDoc() const;
    CIconCaption* GetCaption() const { return m_caption; }
    uint32_t GetTitleId() const { return m_titleId; }
    bool IsLayoutDone() const { return m_layoutDone; }

    // The first time: the caption and the page's own controls are anchored.
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, long hint, CObject* hintObject) override;

    // The icon of a page (resource 142 + page).
    static QIcon PageIcon(uint32_t titleId);

protected:
    // Each page adds its controls' anchors under the caption.
    virtual void AddPageLayout(Layout::Pane& root);

private:
    uint32_t m_titleId;
    CIconCaption* m_caption;
    QFont m_captionFont;
    bool m_layoutDone = false;
};

// A page whose own controls are not built yet: the caption alone.
class CEmptyPage : public CFormViewWC
{
    Q_OBJECT
public:
    using CFormViewWC::CFormViewWC;
};
