#pragma once

// The Feedback tab: the feedback texts of the whole database, the
// "feedback" elements of its "global" element, which the conditions of
// every question refer to.

#include "duzedorivu/forms/form_qa.h"

#include "framework/xml/xml_dom.h"

class CExpandableGrid;

class CFormGlobal : public CFormQA
{
    Q_OBJECT
public:
    static constexpr uint32_t kDialog = 3511;
    static constexpr uint32_t kLabel = 1001;
    static constexpr uint32_t kPlaceholder = 1002;

    explicit CFormGlobal(CDatabaseQA* database, QWidget* parent = nullptr);

    // The first time the grid is made; the form then shows the database's
    // texts unless it already shows those of the content now loaded.
    void OnInitialUpdate() override;
    // 600 and 601 (content replaced): loaded; 609: saved.
    void OnUpdate(CView* sender, long hint, CObject* hintObject) override;

    CExpandableGrid* GetGrid() const { return m_grid; }
    // Whether the grid was loaded from the database's present content; only
    // then does saving write it.
    bool IsLoadedFromCurrentContent() const;

protected:
    bool DoDataExchange(bool saving) override;

private:
    CExpandableGrid* m_grid = nullptr;
    // The root element the grid was loaded from; replaced content has
    // another root.
    XmlNode m_loadedRoot;
};
