/*
 * Base of the style pages: each page pairs a control id with a CCssStyle string field, and the
 * Exchange helpers move the value both ways. On load, Exchange notes per control the field's text
 * and what the control then showed. On store, a control still showing that writes the original
 * text back, so a round trip through a control that rewrites text (case, units, colour form)
 * leaves untouched properties as they were. LoadList keeps at most one extra entry per combo box,
 * and side groups tie a check box to a style flag and an array of side values.
 */
#include "editor/css/ui/css_property_page.h"

#include "editor/css/css_style.h"
#include "editor/css/ui/css_image_browse.h"
#include "editor/design/ui/page_dialog_data.h"
#include "editor/design/ui/size_unit_control.h"

#include "controls/widgets/color_control.h"
#include "framework/widgets/browse_edit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

CCssPropertyPage::CCssPropertyPage(uint32_t dialogId, CCssStyle* style, QWidget* parent)
    : CDialog(dialogId, parent)
    , m_style(style)
{
}

bool CCssPropertyPage::OnInitDialog()
{
    // The forms name their labels "static<n>": they all share the static id.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->objectName().startsWith(u"static"))
            child->setObjectName(ObjectNameOf(0xFFFF));
    }
    return CDialog::OnInitDialog();
}

void CCssPropertyPage::Exchange(bool save, uint32_t controlId, QString& field, const Transfer& transfer)
{
    // A control missing from the form leaves the field alone in both directions and notes nothing.
    if (!GetDlgItem(controlId))
        return;
    if (!save) {
        // Given the field, transfer loads it and returns what the control then shows; given null,
        // it only reads.
        const QString shown = transfer(&field);
        m_noted.insert(controlId, Noted{field, shown});
        return;
    }
    const QString now = transfer(nullptr);
    const auto noted = m_noted.constFind(controlId);
    // E.g. field "Bold" matches list entry "bold" and shows "bold"; if it is left so, the store
    // writes "Bold" back, while a choice of "bolder" writes "bolder".
    field = noted != m_noted.cend() && noted->shown == now ? noted->field : now;
}

void CCssPropertyPage::LoadList(QComboBox* combo, const QString& text, bool editable)
{
    // An extra entry stands for one value only: the next load drops it.
    const auto extra = m_extraEntries.constFind(ControlIdOf(combo));
    if (extra != m_extraEntries.cend()) {
        // An index past the current count is not removed but is still forgotten.
        if (*extra < combo->count())
            combo->removeItem(*extra);
        m_extraEntries.erase(extra);
    }
    int found = -1;
    for (int i = 0; i < combo->count() && found < 0; ++i) {
        // Matching ignores case and stops at the first match.
        if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            found = i;
    }
    // A non-editable list gets the value as a new last entry, noted so the next load removes it;
    // e.g. "inherit" on a list of 5 entries becomes index 5.
    if (found < 0 && !editable) {
        combo->addItem(text);
        found = combo->count() - 1;
        m_extraEntries.insert(ControlIdOf(combo), found);
    }
    // An editable list with no match gets index -1 and shows the text as edit text.
    combo->setCurrentIndex(found);
    if (found < 0)
        combo->setEditText(text);
}

void CCssPropertyPage::ExchangeList(bool save, uint32_t controlId, QString& field)
{
    auto* combo = Item<QComboBox>(controlId);
    Exchange(save, controlId, field, [this, combo](const QString* load) {
        if (load)
            LoadList(combo, *load, false);
        return combo->currentText();
    });
}

void CCssPropertyPage::ExchangeEditableList(bool save, uint32_t controlId, QString& field)
{
    auto* combo = Item<QComboBox>(controlId);
    Exchange(save, controlId, field, [this, combo](const QString* load) {
        if (load)
            LoadList(combo, *load, combo->isEditable());
        return combo->currentText();
    });
}

void CCssPropertyPage::ExchangeLength(bool save, uint32_t controlId, QString& field)
{
    Exchange(save, controlId, field, [this, controlId](const QString* load) {
        QString text = load ? *load : QString();
        // On load the text is put into the control and read back, so the noted text is the
        // control's own form of it; on store only the read runs.
        if (load)
            DDX_SizeUnit(*this, false, controlId, text);
        DDX_SizeUnit(*this, true, controlId, text);
        return text;
    });
}

