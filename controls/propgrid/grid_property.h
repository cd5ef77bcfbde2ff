#pragma once

// One row of the property grid. The grid keeps a tree of these and asks them
// to draw, hit-test, edit and handle keys through their virtual operations,
// so typed rows change only what differs. A row's value keeps its variant
// type; the changed flag tells the owner's exchange which way to copy.

#include "controls/propgrid/prop_variant.h"
#include "framework/xml/xml_dom.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class CMFCPropertyGridCtrl;
class QEvent;
class QLineEdit;
class QPainter;

class CGridProperty
{
public:
    // Flag bits of the flags word.
    static constexpr uint32_t kNoTyping = 0x20;
    static constexpr uint32_t kDisabled = 0x10;
    static constexpr uint32_t kDisabledNoValue = 0x40;
    static constexpr uint32_t kHasList = 0x10000;
    static constexpr uint32_t kHasButton = 0x20000;
    static constexpr uint32_t kHasSpin = 0x40000;

    // Where a point lies in a row.
    enum ClickArea { ClickNone, ClickExpandBox, ClickName, ClickValue };

    CGridProperty(const QString& name, const CPropVariant& value, const QString& description = {}, uint32_t data = 0,
                  const QString& editMask = {}, const QString& editTemplate = {}, const QString& validChars = {});
    CGridProperty(const QString& groupName, uint32_t data, bool isValueList);
    CGridProperty();
    virtual ~CGridProperty();
    CGridProperty(const CGridProperty&) = delete;
    CGridProperty& operator=(const CGridProperty&) = delete;

    virtual const char* GetRuntimeClass() const { return "CGridProperty"; }
    virtual void ResetOriginalValue();
    virtual void OnDrawName(QPainter& dc, QRect rect);
    virtual void OnDrawValue(QPainter& dc, QRect rect);
    virtual void OnDrawExpandBox(QPainter& dc, QRect rect);
    virtual void OnDrawButton(QPainter& dc, QRect rect, const QString& caption = {});
    virtual void OnDrawDescription(QPainter& dc, QRect rect);
    virtual QString FormatProperty();
    virtual bool OnUpdateValue();
    virtual bool OnEdit(QPoint point);
    virtual QWidget* CreateInPlaceEdit(QRect rect, bool& useTextForm);
    virtual QWidget* CreateSpinControl(QRect rect);
    virtual bool OnEndEdit();
    virtual bool OnClickButton(QPoint point);
    virtual bool OnClickValue(QEvent* mouseEvent, QPoint point);
    virtual void OnClickName(QPoint) {}
    virtual void OnRClickName(QPoint) {}
    virtual void OnRClickValue(QPoint, bool) {}
    virtual bool OnDblClk(QPoint point);
    virtual bool AcceptDropDown() { return false; }
    virtual bool OnSetCursor() const;
    virtual bool PushChar(QChar ch);
    virtual QString GetNameTooltip() { return {}; }
    virtual QString GetValueTooltip() { return {}; }
    virtual void OnPosSizeChanged(QRect) {}
    virtual void OnSetSelection(CGridProperty*) {}
    virtual void OnKillSelection(CGridProperty*) {}
    virtual void AdjustButtonRect();
    virtual void AdjustInPlaceEditRect(QRect& editRect, QRect& spinRect);
    virtual const CPropVariant& GetValue() const { return m_varValue; }
    virtual void SetValue(const CPropVariant& value);
    virtual bool IsSelected() const;
    virtual void LoadFromXml(const XmlNode& item);
    virtual void OnDestroyWindow();
    virtual bool OnKillFocus(QWidget*) { return true; }
    virtual bool OnEditKillFocus() { return true; }
    virtual bool HasButton() const { return (m_dwFlags & (kHasList | kHasButton)) != 0; }
    virtual bool IsProcessFirstClick() const { return true; }
    virtual bool HasValueField() const { return true; }
    virtual bool TextToVar(const QString& text);
    virtual bool IsValueChanged() const;
    virtual bool OnActivateByTab();
    // Every key and mouse event reaches the selected row here first; true
    // stops the grid's own handling.
    virtual bool PreTranslateMessage(QEvent* event);

    // Tree operations.
    bool AddSubItem(CGridProperty* property);
    CGridProperty* GetSubItem(int index) const;
    int GetSubItemsCount() const { return int(m_lstSubItems.size()); }
    int GetExpandedSubItems() const;
    void Expand(bool expand = true);
    bool EnableSpinControl(bool enable, int32_t minimum, int32_t maximum);
    // Steps the editor's integer text by delta within the spin range (the
    // spin buttons and the arrow keys); false without an editor or spin.
    bool StepSpin(int delta);
    CGridProperty* HitTest(QPoint point, ClickArea* area = nullptr);
    void Redraw();
    bool IsParentExpanded() const;
    bool IsSubItem(const CGridProperty* property) const;
    void SetModifiedFlag();

