#pragma once

// The suite's path field: a line edit with a small button inside its right
// edge. By its mode the button opens a file-open or file-save dialog, the
// folder browser, clears the text, or shows a password while held down.
// Local files dropped on it are taken over (symbolic links resolved), and
// the owner is told before and after every browse through the notify signal,
// which carries the window system's notification codes and record.

#include <QLineEdit>
#include <QList>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <memory>

class CBrowseEdit;
class CFECFileDialog;

// The browse style word. Bits not listed here (Gridwright's browse options
// use more) are kept as given.
inline constexpr uint32_t BES_FILE_OPEN = 0x1;
inline constexpr uint32_t BES_MULTIPLE_FILES = 0x2;
inline constexpr uint32_t BES_TRAILING_SLASH = 0x8;      // a chosen folder ends with a separator
inline constexpr uint32_t BES_BUTTON_LEFT = 0x10;       // the button at the left end
inline constexpr uint32_t BES_BUTTON_TIP = 0x20;        // the button explains itself in a tooltip
inline constexpr uint32_t BES_CLIENT_TIP = 0x40;        // the text area shows the whole text, or the cue, as a tooltip
inline constexpr uint32_t BES_WILDCARDS = 0x80;         // a typed name with * or ? becomes the file dialog's filter
inline constexpr uint32_t BES_NO_RESOLVE_LINKS = 0x100;  // dropped links stay links
inline constexpr uint32_t BES_FLAT = 0x400;             // the button without its raised frame
inline constexpr uint32_t BES_GRAY = 0x800;             // the button's picture in greys
inline constexpr uint32_t BES_FILE_SAVE = 0x1000;        // also: store the path relative to the initial folder
inline constexpr uint32_t BES_CLEAR = 0x100000;

// Notification codes.
inline constexpr uint32_t BEN_BROWSE = 1;   // about to browse: text = the current text
inline constexpr uint32_t BEN_BROWSED = 2;  // browse finished: text = the new path (null: folder browser cancelled)
inline constexpr uint32_t BEN_DROPPED = 3;  // files dropped: text = the combined names

struct CBrowseEditNotify
{
    QWidget* hwndFrom = nullptr;  // the sender's window
    uint32_t idFrom = 0;          // the sender's control identifier
    uint32_t code = 0;            // BEN_*
    CBrowseEdit* sender = nullptr;
    QString text;
};

class CBrowseEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum Mode {
        ModeNone = 0,      // no button
        ModeOpen = 1,      // file-open dialog
        ModeSave = 2,      // file-save dialog
        ModeFolder = 3,    // folder browser
        ModeClear = 4,     // clears the text
        ModePassword = 5,  // shows the password while the button is held
    };

    explicit CBrowseEdit(QWidget* parent = nullptr);
    ~CBrowseEdit() override;

    // Sets the style, takes the rectangle, the parent's font and the control
    // identifier (object name "id<n>"); false when the style cannot be applied.
    bool Create(uint32_t styleFlags, const QRect& rect, QWidget* parent, uint32_t id);
    // Chooses the mode from the flags: 0x1 open, else 0x1000 save, else
    // 0x100000 clear, else folder. The file modes get their file dialog.
    bool SetBrowseStyle(uint32_t flags);
    uint32_t GetBrowseStyle() const { return m_style; }
    // Open (mode 1) or save (mode 2) dialog with the filter of the string id
    // (0: none) and the default extension.
    void SetBrowseFile(uint32_t filterId, const QString& defaultExt, bool open);
    // Folder mode with the browser's title string id and its new-folder button.
    void SetBrowseFolder(uint32_t titleId, bool newFolderButton);
    // The grey hint the empty edit shows, from the string resource; the
    // client tooltip shows it too.
    void SetCueBanner(uint32_t stringId);
    // What the tooltip over a point of the edit says: the button's purpose
    // (0x20), the whole text or the cue (0x40); empty for none.
    QString ToolTipAt(const QPoint& pos) const;
    // Modes without a style flag: no button, or the password button.
    void SetBrowseMode(Mode mode);
    Mode GetBrowseMode() const { return m_mode; }
    // The file dialog's start folder; with relative, a chosen file inside it
    // is stored relative to it.
    void SetInitialDir(const QString& folder, bool relative);
    const QString& GetInitialDir() const { return m_initialDir; }
    // The file dialog settings of the file modes; null in other modes before
    // a file mode was chosen.
    CFECFileDialog* GetFileDialog() const { return m_fileDialog.get(); }

    // The button's action (also Alt+Down and Alt+Right).
    void OnBrowse();
    // Takes dropped files over as the window system's file drop would.
    void DropFiles(const QStringList& paths);
    // The button's rectangle in widget coordinates; empty in mode 0.
    QRect GetButtonRect() const { return m_buttonRect; }
    int GetButtonWidth() const { return m_buttonWidth; }
    // Whether the button shows pictures from the resources (else "...").
    bool HasButtonImages() const { return !m_images.isEmpty(); }

signals:
    // The owner's WM_NOTIFY: it may set reply to nonzero (and change the
    // record's text) to handle a BEN_BROWSE itself or keep a BEN_DROPPED
    // text out of the edit. Connect directly: the record is answered in place.
    void notify(CBrowseEditNotify& record, int& reply);
    // Posted after a file was chosen in the file dialog (WM_USER).
    void browsed(uint32_t controlId, CBrowseEdit* edit);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // Paints the button face, then the mode's picture or "...".
    virtual void DrawButton(QPainter& painter, const QRect& rect, bool pressed, bool hot);
    // Sets the button's width and the text margin that makes room for it.
    void UpdateButtonLayout();
    // Posts `browsed` to the owner.
    void NotifyBrowsed();
    bool BrowseFolder();

private:
    int SendNotify(uint32_t code, QString& text);
    void LoadButtonImage();
    void BrowseFile();
    void CancelTracking();
    void SetTextModified(const QString& text);
    bool OverButton(const QPoint& pos) const { return m_buttonRect.contains(pos); }

    uint32_t m_style = 0;
    Mode m_mode = ModeOpen;
    std::unique_ptr<CFECFileDialog> m_fileDialog;
    uint32_t m_folderTitleId = 0;
    bool m_newFolderButton = true;
    uint32_t m_filterId = 0;
    QString m_defaultExt;
    QString m_initialDir;
    int m_buttonWidth = 20;
    QRect m_buttonRect;
    bool m_pressed = false;   // the pressed look
    bool m_hot = false;
    bool m_tracking = false;  // the left button went down on the button
    QList<QPixmap> m_images;
};
