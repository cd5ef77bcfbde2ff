#pragma once

// Push buttons that open a menu instead of sending a command.
//
// CMenuButton shows a picture (a bitmap resource, custom type 2) and, when
// clicked, one popup of a menu resource at its top-left corner; the chosen
// command goes to its owner through menuCommand. A picture that cannot be
// loaded leaves the button with its text; a menu that cannot be loaded shows
// nothing.
//
// CFolderButton sits beside an edit field for a command line, a file or a
// folder (its buddy: by default the widget before it in the focus chain). It
// handles its menu's commands itself: 25360-25367 insert a path macro at the
// field's caret, 25368 browses for a file or a folder that replaces the
// field's text. Its defaults: picture 4098, menu 25344, popup 0, files.

#include "platform/classlib/command_ids.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <cstdint>

class QLineEdit;
class QMenu;

inline constexpr uint32_t IDB_FOLDER_BUTTON = 4098;
inline constexpr uint32_t IDR_MACRO_MENU = 25344;
inline constexpr CommandId ID_MACRO_FIRST = 25360; // "$(DocDrive)"
inline constexpr CommandId ID_MACRO_LAST = 25367;  // "$(AppNameExt)"
inline constexpr CommandId ID_MACRO_BROWSE = 25368;

class CMenuButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CMenuButton(QWidget* parent = nullptr);
    ~CMenuButton() override;

    void SetBitmapId(uint32_t bitmapId) { m_bitmapId = bitmapId; }
    void SetMenu(uint32_t menuId, int submenu)
    {
        m_menuId = menuId;
        m_submenu = submenu;
    }
    uint32_t GetMenuId() const { return m_menuId; }
    int GetSubmenu() const { return m_submenu; }
    bool HasBitmap() const { return m_hasBitmap; }

    // Takes the picture: with it the button shows the picture alone (its
    // text stays as the accessible name). Dialogs call it once their texts
    // are set.
    void PreSubclassWindow();

    // Shows the menu and passes the chosen command on.
    virtual void ShowMenu();

signals:
    void menuCommand(CommandId id);

protected:
    // Shows the popup at the button's top-left corner; the chosen command,
    // 0 when none or when the menu cannot be loaded.
    CommandId TrackMenu();

private:
    uint32_t m_bitmapId = 0;
    uint32_t m_menuId = 0;
    int m_submenu = 0;
    bool m_hasBitmap = false;
};

class CFolderButton : public CMenuButton
{
    Q_OBJECT
public:
    explicit CFolderButton(QWidget* parent = nullptr);

    // A string id with the file dialog's filter ("Text|*.txt||"); 0: none.
    void SetFilter(uint32_t filterId) { m_filterId = filterId; }
    void SetBrowseForFolder(bool folder) { m_browseForFolder = folder; }
    // A browsed path goes into the field quoted by the Windows rules, so
    // that a path with blanks stays one argument.
    void SetQuoteBrowsedPath(bool quote) { m_quotePath = quote; }
    bool IsBrowseForFolder() const { return m_browseForFolder; }

    // The field the button fills; by default the line edit before the
    // button in the focus chain.
    void SetBuddy(QLineEdit* edit) { m_buddy = edit; }
    QLineEdit* GetBuddy() const;

    void ShowMenu() override;
    // Runs one command of the menu on the field.
    void OnMenuCommand(CommandId id);

protected:
    // Asks for the path to put into the field; false when cancelled.
    virtual bool Browse(QString& path);

private:
    uint32_t m_filterId = 0;
    bool m_browseForFolder = false;
    bool m_quotePath = false;
    QPointer<QLineEdit> m_buddy;
};
