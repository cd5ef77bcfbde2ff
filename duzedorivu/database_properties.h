#pragma once

// The database properties (dialog 3500, command 173): the metadata of the
// database's root in a property grid described by the Duzedorivu
// configuration ("/Config/Common/Database"). Each row goes to the root's
// "metadata" as it is changed; without a configuration the grid stays
// empty.

#include "controls/propgrid/property_change_notifier.h"
#include "platform/classlib/dialog.h"

class CDatabaseQA;
class CTemplates;
class CXmlPropertyGrid;

class CDatabaseProperties : public CDialog, public IPropertyChangeNotifier
{
    Q_OBJECT
public:
    static constexpr uint32_t kDialog = 3500;
    static constexpr uint32_t kGrid = 601;

    CDatabaseProperties(CDatabaseQA& database, const CTemplates* config, QWidget* parent = nullptr);

    CXmlPropertyGrid* GetGrid() const { return m_grid; }

    void DoPropertyExchange(CGridProperty* property) override;
    bool OnInitDialog() override;

private:
    CDatabaseQA& m_database;
    const CTemplates* m_config;
    CXmlPropertyGrid* m_grid = nullptr;
};
