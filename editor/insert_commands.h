#pragma once

// The design view's insert commands and the commands on images, scripts,
// questions and formulas in the page: each opens one editing scope, reads
// the selected element from the mirror, runs its dialog and writes the
// result as one undo step. What they write is made by editor/dialogs; here
// they meet the program: the course's folders, the templates, the question
// formatter, the file dialog and the copy into the course.

#include "platform/html/html_dom.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class CCmdTarget;
class CFormatterQA;
class CTemplates;
class CViewDesign;
class IEditingScope;

// Where the commands find the course and the program's shared objects: by
// default the running application and its document; tests give their own.
struct InsertCommandContext
{
    std::function<QString()> pageFolder;    // the current page's folder
    std::function<QString()> projectFolder; // the course folder
    std::function<QString()> databasePath;  // empty without a database
    // Loaded on first use; null (after the message) when there is none.
    std::function<CTemplates*()> templates;
    std::function<CFormatterQA*()> formatter;
    // The file dialog in the current page's folder.
    std::function<bool(QString& path, uint32_t filterId)> browse;
};

class CInsertCommands
{
public:
    explicit CInsertCommands(CViewDesign& view);

    void SetContext(InsertCommandContext context) { m_context = std::move(context); }
    const InsertCommandContext& Context() const { return m_context; }

    // The command and update handlers on the view.
    void Register(CCmdTarget& target);

    void OnInsertImage();            // 32795
    void OnEditImage();              // 32796
                                     // 32797: the view's EditElementProperties
    void OnUpdateImage();            // 32798
    void OnInsertFlash();            // 2211
    void OnGenerateGraphics();       // 2512, 2513
    void OnInsertScript();           // 2214
    // Edit on a selected script; 32804 on the element the context menu was
    // opened on (selected false).
    void OnEditScript(bool selected = true);
    void OnInsertQuestions();        // 2220
    void OnDeleteQuestion(bool groupsOnly);  // 32779, 32781
    void OnUpdateQuestion(bool groupsOnly);  // 32780, 32782
    void OnEditInDuzedorivu();       // 2221
    void OnInsertSymbol();           // 32775
    void OnInsertPlugIn();           // 2219
    void OnInsertFormula();          // 2212
    void OnInsertSnippet();          // 2218

    // The script dialog on a SCRIPT element of the open scope's mirror; true
    // when the person pressed OK and the element was written.
    bool EditScriptElement(IEditingScope& scope, HtmlElement element);
    // The formula editor on the picture's ".form" file: false when there is
    // none beside it or the picture lies outside the course; true otherwise,
    // whether the person pressed OK or Cancel.
    bool EditFormulaImage(const QString& imagePath);

private:
    QString pageFolder() const { return m_context.pageFolder(); }
    // The element the context menu's commands work on: where the current
    // element is in the page (taken before the scope opens), found in the
    // scope's mirror; without one, the selected element.
    QList<int> contextPath();
    HtmlElement contextElement(IEditingScope& scope, const QList<int>& path);

    CViewDesign& m_view;
    InsertCommandContext m_context;
};
