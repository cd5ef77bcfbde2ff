#pragma once

// The Filter dialog (3525): the pool tree's five masks as check rows of a
// property grid described by "/Config/filter" of the question database
// configuration. Each row stands for one bit of one mask and changes the
// dialog's copy of the masks at once; Select and Deselect tick or clear the
// rows of every expanded group. The caller takes the masks after OK.

#include "controls/propgrid/property_change_notifier.h"
#include "framework/xml/xml_dom.h"
#include "platform/classlib/dialog.h"
#include "quizmint/core/exam_filter.h"

#include <memory>

class CXmlPropertyGrid;

namespace Ui { class FilterTypeDlg; }

class CFilterTypeDlg : public CDialog, public IPropertyChangeNotifier
{
    Q_OBJECT
public:
    // The configuration is a document or null; without one (or without a
    // "/Config/filter" in it) the grid stays empty and OK keeps the masks.
    CFilterTypeDlg(const CExamFilter& filter, const XmlNode& configuration, QWidget* parent = nullptr);
    ~CFilterTypeDlg() override;

    bool OnInitDialog() override;
    void DoPropertyExchange(CGridProperty* property) override { ExchangeProperty(property); }
    void ExchangeProperty(CGridProperty* property);
    void OnSelect() { SetExpandedRows(true); }
    void OnDeselect() { SetExpandedRows(false); }

    CXmlPropertyGrid* GetGrid() const { return m_grid; }

    // The masks the dialog works on.
    CExamFilter m_filter;

private:
    void SetExpandedRows(bool ticked);

    std::unique_ptr<Ui::FilterTypeDlg> m_ui;
    XmlNode m_configuration;
    CXmlPropertyGrid* m_grid = nullptr;
};
