#pragma once

// The "User Files" page: one learner's file as a tree of its storages and
// streams, and the tools that act on it directly (nothing here goes through
// the configuration document or marks it modified).

#include "classwarden/core/user_file.h"
#include "classwarden/form_view_wc.h"

#include <memory>

class CDatTreeCtrl;
class QLabel;
class QPushButton;
class QTreeWidgetItem;

class CViewUserData : public CFormViewWC
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 15;
    static constexpr uint32_t kTitleId = 148;
    // Controls of form 15.
    static constexpr uint32_t IDC_PATH = 101;
    static constexpr uint32_t IDC_TREE = 401;
    static constexpr uint32_t IDC_OPEN = 201;
    static constexpr uint32_t IDC_DELETE = 202;
    static constexpr uint32_t IDC_RENAME = 203;
    static constexpr uint32_t IDC_MERGE = 204;
    static constexpr uint32_t IDC_CLEAN = 205;
    static constexpr uint32_t IDC_EXPORT = 206;
    static constexpr uint32_t IDC_IMPORT = 207;
    static constexpr uint32_t IDC_CLOSE = 208;
    // Commands (menu 7 and the page's toolbar).
    static constexpr CommandId ID_DAT_OPEN = 2000;
    static constexpr CommandId ID_DAT_DELETE = 2001;
    static constexpr CommandId ID_DAT_RENAME = 2002;
    static constexpr CommandId ID_DAT_MERGE = 2003;
    static constexpr CommandId ID_DAT_CLEAN = 2004;
    static constexpr CommandId ID_DAT_EXPORT = 2005;
    static constexpr CommandId ID_DAT_IMPORT = 2006;
    static constexpr CommandId ID_DAT_CLOSE = 2007;
    static constexpr CommandId ID_DAT_MOVE_ROOT = 2008;
    static constexpr CommandId ID_DAT_VIEW_TEXT = 2009;
    static constexpr CommandId ID_DAT_MODIFY_SCORE = 2010;
    static constexpr CommandId ID_DAT_CONVERT_PICTVIEW = 2011;
    // "The original was kept as %1."
    static constexpr uint32_t IDS_ORIGINAL_KEPT = 2020;
    // "Could not convert '%1'. Unsupported format."
    static constexpr uint32_t IDS_CONVERT_UNSUPPORTED = 2021;

    explicit CViewUserData(QWidget* parent = nullptr, std::unique_ptr<CUserDataStorage> storage = {});
    ~CViewUserData() override;

    CUserFile& UserFile() { return m_file; }
    CDatTreeCtrl* GetTree() const { return m_tree; }

    // Opens the file (closing the open one) and shows it; a failure shows
    // message 9119 and leaves the page without a file.
    bool OpenUserFile(const QString& path);
    void RefreshTree();
    bool UpdateData(bool saveAndValidate = true) override;

    // The tools, as the buttons and commands run them.
    void OnOpen();
    void OnCloseFile();
    void OnDelete();
    void OnRename();
    void OnMerge();
    void OnClean();
    void OnExportXml();
    void OnImport();
    void OnViewAsText();
    void OnMoveRootEntries();
    void OnModifyScore();
    void OnConvertPictView();

protected:
    void AddPageLayout(Layout::Pane& root) override;

private:
    void ShowStoreError(const StorageError& error);
    void ShowStatus(const QString& text);
    QString AskFile(uint32_t filterId, const QString& valueName = {});

    CUserFile m_file;
    QLabel* m_path;
    CDatTreeCtrl* m_tree;
    QList<QPushButton*> m_buttons;
};
