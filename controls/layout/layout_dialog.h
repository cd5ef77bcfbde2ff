#pragma once

// A dialog that arranges its controls with a layout manager: resizable,
// optionally with a size grip in its bottom-right corner, and remembering
// its placement under the profile key it was given. A dialog builds its
// tree in its own OnInitDialog after calling this one, then calls
// RecalcLayout (or SetRootPane).

#include "controls/layout/layout_manager.h"
#include "platform/classlib/dialog.h"

class QSizeGrip;

class CLayoutDialog : public CDialog, public CLayoutManager
{
    Q_OBJECT
public:
    // An empty profile key: the placement is not remembered.
    CLayoutDialog(uint32_t dialogId, QWidget* parent = nullptr, const QString& profileKey = QString(),
                  bool sizeGrip = true);

    bool OnInitDialog() override;
    // The client rectangle; with the grip the controls end 5 pixels below
    // the grip's top edge.
    QRect GetLayoutRect() const override;

    QSizeGrip* GetSizeGrip() const { return m_grip; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The placement is stored and the tree released when the dialog ends.
    void done(int result) override;

private:
    void placeGrip();

    bool m_wantGrip;
    QSizeGrip* m_grip = nullptr;
};
