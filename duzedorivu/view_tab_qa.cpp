#include "duzedorivu/view_tab_qa.h"

#include "controls/propgrid/grid_property.h"
#include "duzedorivu/duzedorivu_ids.h"
#include "duzedorivu/my_preview_qa.h"
#include "duzedorivu/forms/form_factory.h"
#include "duzedorivu/forms/form_logic.h"
#include "duzedorivu/forms/form_qa.h"
#include "controls/propgrid/xml_property_grid.h"
#include "duzedorivu/placeholder_view.h"
#include "duzedorivu/the_doc.h"
#include "duzedorivu/tree_view_qa.h"
#include "model/questions/item_qa.h"
#include "platform/classlib/message_box.h"

CViewTabQA::CViewTabQA(CDatabaseQA& database, QWidget* parent)
    : CTabView(parent)
    , m_database(database)
{
}

CViewTabQA::~CViewTabQA() = default;

void CViewTabQA::OnInitialUpdate()
{
    // The tabs are made once, when the view has joined its document, so
    // that their views join it too.
    Create(GetDocument());
    for (CView* view : AllForms())
        KeepOutOfDocument(view);
    KeepOutOfDocument(m_previewView);
    KeepOutOfDocument(m_questionPlaceholder);
    // The Logic and Feedback forms make their grids now; the Feedback form
    // shows the texts of the database the program starts with.
    for (CView* view : {m_logicView, m_feedbackView}) {
        if (auto* form = qobject_cast<CFormQA*>(view))
            form->OnInitialUpdate();
    }
    if (m_tree)
        m_tree->SetDocument(dynamic_cast<CTheDoc*>(GetDocument()));
    CTabView::OnInitialUpdate();
}

namespace {
// Tab labels show no mnemonics: "&Preview" is shown as "Preview".
QString TabLabel(uint32_t stringId)
{
    const QString text = LoadResourceString(stringId);
    QString label;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&')
            label += text[i];
        else if (i + 1 < text.size() && text[i + 1] == u'&')
            label += text[++i];
    }
    return label;
}
} // namespace

bool CViewTabQA::OnCreateTabs()
{
    CTabControl& tabs = GetTabControl();
    tabs.SetImageList(IDB_TAB_IMAGES, 16);
    m_previewView = new CMyPreviewQA(m_database, this);
    AddView(m_previewView, TabLabel(IDS_TAB_PREVIEW), 3);
    m_questionPlaceholder = new CPlaceholderView(this);
    AddView(m_questionPlaceholder, TabLabel(IDS_TAB_QUESTION), 4);
    m_logicView = CreateQuestionTabView(QuestionTab::Logic, m_database, this);
    if (auto* logic = qobject_cast<CFormLogic*>(m_logicView)) {
        // A hand edit that ended the automatic logic shows in the Metadata pane.
        logic->SetLogicClearedHandler([this] {
            if (CXmlPropertyGrid* grid = m_tree ? m_tree->GetPropertyGrid() : nullptr)
                grid->UpdateAllValues();
        });
    }
    AddView(m_logicView, TabLabel(IDS_TAB_LOGIC), 5);
    m_feedbackView = CreateQuestionTabView(QuestionTab::Feedback, m_database, this);
    AddView(m_feedbackView, TabLabel(IDS_TAB_FEEDBACK), 6);
    // One form per question type that has one, shown in the Question tab
    // when a question of its type is selected.
    for (uint32_t type = 1; type < m_forms.size(); ++type) {
        if (CFormQA* form = CreateQuestionForm(type, &m_database, this)) {
            form->hide();
            m_forms[type] = form;
        }
    }
    EnableQuestionTabs(false);
    ActivateTab(TabPreview);
    tabs.SetTabEventSink(this);
    return true;
}

void CViewTabQA::KeepOutOfDocument(CView* view)
{
    if (view && GetDocument())
        GetDocument()->RemoveView(view);
}

QList<CView*> CViewTabQA::AllForms() const
{
    QList<CView*> forms;
    for (CView* form : m_forms) {
        if (form)
            forms << form;
    }
    for (CView* view : {m_logicView, m_feedbackView}) {
        if (qobject_cast<CFormQA*>(view))
            forms << view;
    }
    return forms;
}

CView* CViewTabQA::GetQuestionForm(uint32_t type) const
{
    return type < m_forms.size() ? m_forms[type] : nullptr;
}

void CViewTabQA::ApplyGridFont()
{
    for (CView* view : AllForms()) {
        if (auto* form = qobject_cast<CFormQA*>(view))
            form->ApplyGridFont();
    }
}

bool CViewTabQA::IsTabEnabled(int tab) const
{
    return GetTabControl().IsTabEnabled(tab);
}

bool CViewTabQA::ActivateTab(int tab)
{
    return GetTabControl().SetActiveTab(tab);
}

CView* CViewTabQA::GetTabView(int tab) const
{
    return qobject_cast<CView*>(GetTabControl().GetTabWindow(tab));
}

