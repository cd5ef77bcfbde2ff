#pragma once

// The main view: the question selected in the tree on four tabs, Preview,
// Question (the form of the question's type), Logic and Feedback. It is the
// change notifier of the Metadata pane, which it passes on to the tree.

#include "controls/propgrid/property_change_notifier.h"
#include "controls/tabs/tab_view.h"
#include "duzedorivu/preview_target.h"

#include <QString>

#include <array>

class CDatabaseQA;
class CItemQA;
class CMyPreviewQA;
class CTreeViewEditQA;

class CViewTabQA : public CTabView, public IPropertyChangeNotifier, public IPreviewTarget
{
    Q_OBJECT
public:
    // Tabs by index.
    enum Tab { TabPreview = 0, TabQuestion = 1, TabLogic = 2, TabFeedback = 3 };

    CViewTabQA(CDatabaseQA& database, QWidget* parent = nullptr);
    ~CViewTabQA() override;

    void SetTree(CTreeViewEditQA* tree) { m_tree = tree; }

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, long hint, CObject* hintObject) override;

    // The type of the question shown, -1 for none.
    int GetShownType() const { return m_shownType; }
    int GetActiveTab() const { return GetTabControl().GetActiveTab(); }
    int GetRememberedTab() const { return m_rememberedTab; }
    bool IsTabEnabled(int tab) const;
    bool ActivateTab(int tab);
    CView* GetTabView(int tab) const;
    CMyPreviewQA* GetPreviewView() const { return m_previewView; }

    // The question form of the type, null for a type without one.
    CView* GetQuestionForm(uint32_t type) const;
    // The forms take the font chosen in Customize.
    void ApplyGridFont();

    // The Metadata pane's properties go to the tree.
    void DoPropertyExchange(CGridProperty* property) override;

    // IPreviewTarget: the preview tab.
    void ShowSource(CFormatterQA& formatter, const QString& source) override;
    void NavigateBlank() override;
    bool IsBusy() const override;

    // Tab events: the active view stores its data before the tab changes,
    // and the view of the new tab loads itself.
    using CTabView::OnTabChanging;
    bool OnTabChanging(int index) override;
    using CTabView::OnTabActivated;
    void OnTabActivated(int tabId) override;

protected:
    bool OnCreateTabs() override;

private:
    void ShowQuestion(CItemQA* item);
    void ForgetQuestion();
    void EnableQuestionTabs(bool enable);
    // Views in tabs hear the document only through this view, so a form
    // that is not shown never writes what it holds back into the database.
    void KeepOutOfDocument(CView* view);
    QList<CView*> AllForms() const;

    CDatabaseQA& m_database;
    CTreeViewEditQA* m_tree = nullptr;
    CMyPreviewQA* m_previewView = nullptr;
    CView* m_questionPlaceholder = nullptr;
    CView* m_logicView = nullptr;
    CView* m_feedbackView = nullptr;
    // The question forms by item type.
    std::array<CView*, 11> m_forms{};
    int m_shownType = -1;
    int m_rememberedTab = TabPreview;
};