    // Plain accessors.
    const QString& GetName() const { return m_strName; }
    void SetName(const QString& name, bool redraw = true);
    const QString& GetDescription() const { return m_strDescr; }
    void SetDescription(const QString& text) { m_strDescr = text; }
    uint32_t GetData() const { return m_dwData; }
    void SetData(uint32_t data) { m_dwData = data; }
    const CPropVariant& GetOriginalValue() const { return m_varValueOrig; }
    void SetOriginalValue(const CPropVariant& value) { m_varValueOrig = value; }
    uint32_t GetFlags() const { return m_dwFlags; }
    void SetFlags(uint32_t flags) { m_dwFlags = flags; }
    bool IsEnabled() const { return (m_dwFlags & (kDisabled | kDisabledNoValue)) == 0; }
    bool AllowEdit() const { return (m_dwFlags & kNoTyping) == 0; }
    bool IsGroup() const { return m_bGroup; }
    bool IsExpanded() const { return m_bExpanded; }
    bool IsValueList() const { return m_bIsValueList; }
    bool IsModified() const { return m_bIsModified; }
    bool IsVisible() const { return m_bIsVisible; }
    bool IsInPlaceEditing() const { return m_bInPlaceEdit; }
    bool IsButtonDown() const { return m_bButtonIsDown; }
    bool IsButtonFocused() const { return m_bButtonIsFocused; }
    bool IsNameTruncated() const { return m_bNameIsTruncated; }
    bool IsValueTruncated() const { return m_bValueIsTruncated; }
    CGridProperty* GetParent() const { return m_pParent; }
    CMFCPropertyGridCtrl* GetOwnerGrid() const { return m_pWndList; }
    QRect GetRect() const { return m_Rect; }
    QRect GetButtonRect() const { return m_rectButton; }
    QWidget* GetInPlaceEdit() const { return m_pWndInPlace; }
    QWidget* GetSpinControl() const { return m_pWndSpin; }
    int32_t GetSpinMin() const { return m_nMinValue; }
    int32_t GetSpinMax() const { return m_nMaxValue; }
    bool IsChanged() const { return m_bChanged; }
    void SetChanged(bool changed) { m_bChanged = changed; }

    // The control's bookkeeping; not for owners.
    void SetOwnerList(CMFCPropertyGridCtrl* grid);
    void Reposition(int& y, int level, bool visible);
    void SetButtonDown(bool down) { m_bButtonIsDown = down; }
    void SetButtonFocused(bool focused) { m_bButtonIsFocused = focused; }
    void SetRect(const QRect& rect) { m_Rect = rect; }
    bool IsInTree(const CGridProperty* property) const;
    // Value types an edit box can show and a person can type.
    static bool IsTypeableType(VARTYPE vt);

protected:
    // The caption or option text of an XML name: "#id" looked up in the
    // strings table of the owner document, kept as it is without an entry.
    static QString ResolveCaption(const XmlNode& item, const QString& name);
    QFont EditFont() const;

public:
    bool m_bChanged = false;
    CPropVariant m_varValue;
    CPropVariant m_varValueOrig;
    uint32_t m_dwData = 0;
    uint32_t m_dwFlags = 0;
    QRect m_Rect;
    QRect m_rectButton;
    bool m_bButtonIsDown = false;
    bool m_bButtonIsFocused = false;
    bool m_bInPlaceEdit = false;
    bool m_bGroup = false;
    bool m_bExpanded = true;
    bool m_bIsValueList = false;
    bool m_bNameIsTruncated = false;
    bool m_bValueIsTruncated = false;
    bool m_bIsModified = false;
    bool m_bIsVisible = true;
    int32_t m_nMinValue = 0;
    int32_t m_nMaxValue = 0;
    QString m_strName;
    QString m_strDescr;
    QString m_strEditMask;
    QString m_strEditTempl;
    QString m_strValidChars;
    QPointer<QWidget> m_pWndInPlace;
    QPointer<QWidget> m_pWndSpin;
    CMFCPropertyGridCtrl* m_pWndList = nullptr;
    CGridProperty* m_pParent = nullptr;
    std::vector<CGridProperty*> m_lstSubItems;
};
