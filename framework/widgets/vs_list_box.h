#pragma once

// The editable list box: a caption bar with small flat image buttons (new,
// delete, properties, move up, move down, or the owner's own) above the
// list window CVSListCtrl, which fills the rest. A box is made in code or
// put in place of a placeholder control of a dialog, taking its rectangle.

#include "framework/widgets/vs_list_ctrl.h"

#include <QFrame>
#include <QIcon>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

class QToolButton;

class CVSListBox : public QFrame
{
    Q_OBJECT
public:
    // Flags of SetStandardButtons.
    static constexpr uint32_t kNew = 1;
    static constexpr uint32_t kDelete = 2;
    static constexpr uint32_t kProperties = 4;
    static constexpr uint32_t kMoveUp = 8;
    static constexpr uint32_t kMoveDown = 16;
    // Button ids of the standard buttons.
    static constexpr int kNewButtonId = -11;
    static constexpr int kDeleteButtonId = -12;
    static constexpr int kPropertiesButtonId = -13;
    static constexpr int kMoveUpButtonId = -14;
    static constexpr int kMoveDownButtonId = -15;

    explicit CVSListBox(QWidget* parent = nullptr);
    ~CVSListBox() override;

    // Takes the placeholder's place: its parent, rectangle, place in a
    // layout, object name and text (as caption); the placeholder is deleted.
    // False without a placeholder.
    bool CreateOnPlaceHolder(QWidget* placeholder);

    CVSListCtrl* GetListCtrl() const { return m_list; }
    void SetNotifier(IVSListBoxNotifier* notifier) { m_list->SetNotifier(notifier); }

    // Adds the standard buttons the flags name, in the order of the flags.
    void SetStandardButtons(uint32_t flags);
    uint32_t GetStandardButtons() const { return m_standardButtons; }
    // A flat button with the picture; its tooltip is the string (0: none)
    // and, with a key (a virtual key, modifiers as ModifierKey flags), the
    // key's name in brackets; the key presses the button while the list has
    // the focus. The standard buttons' pictures are found by their image ids.
    bool AddButton(uint32_t imageId, uint32_t tooltipId, int key, int modifiers, int buttonId);
    bool AddButton(const QIcon& image, uint32_t tooltipId, int key, int modifiers, int buttonId);
    int GetButtonCount() const { return int(m_buttons.size()); }
    QToolButton* GetButton(int index) const;
    int GetButtonId(int index) const;
    // What the button with that index does.
    virtual void OnClickButton(int index);

    // The item's text; empty for an index that names no item.
    QString GetItemText(int index) const;

    // The caption; with none set the window title shows.
    void SetWindowText(const QString& text);
    QString GetCaption() const;

    void AdjustLayout();
    QRect GetCaptionRect() const { return m_captionRect; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Button
    {
        QToolButton* widget;
        int id;
        int key;
        int modifiers;
    };

    CVSListCtrl* m_list;
    QList<Button> m_buttons;
    QSize m_buttonSize;
    QRect m_captionRect;
    uint32_t m_standardButtons = 0;
    std::optional<QString> m_caption;
};

// The pictures of the standard buttons (image ids 16929 to 16932, 17053 to
// 17059), drawn here; an empty icon for other ids.
QIcon ListBoxButtonImage(uint32_t imageId);
