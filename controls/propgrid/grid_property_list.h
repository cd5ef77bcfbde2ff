#pragma once

// A row offering a fixed list of options in a drop-down list. Its value is
// the chosen option's index, its data when the options carry data, or its
// text when the value holds text.

#include "controls/propgrid/grid_property.h"

#include <QComboBox>
#include <QPointer>

struct CPropListItem
{
    QString text;
    int32_t data = -1;
};

class CGridPropertyList : public CGridProperty
{
public:
    CGridPropertyList();
    CGridPropertyList(const QString& name, const QString& description = {}, uint32_t data = 0);
    ~CGridPropertyList() override;

    const char* GetRuntimeClass() const override { return "CGridPropertyList"; }
    QString FormatProperty() override;
    bool OnEdit(QPoint point) override;
    bool OnClickButton(QPoint point) override;
    bool OnClickValue(QEvent* mouseEvent, QPoint point) override;
    bool OnDblClk(QPoint point) override;
    bool AcceptDropDown() override;
    void LoadFromXml(const XmlNode& item) override;
    void OnDestroyWindow() override;
    bool PreTranslateMessage(QEvent* event) override;
    bool OnEditKillFocus() override;
    virtual void OnSelectCombo();
    virtual void OnCloseCombo();

    int AddOption(const QString& text, int32_t data = -1);
    int GetOptionCount() const { return int(m_options.size()); }
    const CPropListItem& GetOption(int index) const { return m_options[size_t(index)]; }
    int GetCurSel() const;
    QString GetOptionText(int32_t value) const;
    bool SetCurSel(int index);
    // The data of the selected option, -1 when none is selected.
    int32_t GetSelectedData() const;
    // Selects the first option carrying the data; nothing changes when no
    // option does.
    bool SelectByData(int32_t data);
    bool CycleOption(bool forward);
    // The first option with exactly that text, -1 when none.
    int FindOption(const QString& text) const;
    bool IsDataMode() const { return m_bDataMode; }
    bool IsDroppedDown() const;
    QComboBox* GetComboBox() const { return m_pCombo; }

private:
    // Makes the value stand for the option.
    void StoreOption(int index);

    std::vector<CPropListItem> m_options;
    QPointer<QComboBox> m_pCombo;
    int m_nLastSel = -1;
    bool m_bDataMode = false;
    bool m_bOpen = false;
};

// A Boolean row: shows "True" or "False" and offers the two in its
// drop-down; the value stays a Boolean (VARIANT_TRUE or VARIANT_FALSE).
class CGridPropertyBool : public CGridPropertyList
{
public:
    CGridPropertyBool(const QString& name, bool value, const QString& description = {}, uint32_t data = 0);
    const char* GetRuntimeClass() const override { return "CGridPropertyBool"; }
};