void CViewTabQA::EnableQuestionTabs(bool enable)
{
    CTabControl& tabs = GetTabControl();
    for (int tab : {TabQuestion, TabLogic, TabFeedback})
        tabs.EnableTab(tab, enable);
}

void CViewTabQA::ForgetQuestion()
{
    m_shownType = -1;
    EnableQuestionTabs(false);
    ActivateTab(TabPreview);
}

void CViewTabQA::ShowQuestion(CItemQA* item)
{
    const int type = int(item->type);
    CView* form = type >= 0 && size_t(type) < m_forms.size() ? m_forms[size_t(type)] : nullptr;
    if (!form) {
        // No form for this type: the preview shows it.
        if (auto* logic = qobject_cast<CFormQA*>(m_logicView)) {
            logic->SetItemIdent(item->ident);
            logic->UpdateData(false);
        }
        if (GetActiveTab() == TabPreview && m_tree)
            m_tree->ShowPreview();
        // The tab the person chose stays remembered for the next question
        // that has a form.
        const int active = GetActiveTab();
        ActivateTab(TabPreview);
        m_rememberedTab = active;
        return;
    }
    const bool typeChanged = type != m_shownType;
    if (typeChanged) {
        if (CView* previous = ReplaceView(GetTabControl().GetTabId(TabQuestion), form))
            previous->hide();
        KeepOutOfDocument(form);
    }
    m_shownType = type;
    auto* questionForm = qobject_cast<CFormQA*>(form);
    if (questionForm)
        questionForm->SetItemIdent(item->ident);
    if (auto* logic = qobject_cast<CFormQA*>(m_logicView)) {
        logic->SetItemIdent(item->ident);
        logic->UpdateData(false);
    }
    if (GetActiveTab() == TabPreview && m_tree)
        m_tree->ShowPreview();
    EnableQuestionTabs(true);
    if (typeChanged || GetActiveTab() != m_rememberedTab)
        ActivateTab(m_rememberedTab);
    form->OnInitialUpdate();
    form->UpdateData(false);
}

void CViewTabQA::OnUpdate(CView*, long hint, CObject* hintObject)
{
    auto* document = dynamic_cast<CTheDoc*>(GetDocument());
    switch (hint) {
    case HINT_SELECT:
        if (CItemQA* item = document ? document->GetHintItem() : nullptr) {
            ShowQuestion(item);
        } else {
            if (m_shownType != -1)
                ForgetQuestion();
            if (m_tree)
                m_tree->ShowPreview();
        }
        break;
    case HINT_RELOAD:
        // The database's content was replaced: the Feedback form shows its texts.
        if (m_feedbackView)
            m_feedbackView->OnUpdate(this, hint, hintObject);
        break;
    case HINT_CLEAR:
        ForgetQuestion();
        for (CView* view : AllForms())
            view->OnUpdate(this, hint, hintObject);
        break;
    case HINT_SCORE_CHANGED:
        if (m_logicView)
            m_logicView->OnUpdate(this, hint, hintObject);
        break;
    case HINT_AUTOMATIC_LOGIC:
        if (auto* form = qobject_cast<CFormQA*>(GetQuestionForm(uint32_t(std::max(m_shownType, 0)))))
            form->SetAutomaticLogic(document && document->GetHintFlag());
        if (m_logicView)
            m_logicView->UpdateData(false);
        break;
    case HINT_SHOW_FORM:
        ActivateTab(TabQuestion);
        break;
    case HINT_SELECTION_CHANGING:
        if (CView* view = GetActiveTabView())
            view->UpdateData(true);
        break;
    case HINT_STORE_EDITS:
        if (CView* view = GetActiveTabView())
            view->UpdateData(true);
        // The database-wide texts are stored whichever tab is shown.
        if (m_feedbackView && m_feedbackView != GetActiveTabView())
            m_feedbackView->OnUpdate(this, hint, hintObject);
        break;
    default:
        break;
    }
}

bool CViewTabQA::OnTabChanging(int)
{
    CView* view = GetActiveTabView();
    return !view || view->UpdateData(true);
}

void CViewTabQA::OnTabActivated(int tabId)
{
    m_rememberedTab = GetActiveTab();
    // The database is the only lasting copy: the view of the new tab loads
    // from it (the base refreshes the view's controls from its data, which a
    // form reads from the database), so it never writes back what another
    // tab has changed since.
    CTabView::OnTabActivated(tabId);
    if (GetActiveTab() == TabPreview && m_tree)
        m_tree->ShowPreview();
}

void CViewTabQA::DoPropertyExchange(CGridProperty* property)
{
    if (m_tree && property)
        m_tree->ExchangeProperty(property, property->IsChanged());
}

void CViewTabQA::ShowSource(CFormatterQA& formatter, const QString& source)
{
    if (m_previewView)
        m_previewView->ShowSource(formatter, source);
}

void CViewTabQA::NavigateBlank()
{
    if (m_previewView)
        m_previewView->NavigateBlank();
}

bool CViewTabQA::IsBusy() const
{
    return m_previewView && m_previewView->IsBusy();
}
