#pragma once

// The suite's wizards: a sheet of pages walked by an explicit, replaceable
// page order (controls/dialogs/wizard_page_order.h) rather than by the
// order in which the pages were added, in the wizard-97 look (a header
// band with title, subtitle and header picture on inner pages; a watermark
// picture beside outer pages). A page branches by replacing the order,
// forbids returning by locking its entry, and can run a task as soon as it
// is on screen and then move on by itself.

#include "controls/dialogs/wizard_page_order.h"
#include "platform/classlib/dialog.h"

#include <QFont>
#include <QPixmap>
#include <QPointer>

#include <exception>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;
class CWizardPage;
class CWizardHeader;

// The sheet ended with Finish.
inline constexpr int ID_WIZFINISH = 12325;

class CWizardSheet : public CDialog, public CWizardPageOrder
{
    Q_OBJECT
public:
    explicit CWizardSheet(QWidget* parent = nullptr);
    ~CWizardSheet() override;

    // Loads the watermark and header pictures (bitmap resources; an id of 0
    // or a missing resource leaves that picture out) and turns the
    // wizard-97 look on.
    void InitWizard97(uint32_t watermarkId, uint32_t headerId);
    void SetWatermark(const QPixmap& picture) { m_watermark = picture; }
    void SetHeaderBitmap(const QPixmap& picture) { m_header = picture; }
    const QPixmap& GetWatermark() const { return m_watermark; }
    const QPixmap& GetHeaderBitmap() const { return m_header; }

    // Adds a page (not owned; the pages live as long as the sheet). All
    // pages are added before the sheet is shown.
    void AddWizardPage(CWizardPage* page);
    int GetPageCount() const { return int(m_pages.size()); }
    CWizardPage* GetPage(int index) const;
    int GetPageIndex(const CWizardPage* page) const;
    CWizardPage* GetActivePage() const;
    int GetActiveIndex() const { return m_active; }

    // The page order's next id; at the end of the order the sheet closes as
    // accepted (IDOK, after the current event).
    int32_t NextPageId();

    // Shows the page at the index (creating its window the first time);
    // false for an index out of range.
    bool SetActivePage(int index);
    // The page with that template id; false when there is none.
    bool SetActivePageById(int32_t id);

    // The buttons shown: Back enabled with PSWIZB_BACK, Finish in place of
    // Next with PSWIZB_FINISH (and without PSWIZB_NEXT).
    void SetWizardButtons(uint32_t flags);
    uint32_t GetShownButtons() const { return m_buttons; }
    // The same, after the current event (as pages ask for it).
    void PostWizardButtons(uint32_t flags);

    // What the buttons do; public so that a program (and a test) can press them.
    void PressBack();
    void PressNext();
    void PressFinish();
    void PressCancel();
    // Closes the sheet as accepted (IDOK) after the current event.
    void PressOk();

    bool OnInitDialog() override;
    // Enter presses Next (or Finish), Escape Cancel.
    void OnOK() override;
    void OnCancel() override;

    QPushButton* GetBackButton() const { return m_back; }
    QPushButton* GetNextButton() const { return m_next; }
    QPushButton* GetFinishButton() const { return m_finish; }
    QPushButton* GetCancelButton() const { return m_cancel; }

private:
    void goTo(int32_t id, bool forward);
    void updateChrome();

    QPixmap m_watermark;
    QPixmap m_header;
    bool m_wizard97 = false;
    // Guarded: a page may go before the sheet.
    std::vector<QPointer<CWizardPage>> m_pages;
    int m_active = -1;
    uint32_t m_buttons = PSWIZB_BACK | PSWIZB_NEXT;

    CWizardHeader* m_headerBand;
    QLabel* m_watermarkLabel;
    QStackedWidget* m_stack;
    QPushButton* m_back;
    QPushButton* m_next;
    QPushButton* m_finish;
    QPushButton* m_cancel;
};

class CWizardPage : public CDialog
{
    Q_OBJECT
public:
    // templateId: the page id; captionId, headerTitleId and
    // headerSubtitleId: string ids (0: none).
    explicit CWizardPage(uint32_t templateId, uint32_t captionId = 0, uint32_t headerTitleId = 0,
                         uint32_t headerSubtitleId = 0);
    ~CWizardPage() override;

    // The font of every page's title text (control 101): "Verdana Bold"
    // 12 point bold, through the font system's fallback; one for the process.
    static const QFont& TitleFont();

    // An outer page: no header band, the watermark beside it.
    void HideHeader() { m_hideHeader = true; }
    bool IsHeaderHidden() const { return m_hideHeader; }
    void HideHelpButton() { m_hasHelp = false; }
    bool HasHelp() const { return m_hasHelp; }

    QString GetHeaderTitle() const;
    QString GetHeaderSubtitle() const;
    QString GetCaption() const;

    CWizardSheet* GetSheet() const { return m_sheet; }
    void SetSheet(CWizardSheet* sheet) { m_sheet = sheet; }
    // The sheet's page with that template id, or null.
    CWizardPage* FindPage(int32_t id) const;

    // True after construction and Next, false after Back: validation that
    // only makes sense when moving on checks it.
    bool IsForward() const { return m_forward; }

    // Sets the sheet's buttons after the current event.
    virtual void SetWizardButtons(uint32_t flags);
    // The buttons for the page's place in the order.
    virtual uint32_t GetWizardButtons();
    // 0: the next page in the order of addition; -1: stay; else a page id.
    virtual int32_t GetNextPageId();
    virtual int32_t GetPrevPageId();
    // Runs once after the page's window was created and shown. -1: nothing
    // more; 0: on to the next page of the order; else a page id of the order.
    virtual int32_t RunPageTask() { return -1; }
    // Told of an exception that RunPageTask threw; the wizard then moves on
    // as for 0.
    virtual void ReportTaskError(const std::exception& error) { (void)error; }

    // The sheet's calls.
    bool OnInitDialog() override;
    virtual bool OnSetActive();
    virtual int32_t OnWizardNext();
    virtual int32_t OnWizardBack();
    // Finish: the page's data is stored; false keeps the sheet open.
    virtual bool OnWizardFinish();
    // Enter and Escape in a page act on the sheet.
    void OnOK() override;
    void OnCancel() override;
    // The deferred start of the page's task.
    void OnPageReady();

    bool IsCreated() const { return m_created; }

protected:
    // Enter in the page (outside a button) presses the sheet's Next or Finish.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_forward = true;
    CWizardSheet* m_sheet = nullptr;
    bool m_hideHeader = false;
    bool m_hasHelp = true;
    bool m_created = false;
    int m_activations = 0;
    uint32_t m_captionId;
    uint32_t m_headerTitleId;
    uint32_t m_headerSubtitleId;
};
