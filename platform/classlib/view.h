#pragma once

// A view shows a document in the frame. Commands reach the active view
// first; what it does not handle goes on to its document.

#include "platform/classlib/cmd_target.h"

#include <QWidget>

class CDocument;
class CObject;

class CView : public QWidget, public CCmdTarget
{
    Q_OBJECT
public:
    explicit CView(QWidget* parent = nullptr);
    ~CView() override;

    CDocument* GetDocument() const { return m_document; }

    // After a document was created or opened; the default calls OnUpdate.
    virtual void OnInitialUpdate();
    // The document changed: the hint says what (0: everything), the hint
    // object, when there is one, what it concerns. Neither is kept.
    virtual void OnUpdate(CView* sender, long hint, CObject* hintObject);
    // Called by CDocument::ClearAllViews; drops what the view shows of the
    // document's data. The default does nothing.
    virtual void OnClearView() {}
    // Moves data between the view's members and its controls, as a dialog
    // does: to the controls when `saveAndValidate` is false. Views with
    // controls override it; the default has nothing to move.
    virtual bool UpdateData(bool saveAndValidate = true)
    {
        (void)saveAndValidate;
        return true;
    }

    bool OnCmdMsg(CommandId id, Route route, CCmdUI* ui) override;

private:
    friend class CDocument;
    CDocument* m_document = nullptr;
};
