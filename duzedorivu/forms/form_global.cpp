#include "duzedorivu/forms/form_global.h"

#include "duzedorivu/forms/expandable_grid.h"

#include "framework/xml/xml_helpers.h"
#include "framework/xml/xml_walks.h"
#include "model/questions/database_qa.h"
#include "model/questions/item_qa.h"
#include "model/questions/layout_merge.h"
#include "platform/classlib/dialog.h"

#include <QFrame>
#include <QLabel>

namespace {
constexpr uint32_t kLayout = 44;
constexpr int kIdent = 0;
constexpr int kText = 1;
constexpr int kClass = 2;
// Empty rows below the texts, for new ones.
constexpr int kFreeRows = 10;
} // namespace

CFormGlobal::CFormGlobal(CDatabaseQA* database, QWidget* parent) : CFormQA(kDialog, database, parent)
{
    resize(500, 400);
    auto* label = new QLabel(this);
    label->setObjectName(CDialog::ObjectNameOf(kLabel));
    label->setGeometry(5, 5, 490, 20);
    auto* placeholder = new QFrame(this);
    placeholder->setObjectName(CDialog::ObjectNameOf(kPlaceholder));
    placeholder->setGeometry(5, 27, 490, 365);
}

void CFormGlobal::OnInitialUpdate()
{
    if (!m_initialised) {
        m_grid = new CExpandableGrid;
        SetupGrid(*m_grid, kPlaceholder, kLayout, kText);
        GetLayoutRoot()->AddItem(kLabel, Layout::FixedHeight);
        GetLayoutRoot()->AddItem(kPlaceholder, Layout::Flexible);
        RecalcLayout();
        m_initialised = true;
    }
    if (!IsLoadedFromCurrentContent())
        CFormQA::OnInitialUpdate();
}

void CFormGlobal::OnUpdate(CView*, long hint, CObject*)
{
    switch (hint) {
    case QaHint::DatabaseOpened:
    case QaHint::DatabaseClosed:
        UpdateData(false);
        break;
    case QaHint::BeforeSaveOrClose:
        UpdateData(true);
        break;
    default:
        break;
    }
}

bool CFormGlobal::IsLoadedFromCurrentContent() const
{
    const CDatabaseQA* database = GetQuestionDatabase();
    return database && !m_loadedRoot.isNull() && database->GetRoot() == m_loadedRoot;
}

bool CFormGlobal::DoDataExchange(bool saving)
{
    CDatabaseQA* database = GetQuestionDatabase();
    if (!database || !m_grid)
        return true;
    const XmlNode root = database->GetRoot();
    if (root.isNull())
        return true;
    if (saving && !(root == m_loadedRoot))
        return true; // the grid shows other content: writing it would put it here
    // The first "global" in document order; the walk stops there instead of
    // going through every item of a large database.
    XmlNode global = XmlFirstElementNamed(database->document, QStringLiteral("global"), QString(),
                                          [](const XmlNode&) { return true; });
    if (!saving) {
        const XmlNodeList feedback
            = global.isNull() ? XmlNodeList() : XmlSelectNodes(global, QStringLiteral("feedback"));
        const int count = XmlGetLength(feedback);
        m_grid->ClearCells(false);
        while (m_grid->GetRowCount() < count + kFreeRows + 1)
            m_grid->InsertRow(QString(), -1);
        for (int j = 0; j < count; ++j) {
            const XmlNode element = XmlGetItem(feedback, j);
            m_grid->SetCellText(j + 1, kIdent, XmlGetAttribute(element, QStringLiteral("ident")));
            m_grid->SetCellText(j + 1, kText, XmlGetText(element));
            m_grid->SetCellText(j + 1, kClass, XmlGetAttribute(element, QStringLiteral("class")));
        }
        m_grid->SetModified(false, -1, -1);
        m_loadedRoot = root;
        return true;
    }

    // Texts nobody edited stay as the file has them.
    if (!m_grid->IsModified(-1, -1))
        return true;
    MarkModified();
    if (global.isNull())
        global = XmlAppendChild(root, XmlCreateElement(database->document, QStringLiteral("global")));
    // The rows written as the feedback elements of a copy, each over the
    // element of its ident where there is one, then only what differs
    // carried over, in the layout the file has.
    XmlNode copy;
    global.cloneNode(true, &copy);
    QList<XmlNode> elements = ChildElements(copy, QStringLiteral("feedback"));
    for (const XmlNode& element : std::as_const(elements))
        XmlRemoveChild(copy, element);
    for (int r = 1; r < m_grid->GetRowCount(); ++r) {
        const QString ident = m_grid->GetItemText(r, kIdent);
        if (ident.isEmpty())
            continue;
        XmlElement element;
        for (qsizetype j = 0; j < elements.size() && element.isNull(); ++j) {
            if (XmlGetAttribute(elements[j], QStringLiteral("ident")) == ident)
                element = elements.takeAt(j);
        }
        if (element.isNull())
            element = XmlCreateElement(database->document, QStringLiteral("feedback"));
        XmlAppendChild(copy, element);
        XmlSetAttribute(element, QStringLiteral("ident"), ident);
        const QString cssClass = m_grid->GetItemText(r, kClass);
        // No empty class is added, nor one the file has taken away.
        if (cssClass.isEmpty() && !XmlGetAttribute(element, QStringLiteral("class")).isEmpty())
            XmlRemoveAttribute(element, QStringLiteral("class"));
        else if (!cssClass.isEmpty())
            XmlSetAttribute(element, QStringLiteral("class"), cssClass);
        XmlSetText(element, m_grid->GetItemText(r, kText));
    }
    MergeKeepingLayout(global, copy);
    m_grid->SetModified(false, -1, -1);
    return true;
}
