#pragma once

// The base of the eleven style pages. A page moves the fields of one style
// record to its controls and back; it never touches the page or a sheet.
//
// Every text exchange keeps what the user did not change: loading notes the
// field's text and what the control then gives back, and storing writes the
// noted text again while the control still gives the same. So a value the
// control cannot show as written ("Italic", url("a b.png"), rgb(1, 2, 3), a
// unit the length control does not list) survives a store untouched.
//
// Lists: an entry equal to the value, ignoring case, is selected; a
// drop-down list without one gains the value as an extra entry (dropped at
// the next load), an editable list shows it in its edit field.

#include "platform/classlib/dialog.h"

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <span>

class CCssStyle;
class QComboBox;

class CCssPropertyPage : public CDialog
{
    Q_OBJECT
public:
    CCssPropertyPage(uint32_t dialogId, CCssStyle* style, QWidget* parent = nullptr);

    CCssStyle* Style() const { return m_style; }

    // One "Apply to all" group: its box, its four controls (top to left),
    // its flag and texts. Loading disables the right, bottom and left
    // controls while the flag is set.
    struct SideGroup
    {
        uint32_t checkId;
        std::array<uint32_t, 4> controlIds;
        bool CCssStyle::*flag;
        std::array<QString, 4> CCssStyle::*sides;
    };

    // Names the form's labels and group boxes as static texts, then the
    // dialog's first load.
    bool OnInitDialog() override;

protected:
    // The controls' exchange kinds, each by control id.
    void ExchangeList(bool save, uint32_t controlId, QString& field);
    void ExchangeEditableList(bool save, uint32_t controlId, QString& field);
    void ExchangeLength(bool save, uint32_t controlId, QString& field);
    void ExchangeLengthRange(bool save, uint32_t controlId, QString& field, int lower, int upper);
    void ExchangeColor(bool save, uint32_t controlId, QString& field);
    void ExchangeText(bool save, uint32_t controlId, QString& field);
    void ExchangeUrl(bool save, uint32_t controlId, QString& field);
    void ExchangeCheck(bool save, uint32_t controlId, bool& flag);

    // Fills a list with the ";"-separated entries (a leading ";" gives the
    // empty first entry).
    void FillList(uint32_t controlId, const QString& entries);
    // Gives each length control its keywords (";"-separated, empty: none).
    void ConfigureLength(uint32_t controlId, const QString& keywords);

    // The page's groups: a click on a group's box sets the flag from it, the
    // page stores, a set flag empties the other three sides, and the page
    // loads again.
    void UseSideGroups(std::span<const SideGroup> groups);
    // Enables each group's right, bottom and left controls unless its flag is set.
    void EnableSides();

    // The browse edit asks before browsing: a file chosen from the record's
    // base path is shown relative to it, and the edit never opens its own
    // dialog.
    void ConnectBrowse(uint32_t controlId);

private:
    using Transfer = std::function<QString(const QString* load)>;
    // Load (field non-null in `load`) shows it and notes what the control
    // gives back; store takes the control's text or the noted field.
    void Exchange(bool save, uint32_t controlId, QString& field, const Transfer& transfer);
    void OnSameSides(const SideGroup& group);
    void LoadList(QComboBox* combo, const QString& text, bool editable);

    struct Noted
    {
        QString field;
        QString shown;
    };
    CCssStyle* m_style;
    QHash<uint32_t, Noted> m_noted;
    QHash<uint32_t, int> m_extraEntries;
    std::span<const SideGroup> m_groups;
};
