#pragma once

// Create printable version (3676): the output file's name, the pages to
// join (a check-box tree of a working copy of the course's manifest) and the
// options grid described by "/root/Bookmaker" of the built-in
// "Properties.xml". Leaving with OK takes the unticked items out of the
// working copy.

#include "controls/propgrid/property_change_notifier.h"
#include "editor/htmltools/book_maker_settings.h"
#include "platform/classlib/dialog.h"

#include <cstdint>
#include <memory>

class CContentViewCtrl;
class CManifest;
class CXmlPropertyGrid;

namespace Ui { class BookMakerDlg; }

inline constexpr uint32_t IDD_BOOK_MAKER = 3676;

class CBookMakerDlg : public CDialog, public IPropertyChangeNotifier
{
    Q_OBJECT
public:
    // Works on the settings and the working manifest given; both outlive it.
    CBookMakerDlg(CBookMakerSettings& settings, CManifest& workingCopy, QWidget* parent = nullptr);
    ~CBookMakerDlg() override;

    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;
    void DoPropertyExchange(CGridProperty* property) override;

    CXmlPropertyGrid* GetGrid() const { return m_grid; }
    CContentViewCtrl* GetTree() const;

private:
    CBookMakerSettings& m_settings;
    CManifest& m_manifest;
    std::unique_ptr<Ui::BookMakerDlg> m_ui;
    CXmlPropertyGrid* m_grid = nullptr;
};
