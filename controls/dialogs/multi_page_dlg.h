#pragma once

// A modal dialog that hosts several pages in one page area and shows one at
// a time. A page is a dialog of the program, created as a child of this
// dialog the first time it is shown; hidden pages keep their contents. OK
// stores every page that was ever shown and closes only when all accept
// their data; the page that refuses is brought to the front. Two page
// selectors are built on it: tabs above the page area and a tree beside it
// with a caption above the page.
//
// Entries for pages of embedded controls have no page object; such pages
// cannot be activated here, so showing one fails.

#include "platform/classlib/dialog.h"
#include "platform/classlib/object_guard.h"

#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QString>

#include <vector>

class CIconCaption;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The help request a page receives from the tree selector's help button.
class CPageHelpEvent : public QEvent
{
public:
    static constexpr int PSN_HELP = -205;
    CPageHelpEvent(QWidget* sender, uint32_t senderId);
    static QEvent::Type eventType();
    QWidget* sender() const { return m_sender; }
    uint32_t senderId() const { return m_senderId; }
    int code() const { return PSN_HELP; }

private:
    QWidget* m_sender;
    uint32_t m_senderId;
};

struct CPageInfo
{
    CDialog* page = nullptr;       // not owned; null for an embedded control's page
    CDialog* parentPage = nullptr; // nests the entry in the tree selector
    QString title;
    QTreeWidgetItem* treeItem = nullptr;
    bool activated = false;
};

class CMultiPageBaseDlg : public CDialog
{
    Q_OBJECT
public:
    CMultiPageBaseDlg(uint32_t dialogId, QWidget* parent = nullptr);
    ~CMultiPageBaseDlg() override;

    // The title is the string of that id.
    void AddPage(CDialog* page, uint32_t titleId, CDialog* parentPage = nullptr);
    void AddPage(CDialog* page, const QString& title, CDialog* parentPage = nullptr);
    // An entry for an embedded control's property page.
    void AddControlPage(const QString& title);

    void SetInitialPage(int index);
    // Hides the shown entry, then shows the entry at the index. False for an
    // index outside the table (the shown entry is then hidden) and for a page
    // that cannot be activated.
    bool ShowPage(int index);
    // The initial page's first entry, or entry 0.
    bool ShowStartPage();
    // Exchanges the data of every page whose window exists; a page that
    // refuses is shown and the result is false.
    bool UpdateAllPages(bool save);
    bool CommitAllPages();

    void OnOK() override;
    void OnCancel() override;

    // True when switching is allowed: no validation on switch, nothing
    // shown, or the shown page accepts its data.
    virtual bool ValidateCurrentPage();
    virtual void OnPageShown(int entry) { (void)entry; }
    // The page area (dialog client coordinates).
    virtual QRect GetPageRect() = 0;

    int GetCurrentIndex() const { return m_current; }
    int GetPageCount() const { return int(m_pages.size()); }
    const CPageInfo& GetPageInfo(int index) const { return m_pages.at(size_t(index)); }
    bool IsPageCreated(const CDialog* page) const;
    void SetValidateOnSwitch(bool validate) { m_validateOnSwitch = validate; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Gives the page the look of the area behind it (the tab body).
    virtual void PreparePage(CDialog* page) { (void)page; }
    // Asks the dialog to show an entry after the current event.
    void PostShowPage(int index);
    void PostFocus(QWidget* widget);

    std::vector<CPageInfo> m_pages;
    int m_current = -1;
    bool m_validateOnSwitch = false;
    CDialog* m_initialPage = nullptr;

private:
    void createPage(CDialog* page);
    void hookPage(CDialog* page);
    void focusPage(CDialog* page);

    // Guarded: a page may go before the dialog.
    std::vector<QPointer<CDialog>> m_created;
    CObjectGuard<CDialog> m_hooked; // a page being destroyed still sends events
};

// Tabs (control 490) above the page area.
class CMultiPageTabDlg : public CMultiPageBaseDlg
{
    Q_OBJECT
public:
    static constexpr uint32_t IDC_TAB = 490;
    // Without a control 490 in the dialog the tabs are made, above the OK
    // and Cancel buttons.
    CMultiPageTabDlg(uint32_t dialogId, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void CalcPageRect();
    QRect GetPageRect() override;
    QTabWidget* GetTabControl() const { return m_tab; }

protected:
    void PreparePage(CDialog* page) override;
    void OnPageShown(int entry) override;

private:
    void onTabChanged(int index);
    QTabWidget* m_tab = nullptr;
    QRect m_pageRect;
    bool m_selecting = false;
};

// A tree (control 480) beside the page area (marked by control 902), a
// caption (control 901) above it, and a help button (command 201).
class CMultiPageTreeDlg : public CMultiPageBaseDlg
{
    Q_OBJECT
public:
    static constexpr uint32_t IDC_TREE = 480;
    static constexpr uint32_t IDC_CAPTION = 901;
    static constexpr uint32_t IDC_PAGE_FRAME = 902;
    static constexpr uint32_t IDC_HELP_BUTTON = 201;

    // Without these controls in the dialog they are made.
    CMultiPageTreeDlg(uint32_t dialogId, QWidget* parent = nullptr);

    bool m_bExpandAll = false;

    bool OnInitDialog() override;
    QRect GetPageRect() override;
    QTreeWidget* GetTree() const { return m_tree; }
    CIconCaption* GetCaption() const { return m_caption; }
    void OnHelp();

protected:
    void OnPageShown(int entry) override;

private:
    void onSelectionChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void expandTreeItem(QTreeWidgetItem* item);
    QTreeWidget* m_tree = nullptr;
    CIconCaption* m_caption = nullptr;
    QWidget* m_frame = nullptr;
    bool m_selecting = false;
};
