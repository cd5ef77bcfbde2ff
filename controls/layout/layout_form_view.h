#pragma once

// A view whose controls come from a form and are placed by a layout manager
// bound to the view itself: no scroll bars, the whole view is the layout
// area, and every resize that leaves the view a size lays the controls out
// again. A derived form creates its controls (object names "id<N>"),
// builds its pane tree once they exist and installs it with SetRootPane.
// The background is the widget's own; painting is double-buffered, so
// nothing is erased around the controls by hand.

#include "controls/layout/layout_manager.h"
#include "platform/classlib/view.h"

#include <cstdint>

class CLayoutFormView : public CView, public CLayoutManager
{
    Q_OBJECT
public:
    // `templateId` names the form's dialog resource (its control texts);
    // `profileKey` is kept for a caller that stores the placement itself,
    // the view never does.
    explicit CLayoutFormView(uint32_t templateId, const QString& profileKey = QString(), QWidget* parent = nullptr);
    ~CLayoutFormView() override;

    uint32_t GetTemplateId() const { return m_templateId; }
    // The control with that identifier, or null.
    QWidget* GetDlgItem(uint32_t controlId) const;
    template<class T>
    T* Item(uint32_t controlId) const { return qobject_cast<T*>(GetDlgItem(controlId)); }

    // The first time: the control texts of the form's resource; then the
    // controls are filled (UpdateData(false)).
    void OnInitialUpdate() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    uint32_t m_templateId;
    bool m_textsApplied = false;
};
