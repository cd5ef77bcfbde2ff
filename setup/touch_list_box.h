#pragma once

// The package list of the selection page: the touch tree as a flat list of
// rows with check boxes.

#include "reporter/touchtree/touch_tree_view.h"

class CTouchListBox : public CTouchTreeControl
{
    Q_OBJECT
public:
    explicit CTouchListBox(QWidget* parent = nullptr);

    // Adds a checkable row; returns its index.
    int AddString(const QString& text);
    void SetCheck(int index, bool checked);
    bool GetCheck(int index) const;
    void SetCheckable(int index, bool checkable);
    // Every shown row checked; every shown checkable row cleared.
    void CheckAll();
    void ClearAll();

signals:
    // Space changed the check of a row.
    void checkToggled(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
};
