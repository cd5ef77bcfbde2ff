#pragma once

// The suite's property grid: a custom-painted scroll area holding a tree of
// CGridProperty rows. Layout (name column, row height, indent, expand boxes,
// header, description area) is the control's; every draw, hit-test and edit
// rule is the rows' own virtual operation, so derived rows decide.

#include <QAbstractScrollArea>
#include <QFont>

#include <vector>

class CGridProperty;
class IPropertyChangeNotifier;

class CMFCPropertyGridCtrl : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit CMFCPropertyGridCtrl(QWidget* parent = nullptr);
    ~CMFCPropertyGridCtrl() override;

    // Rows. The control owns what it is given.
    int AddProperty(CGridProperty* property, bool redraw = true, bool adjustLayout = true);
    void RemoveAll();
    int GetPropertyCount() const { return int(m_lstProps.size()); }
    CGridProperty* GetProperty(int index) const;
    CGridProperty* FindItemByData(uint32_t data, bool searchSubItems = true) const;
    const std::vector<CGridProperty*>& Properties() const { return m_lstProps; }
    bool IsInTree(const CGridProperty* property) const;

    void AdjustLayout();
    void EnableHeaderCtrl(bool enable = true, const QString& left = QStringLiteral("Property"),
                          const QString& right = QStringLiteral("Value"));
    bool IsHeaderCtrl() const { return m_bHeaderCtrl; }
    void EnableDescriptionArea(bool enable = true);
    bool IsDescriptionArea() const { return m_bDescriptionArea; }
    void MarkModifiedProperties(bool mark = true);
    bool IsMarkModifiedProperties() const { return m_bMarkModifiedProperties; }
    void SetLeftColumnWidth(int width);
    int GetLeftColumnWidth() const { return m_nLeftColumnWidth; }
    int GetRowHeight() const { return m_nRowHeight; }
    QChar GetListDelimiter() const { return m_cListDelimeter; }
    const QFont& GetBoldFont() const { return m_fontBold; }
    // The horizontal margin an edit box keeps inside itself, for the normal and
    // bold fonts, so the edited text stands where the drawn text stood.
    int GetEditLeftMargin(bool bold) const { return bold ? m_nBoldEditLeftMargin : m_nEditLeftMargin; }

    CGridProperty* GetCurSel() const { return m_pSel; }
    void SetCurSel(CGridProperty* property, bool redraw = true);
    CGridProperty* HitTest(QPoint point, int* area = nullptr) const;
    bool EditItem(CGridProperty* property, QPoint point = QPoint(-1, -1));
    // Ends the running edit; with updateValue the typed text is taken first and
    // a refused text keeps the edit open (false, and a beep).
    bool EndEditItem(bool updateValue = true);
    void InvalidateRow(const CGridProperty* property);
    void ExpandAll(bool expand = true);

    IPropertyChangeNotifier* SetChangeNotifier(IPropertyChangeNotifier* notifier);
    IPropertyChangeNotifier* GetChangeNotifier() const { return m_pNotifier; }
    // A row reports a change made by the person.
    virtual void OnPropertyChanged(CGridProperty* property);
    // Shows a value error as a balloon at the row's left edge, halfway down.
    virtual void ShowValueError(CGridProperty* property, const QString& text);

    // Client areas, in viewport coordinates.
    QRect GetListRect() const;
    QRect GetDescriptionRect() const;
    int GetHeaderHeight() const;

    // Clicks on the button of the selected row (and reports a change of its
    // text form).
    void ClickButton(CGridProperty* property, QPoint point);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void UpdateFonts();
    void ReposAll();
    void SelectNeighbour(int step);
    std::vector<CGridProperty*> VisibleRows() const;
    // The key of an editor or of the control; true when handled.
    bool HandleKey(QKeyEvent* event, bool fromEditor);

    std::vector<CGridProperty*> m_lstProps;
    CGridProperty* m_pSel = nullptr;
    IPropertyChangeNotifier* m_pNotifier = nullptr;
    QFont m_fontBold;
    int m_nRowHeight = 18;
    int m_nLeftColumnWidth = 150;
    int m_nEditLeftMargin = 0;
    int m_nBoldEditLeftMargin = 0;
    int m_nDescrRows = 3;
    bool m_bHeaderCtrl = true;
    bool m_bDescriptionArea = false;
    bool m_bMarkModifiedProperties = true;
    bool m_bTracking = false;
    QChar m_cListDelimeter = u',';
    QString m_strHeaderLeft = QStringLiteral("Property");
    QString m_strHeaderRight = QStringLiteral("Value");
};
