#pragma once

// The item objects of content trees: a course item with its identifier and
// link (CTreeItemURL), and its editable form in the Editor's course
// structure (CTreeItemEdit).

#include "controls/tree/tree_item.h"

class CTreeItemURL : public CTreeItem
{
public:
    static constexpr int kItemType = 10;

    CTreeItemURL();
    CTreeItemURL(const CTreeItemURL& other) = default;

    // Whether course items may be deleted and dragged: only where the course
    // structure is edited (false until such a view is made).
    static bool CourseItemsEditable();
    static void SetCourseItemsEditable(bool editable);

    int GetItemType() const override { return kItemType; }
    bool CanDelete() const override { return CourseItemsEditable(); }
    bool CanDrag() const override { return CourseItemsEditable(); }
    // With a link 0 or 1 (expanded) and selected 2 or 3; without 4 or 5 and 6 or 7.
    void GetImageIndexes(int& image, int& selectedImage, bool expanded) const override;

    // The link relative to the course: the base folder in front of a
    // relative link, "/" for "\"; empty without a link.
    QString GetHref() const;
    // The link as a navigable URL: a file URL for a path (any length), the
    // link itself when it is a URL, "?" and the parameters after it.
    QString GetUrl() const;

    QString m_strIdentifier;
    QString m_strBaseFolder; // set only for relative links that are not URLs
    QString m_strLink;
    QString m_strParameters;
    int m_nToolset = -1;
    QString m_strUrlPrefix;
};

class CTreeItemEdit : public CTreeItemURL
{
public:
    static constexpr uint32_t kContextMenu = 100;
    bool CanEditLabel() const override { return true; }
    bool SetLabel(const QString& text) override;
    uint32_t GetContextMenu() const override { return kContextMenu; }
};

// Whether an href is a URL (a scheme of two or more letters before ":").
bool IsUrlHref(const QString& href);
// Whether an href is an absolute path ("/...", "\\...", "C:...").
bool IsAbsoluteHref(const QString& href);
