/*
 * Makes buttons whose click opens one popup of a menu resource. CMenuButton builds a QMenu from
 * the popup's items, runs it modally at the button's corner and emits menuCommand with the chosen
 * id. CFolderButton instead acts on its buddy line edit, inserting a macro or browsing for a path.
 * PreSubclassWindow swaps the button's text for its bitmap.
 */
#include "framework/widgets/menu_button.h"

#include "framework/widgets/browse_for_folder.h"
#include "framework/widgets/fec_file_dialog.h"
#include "framework/widgets/widget_helpers.h"
#include "platform/classlib/menu_items.h"
#include "platform/classlib/message_box.h"
#include "platform/resources/resource_lookup.h"
#include "platform/winapi/command_line.h"

#include <QLineEdit>
#include <QMenu>
#include <QPixmap>

#include <memory>

namespace {

// The command id goes into the action's data, where TrackMenu reads it back; grayed items stay in
// the menu but disabled.
void AddCommand(QMenu* menu, const Resources::MenuItem& item)
{
    QAction* action = menu->addAction(item.label());
    action->setData(item.id);
    action->setEnabled(!item.grayed);
}

} // namespace

CMenuButton::CMenuButton(QWidget* parent)
    : QPushButton(parent)
{
    // ShowMenu is virtual, so a click runs a subclass's version.
    connect(this, &QPushButton::clicked, this, [this] { ShowMenu(); });
}

CMenuButton::~CMenuButton() = default;

void CMenuButton::PreSubclassWindow()
{
    // With no bitmap id, or a resource that is missing or no image, the button keeps its text and
    // m_hasBitmap stays false.
    if (m_bitmapId == 0)
        return;
    const auto bytes = Resources::ResourceLookup::current().custom(QString::number(m_bitmapId), Resources::Type::Bitmap);
    QPixmap picture;
    if (!bytes || !picture.loadFromData(*bytes))
        return;
    m_hasBitmap = true;
    // The text becomes the accessible name only when none was set, so a name given earlier
    // survives.
    if (accessibleName().isEmpty())
        setAccessibleName(text());
    setText(QString());
    setIcon(QIcon(picture));
    setIconSize(picture.size());
}

CommandId CMenuButton::TrackMenu()
{
    const auto resource = Resources::ResourceLookup::current().menu(m_menuId);
    // Returns 0 for a menu that is missing, an index outside the top-level items, or an item that
    // is no popup.
    if (!resource || m_submenu < 0 || m_submenu >= resource->items.size())
        return 0;
    const Resources::MenuItem& popup = resource->items[m_submenu];
    if (popup.kind != Resources::MenuItem::Kind::Popup)
        return 0;
    QMenu menu(this);
    AddMenuItems(&menu, popup.children, AddCommand);
    CommandId chosen = 0;
    // Only a triggered action sets chosen; closing the menu leaves 0, which ShowMenu ignores.
    connect(&menu, &QMenu::triggered, &menu, [&chosen](QAction* action) { chosen = action->data().toUInt(); });
    menu.exec(mapToGlobal(QPoint(0, 0)));
    return chosen;
}

void CMenuButton::ShowMenu()
{
    if (const CommandId id = TrackMenu())
        emit menuCommand(id);
}

CFolderButton::CFolderButton(QWidget* parent)
    : CMenuButton(parent)
{
    SetBitmapId(IDB_FOLDER_BUTTON);
    SetMenu(IDR_MACRO_MENU, 0);
}

QLineEdit* CFolderButton::GetBuddy() const
{
    // A buddy that was set and is still alive is used; QPointer turns a deleted one into null, and
    // then the search runs.
    if (m_buddy)
        return m_buddy;
    // Qt has no window order to look back in: the focus chain stands in.
    for (QWidget* w = previousInFocusChain(); w && w != this; w = w->previousInFocusChain()) {
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            return edit;
        if (w->focusPolicy() != Qt::NoFocus)
            return nullptr;
    }
    return nullptr;
}

void CFolderButton::ShowMenu()
{
    if (const CommandId id = TrackMenu())
        OnMenuCommand(id);
}

void CFolderButton::OnMenuCommand(CommandId id)
{
    QLineEdit* edit = GetBuddy();
    if (!edit)
        return;
    if (id >= ID_MACRO_FIRST && id <= ID_MACRO_LAST) {
        // For example, ID_MACRO_FIRST + 3 inserts macro index 3.
        InsertMacroAtCaret(edit, int(id - ID_MACRO_FIRST));
        return;
    }
    if (id != ID_MACRO_BROWSE)
        return;
    QString path;
    // A cancelled browse leaves the field alone; otherwise the field's whole text is replaced.
    if (Browse(path))
        edit->setText(m_quotePath ? WinApi::quoteArgument(path) : path);
}

bool CFolderButton::Browse(QString& path)
{
    if (m_browseForFolder) {
        // Rooted at the desktop, without a new-folder button, nothing chosen yet.
        QString folder;
        if (!BrowseForFolder(parentWidget(), folder, 0, CSIDL_DESKTOP, true))
            return false;
        path = folder;
        return true;
    }
    FileNameRequest request;
    request.open = true;
    // With a filter id, the dialog gets that filter; without one, it gets only a title from string
    // 1039, with its own default text.
    if (m_filterId != 0) {
        request.filter = QtFileFilter(LoadResourceString(m_filterId));
    } else {
        request.title = LoadResourceString(1039, QStringLiteral("Select file name"));
    }
    return MessageBoxPresenter::current().AskFileName(this, request, path);
}