void CCssPropertyPage::ExchangeLengthRange(bool save, uint32_t controlId, QString& field, int lower, int upper)
{
    Exchange(save, controlId, field, [this, controlId, lower, upper](const QString* load) {
        QString text = load ? *load : QString();
        if (load)
            DDX_SizeUnitRange(*this, false, controlId, text, lower, upper);
        DDX_SizeUnit(*this, true, controlId, text);
        return text;
    });
}

void CCssPropertyPage::ExchangeColor(bool save, uint32_t controlId, QString& field)
{
    Exchange(save, controlId, field, [this, controlId](const QString* load) {
        QString text = load ? *load : QString();
        if (load)
            DDX_HtmlColorControl(*this, false, controlId, text);
        DDX_HtmlColorControl(*this, true, controlId, text);
        return text;
    });
}

void CCssPropertyPage::ExchangeText(bool save, uint32_t controlId, QString& field)
{
    auto* edit = Item<QLineEdit>(controlId);
    Exchange(save, controlId, field, [edit](const QString* load) {
        if (load)
            edit->setText(*load);
        return edit->text();
    });
}

void CCssPropertyPage::ExchangeUrl(bool save, uint32_t controlId, QString& field)
{
    Exchange(save, controlId, field, [this, controlId](const QString* load) {
        QString text = load ? *load : QString();
        if (load)
            DDX_CssUrl(*this, false, controlId, text);
        DDX_CssUrl(*this, true, controlId, text);
        return text;
    });
}

void CCssPropertyPage::ExchangeCheck(bool save, uint32_t controlId, bool& flag)
{
    // Flags bypass Exchange: they are copied directly, with nothing noted.
    auto* box = Item<QAbstractButton>(controlId);
    if (!box)
        return;
    if (save)
        flag = box->isChecked();
    else
        box->setChecked(flag);
}

void CCssPropertyPage::FillList(uint32_t controlId, const QString& entries)
{
    FillComboFromList(*this, controlId, entries);
}

void CCssPropertyPage::ConfigureLength(uint32_t controlId, const QString& keywords)
{
    if (auto* control = Item<CSizeUnitControl>(controlId))
        control->Configure(0, keywords);
}

void CCssPropertyPage::UseSideGroups(std::span<const SideGroup> groups)
{
    // The span is kept, not copied, and the click handlers hold its elements by reference, so the
    // groups must outlive the page.
    m_groups = groups;
    for (const SideGroup& group : m_groups) {
        if (auto* box = Item<QAbstractButton>(group.checkId))
            connect(box, &QAbstractButton::clicked, this, [this, &group] { OnSameSides(group); });
    }
}

void CCssPropertyPage::EnableSides()
{
    for (const SideGroup& group : m_groups) {
        // Each group's first control stays enabled; the others are disabled while the group's flag
        // is set.
        const bool same = m_style->*group.flag;
        for (size_t i = 1; i < group.controlIds.size(); ++i) {
            if (QWidget* control = GetDlgItem(group.controlIds[i]))
                control->setEnabled(!same);
        }
    }
}

void CCssPropertyPage::OnSameSides(const SideGroup& group)
{
    auto* box = Item<QAbstractButton>(group.checkId);
    if (!box)
        return;
    // The flag is stored, then every control is read into the record, sides 1 onward are cleared
    // when the flag is set, and the record is loaded back, so only side 0 keeps a value.
    m_style->*group.flag = box->isChecked();
    UpdateData(true);
    if (m_style->*group.flag) {
        auto& sides = m_style->*group.sides;
        for (size_t i = 1; i < sides.size(); ++i)
            sides[i].clear();
    }
    UpdateData(false);
}

void CCssPropertyPage::ConnectBrowse(uint32_t controlId)
{
    auto* edit = Item<CBrowseEdit>(controlId);
    if (!edit)
        return;
    edit->SetBrowseFile(0, QString(), true);
    // A direct connection makes the changes to record and reply, both passed by reference, land
    // before the edit's notify returns.
    connect(edit, &CBrowseEdit::notify, this, [this](CBrowseEditNotify& record, int& reply) {
        if (record.code != BEN_BROWSE)
            return;
        // reply is set for every browse notification, whether a file is chosen or not; the
        // record's text changes only on a choice.
        reply = 1;
        // The record keeps its url(...) text: the page's next store wraps
        // what the edit then shows.
        QString path;
        if (BrowseCssImage(this, path, m_style->basePath))
            record.text = path;
    }, Qt::DirectConnection);
}
