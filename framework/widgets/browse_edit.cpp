/*
 * Turns a line edit into a path field with a button drawn inside its frame. UpdateButtonLayout
 * reserves a text margin on the button's side and computes m_buttonRect, which every mouse,
 * tooltip and paint handler tests, so it reruns after each change of mode, style, size or font.
 * Presses on the button are tracked here rather than passed to the line edit; a left release over
 * it, or Alt+Down/Alt+Right, calls OnBrowse. OnBrowse first offers BEN_BROWSE to the owner through
 * notify, then by mode opens a copy of the kept file dialog, the folder browser, or clears the
 * text. Chosen or dropped paths are joined by combinePaths and stored through SetTextModified, so
 * the modified flag is always set.
 */
#include "framework/widgets/browse_edit.h"

#include "framework/core/file_path.h"
#include "framework/core/file_utilities.h"
#include "framework/widgets/browse_for_folder.h"
#include "framework/widgets/fec_file_dialog.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box.h"
#include "platform/resources/resource_lookup.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace {

constexpr uint32_t IDB_BROWSE_BUTTONS = 17049;      // 96 x 16 strip, full colour
constexpr uint32_t IDB_BROWSE_BUTTONS_16 = 17032;   // the same in 16 colours
constexpr uint32_t IDS_BROWSE_FILTER = 1061;        // the file dialog settings' filter
constexpr uint32_t AFX_IDS_ALLFILTER = 61442;       // "All Files (*.*)"
constexpr int kImageSize = 16;
constexpr int kMinButtonWidth = 20;
constexpr uint16_t kBitmapType = 2;

// Local files of a drop; empty when the drop carries none.
QStringList droppedFiles(const QMimeData* mime)
{
    QStringList files;
    if (!mime || !mime->hasUrls())
        return files;
    const QList<QUrl> urls = mime->urls();
    for (const QUrl& url : urls) {
        // Only local files count, so a drop of web links alone yields an empty list and is left to
        // the line edit.
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

// The first path whole, each further one without the first one's folder
// part when it starts with the same text, joined by "; ".
QString combinePaths(const QStringList& paths)
{
    if (paths.isEmpty())
        return {};
    const QString& first = paths.first();
    // The length runs through the last '/': for "/a/b/x.txt" it is 5, so ["/a/b/x.txt",
    // "/a/b/y.txt", "/c/z.txt"] gives "/a/b/x.txt; y.txt; /c/z.txt". Without any '/', lastIndexOf
    // gives -1, the length is 0 and no name is shortened.
    const qsizetype folderLength = first.lastIndexOf(u'/') + 1;
    const QStringView folder = QStringView(first).left(folderLength);
    QString combined = first;
    for (qsizetype i = 1; i < paths.size(); ++i) {
        combined += u"; ";
        const QString& name = paths.at(i);
        combined += folderLength > 0 && name.startsWith(folder) ? QStringView(name).mid(folderLength) : QStringView(name);
    }
    return combined;
}

QList<QPixmap> loadStrip(uint32_t id)
{
    const auto data = Resources::ResourceLookup::current().custom(QString::number(id), kBitmapType);
    // A missing resource gives no pictures, and the button then shows "...".
    if (!data)
        return {};
    QImage strip = QImage::fromData(*data);
    // A strip shorter than 16 pixels is refused; a width that is not a multiple of 16 loses its
    // last partial column in the slicing loop below.
    if (strip.isNull() || strip.height() < kImageSize)
        return {};
    // The 32-bit format makes each scan line an array of QRgb, one per pixel, with an alpha
    // channel that can be cleared.
    strip = strip.convertToFormat(QImage::Format_ARGB32);
    // Magenta is the transparent colour of the strip.
    for (int y = 0; y < strip.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x) {
            // Alpha is masked off in the compare, so a magenta pixel of any alpha becomes 0, fully
            // transparent.
            if ((line[x] & 0xFFFFFF) == 0xFF00FF)
                line[x] = 0;
        }
    }
    QList<QPixmap> images;
    // Slices run from the left in 16-pixel steps; a 96-pixel strip yields six pictures, and
    // DrawButton picks picture mode − 1.
    for (int x = 0; x + kImageSize <= strip.width(); x += kImageSize)
        images.append(QPixmap::fromImage(strip.copy(x, 0, kImageSize, kImageSize)));
    return images;
}

} // namespace

CBrowseEdit::CBrowseEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setAcceptDrops(true);
    setMouseTracking(true);
    // A path field has no length limit of its own: a drop of many files fits.
    setMaxLength(std::numeric_limits<int>::max());
    // Images load first because the button width depends on them: 24 pixels with pictures, 20 with
    // "...".
    LoadButtonImage();
    UpdateButtonLayout();
}

CBrowseEdit::~CBrowseEdit() = default;

bool CBrowseEdit::Create(uint32_t styleFlags, const QRect& rect, QWidget* parent, uint32_t id)
{
    if (parent != parentWidget())
        setParent(parent);
    setObjectName(CDialog::ObjectNameOf(id));
    setGeometry(rect);
    if (!SetBrowseStyle(styleFlags))
        return false;
    if (parent)
        setFont(parent->font());
    return true;
}

bool CBrowseEdit::SetBrowseStyle(uint32_t flags)
{
    m_style = flags;
    // No style flag selects password mode, so leaving it must unmask the text here.
    if (m_mode == ModePassword)
        setEchoMode(QLineEdit::Normal);
    // Open outranks save, save outranks clear: flags 0x1001 give open mode, and the save bit then
    // only marks paths relative, as SetInitialDir uses it.
    if (flags & BES_FILE_OPEN)
        m_mode = ModeOpen;
    else if (flags & BES_FILE_SAVE)
        m_mode = ModeSave;
    else if (flags & BES_CLEAR)
        m_mode = ModeClear;
    else
        m_mode = ModeFolder;

    if (m_mode == ModeOpen || m_mode == ModeSave) {
        const bool open = m_mode == ModeOpen;
        // The dialog is created once and kept, even when a later style switches to folder or clear
        // mode.
        if (!m_fileDialog) {
            m_fileDialog = std::make_unique<CFECFileDialog>(open, QString(), QString(), OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                                                            LoadResourceString(IDS_BROWSE_FILTER, u"All Files|*.*|"_qs));
        }
        m_fileDialog->SetOpenDialog(open);
        // The four mode-dependent flags are cleared before one of must-exist or overwrite-prompt
        // is set, so switching between open and save never leaves both.
        uint32_t dialogFlags = m_fileDialog->GetFlags()
                               & ~(OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_ALLOWMULTISELECT | OFN_NODEREFERENCELINKS);
        dialogFlags |= open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT;
        if (flags & BES_MULTIPLE_FILES)
            dialogFlags |= OFN_ALLOWMULTISELECT;
        if (flags & BES_NO_RESOLVE_LINKS)
            dialogFlags |= OFN_NODEREFERENCELINKS;
        m_fileDialog->SetFlags(dialogFlags);
        m_fileDialog->SetParent(this);
    }
    UpdateButtonLayout();
    return true;
}

void CBrowseEdit::SetBrowseFile(uint32_t filterId, const QString& defaultExt, bool open)
{
    m_filterId = filterId;
    m_defaultExt = defaultExt;
    // In open mode an existing save bit survives and keeps its relative-path meaning; open still
    // wins in SetBrowseStyle.
    uint32_t flags = m_style & ~(BES_FILE_OPEN | BES_CLEAR);
    flags |= open ? BES_FILE_OPEN : BES_FILE_SAVE;
    SetBrowseStyle(flags);
}

void CBrowseEdit::SetBrowseFolder(uint32_t titleId, bool newFolderButton)
{
    m_folderTitleId = titleId;
    m_newFolderButton = newFolderButton;
    // With all three mode bits cleared, SetBrowseStyle falls through to folder mode.
    SetBrowseStyle(m_style & ~(BES_FILE_OPEN | BES_FILE_SAVE | BES_CLEAR));
}

void CBrowseEdit::SetBrowseMode(Mode mode)
{
    // This runs while the old mode is still set, so a held password button is let go and its text
    // masked again first.
    CancelTracking();
    m_mode = mode;
    if (mode == ModePassword)
        setEchoMode(QLineEdit::Password);
    UpdateButtonLayout();
}

void CBrowseEdit::SetInitialDir(const QString& folder, bool relative)
{
    m_initialDir = folder;
    // In save mode the flag is the mode itself, so it stays.
    if (m_mode == ModeOpen) {
        if (relative)
            m_style |= BES_FILE_SAVE;
        else
            m_style &= ~BES_FILE_SAVE;
    }
}

void CBrowseEdit::LoadButtonImage()
{
    // A display that cannot show full colour gets the 16-colour strip.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, full colour is assumed.
    const bool fullColour = !screen || screen->depth() >= 16;
    m_images = loadStrip(fullColour ? IDB_BROWSE_BUTTONS : IDB_BROWSE_BUTTONS_16);
    // If the full-colour strip is missing, the 16-colour one is tried before falling back to
    // "...".
    if (m_images.isEmpty() && fullColour)
        m_images = loadStrip(IDB_BROWSE_BUTTONS_16);
}

void CBrowseEdit::UpdateButtonLayout()
{
    const int imageWidth = m_images.isEmpty() ? 0 : kImageSize;
    m_buttonWidth = std::max(imageWidth + 8, kMinButtonWidth);
    // Mode 0 reserves no margin and leaves an empty button rectangle, which turns off painting and
    // every hit test.
    const int margin = m_mode == ModeNone ? 0 : m_buttonWidth;
    const bool left = m_style & BES_BUTTON_LEFT;
    const QMargins margins(left ? margin : 0, 0, left ? 0 : margin, 0);
    if (textMargins() != margins)
        setTextMargins(margins);
    if (m_mode == ModeNone) {
        m_buttonRect = QRect();
    } else {
        QStyleOptionFrame option;
        initStyleOption(&option);
        const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
        // On the right, the button ends at the contents' last column: with contents.right() at 99
        // and width 24, it covers x 76 to 99, full contents height.
        m_buttonRect = left ? QRect(contents.left() - m_buttonWidth, contents.top(), m_buttonWidth, contents.height())
                            : QRect(contents.right() + 1 - m_buttonWidth, contents.top(), m_buttonWidth, contents.height());
    }
    update();
}

void CBrowseEdit::SetCueBanner(uint32_t stringId)
{
    setPlaceholderText(LoadResourceString(stringId));
}

QString CBrowseEdit::ToolTipAt(const QPoint& pos) const
{
    // The button area never falls back to the text tip; without 0x20 it shows none.
    if (OverButton(pos))
        return (m_style & BES_BUTTON_TIP) ? tr("Browse") : QString();
    if (!(m_style & BES_CLIENT_TIP))
        return {};
    return text().isEmpty() ? placeholderText() : text();
}

bool CBrowseEdit::event(QEvent* event)
{
    // Returning true even for an empty tip hides any tooltip the line edit would show itself.
    if (event->type() == QEvent::ToolTip && (m_style & (BES_BUTTON_TIP | BES_CLIENT_TIP))) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = ToolTipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QLineEdit::event(event);
}

void CBrowseEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    UpdateButtonLayout();
}

void CBrowseEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        UpdateButtonLayout();
}

void CBrowseEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    // The button is painted after the line edit so it covers the reserved margin.
    if (m_mode == ModeNone || m_buttonRect.isEmpty())
        return;
    QPainter painter(this);
    DrawButton(painter, m_buttonRect, m_pressed, m_hot);
}

void CBrowseEdit::DrawButton(QPainter& painter, const QRect& rect, bool pressed, bool hot)
{
    // The base colour first hides anything the line edit drew under the button.
    painter.fillRect(rect, palette().color(QPalette::Base));
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = rect;
    // The widget's own hover and focus states are dropped so the bevel follows only the button's
    // m_hot and m_pressed.
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    option.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    if (hot)
        option.state |= QStyle::State_MouseOver;
    // A flat button shows its frame only while pressed or under the pointer.
    if (!(m_style & BES_FLAT) || pressed || hot)
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    const QPoint shift = pressed ? QPoint(1, 1) : QPoint();
    // Open uses picture 0 and password picture 4; when the strip has fewer pictures than that,
    // "..." is drawn instead.
    const int index = int(m_mode) - 1;
    if (index >= 0 && index < m_images.size()) {
        QPixmap image = m_images.at(index);
        // A disabled look takes precedence over BES_GRAY.
        if (!isEnabled())
            image = style()->generatedIconPixmap(QIcon::Disabled, image, &option);
        else if (m_style & BES_GRAY)
            image = QPixmap::fromImage(image.toImage().convertToFormat(QImage::Format_Grayscale8));
        QRect target(QPoint(), image.deviceIndependentSize().toSize());
        target.moveCenter(rect.center());
        painter.drawPixmap(target.topLeft() + shift, image);
    } else {
        painter.setFont(QApplication::font());
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(rect.translated(shift), Qt::AlignCenter, QStringLiteral("..."));
    }
}

void CBrowseEdit::mousePressEvent(QMouseEvent* event)
{
    if (m_mode == ModeNone || !OverButton(event->position().toPoint())) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    // Any mouse button on the button is accepted, so the line edit neither moves the caret nor
    // starts a selection there.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return; // other buttons on the button do nothing
    setFocus(Qt::MouseFocusReason);
    m_pressed = m_tracking = true;
    // The password stays readable while the button is held; CancelTracking masks it again on
    // release, focus loss or a mode change.
    if (m_mode == ModePassword)
        setEchoMode(QLineEdit::Normal);
    update();
}

void CBrowseEdit::mouseMoveEvent(QMouseEvent* event)
{
    const bool over = m_mode != ModeNone && OverButton(event->position().toPoint());
    // While tracking, move events never reach the line edit, so dragging off the button selects no
    // text.
    if (m_tracking) {
        // The pressed look follows the pointer while the button is held.
        if (m_pressed != over) {
            m_pressed = over;
            update();
        }
        event->accept();
        return;
    }
    if (m_hot != over) {
        m_hot = over;
        setCursor(over ? Qt::ArrowCursor : Qt::IBeamCursor);
        update();
    }
    QLineEdit::mouseMoveEvent(event);
}

void CBrowseEdit::mouseReleaseEvent(QMouseEvent* event)
{
    const bool over = m_mode != ModeNone && OverButton(event->position().toPoint());
    // A release that did not end a left press on the button is swallowed when over the button or
    // during tracking, otherwise it is normal editing.
    if (!m_tracking || event->button() != Qt::LeftButton) {
        if (over || m_tracking)
            event->accept();
        else
            QLineEdit::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // Tracking ends before OnBrowse, so the button looks released and a password is masked before
    // any modal dialog opens; only a release still over the button browses.
    CancelTracking();
    if (m_mode != ModePassword && over)
        OnBrowse();
}

void CBrowseEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_mode != ModeNone && OverButton(event->position().toPoint())) {
        // Swallowed so a double click on the button does not select a word of the text.
        event->accept();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

void CBrowseEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_mode != ModeNone && OverButton(event->pos())) {
        event->accept();
        return;
    }
    QLineEdit::contextMenuEvent(event);
}

void CBrowseEdit::leaveEvent(QEvent* event)
{
    if (m_hot) {
        m_hot = false;
        setCursor(Qt::IBeamCursor);
        update();
    }
    QLineEdit::leaveEvent(event);
}

void CBrowseEdit::focusOutEvent(QFocusEvent* event)
{
    // Losing the focus, for instance to a dialog, ends a press in progress.
    CancelTracking();
    QLineEdit::focusOutEvent(event);
}

void CBrowseEdit::CancelTracking()
{
    // The echo is reset even without a press, but a repaint happens only if the look changed.
    const bool wasTracking = m_tracking || m_pressed;
    m_tracking = m_pressed = false;
    if (m_mode == ModePassword)
        setEchoMode(QLineEdit::Password);
    if (wasTracking)
        update();
}

void CBrowseEdit::keyPressEvent(QKeyEvent* event)
{
    const bool browseKey = (event->key() == Qt::Key_Down || event->key() == Qt::Key_Right)
                           && (event->modifiers() & Qt::AltModifier);
    // In password mode these keys are still consumed and still send BEN_BROWSE, though OnBrowse
    // does nothing further there.
    if (browseKey && m_mode != ModeNone) {
        event->accept();
        OnBrowse();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

int CBrowseEdit::SendNotify(uint32_t code, QString& text)
{
    // Without a parent the edit acts alone.
    if (!parentWidget())
        return 0;
    // The record's text goes out and comes back: a slot may rewrite it, and the caller reads it
    // back after emit.
    CBrowseEditNotify record;
    record.hwndFrom = this;
    record.idFrom = CDialog::ControlIdOf(this);
    record.code = code;
    record.sender = this;
    record.text = text;
    int reply = 0;
    emit notify(record, reply);
    text = record.text;
    return reply;
}

void CBrowseEdit::SetTextModified(const QString& text)
{
    setText(text);
    setModified(true);
}

void CBrowseEdit::NotifyBrowsed()
{
    const uint32_t id = CDialog::ControlIdOf(this);
    // Queued with this as context, so the owner receives browsed after the current handler
    // returns, and not at all if the edit is destroyed first.
    QTimer::singleShot(0, this, [this, id] { emit browsed(id, this); });
}

void CBrowseEdit::OnBrowse()
{
    QString current = text();
    // When the owner handles the browse, its reply text becomes the edit's text and is marked
    // modified even if unchanged.
    if (SendNotify(BEN_BROWSE, current) != 0) {
        SetTextModified(current);
        return;
    }
    switch (m_mode) {
    case ModeFolder:
        BrowseFolder();
        break;
    case ModeClear:
        SetTextModified(QString());
        break;
    case ModeOpen:
    case ModeSave:
        BrowseFile();
        break;
    case ModeNone:
    case ModePassword:
        break;
    }
    setFocus(Qt::OtherFocusReason);
}

void CBrowseEdit::BrowseFile()
{
    const bool open = m_mode == ModeOpen;
    // A file mode set without a style, as in the constructor's default, gets its dialog here on
    // first use.
    if (!m_fileDialog)
        SetBrowseStyle(m_style | (open ? BES_FILE_OPEN : BES_FILE_SAVE));
    QString filter = m_filterId ? LoadResourceString(m_filterId) : QString();
    // A typed name with wildcards becomes the first filter.
    const QString typed = QFileInfo(text().trimmed()).fileName();
    if ((m_style & BES_WILDCARDS) && (typed.contains(u'*') || typed.contains(u'?')) && !typed.contains(u'|'))
        filter.prepend(typed + u'|' + typed + u'|');
    // With no resource filter, the earlier example ends as "*.csv|*.csv|All Files (*.*)|*.*||".
    filter += LoadResourceString(AFX_IDS_ALLFILTER, u"All Files (*.*)"_qs) + QStringLiteral("|*.*||");

    // A copy is configured, so per-call settings never stick to the kept dialog.
    CFECFileDialog dialog(*m_fileDialog);
    dialog.SetOpenDialog(open);
    dialog.SetDefExt(m_defaultExt);
    dialog.SetInitialFileName(QString());
    // Only multi-select and no-link-resolving carry over from the style; the other flags are set
    // afresh.
    const uint32_t kept = m_fileDialog->GetFlags() & (OFN_ALLOWMULTISELECT | OFN_NODEREFERENCELINKS);
    dialog.SetFlags(kept | OFN_HIDEREADONLY | (open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT));
    dialog.SetFilter(filter);
    dialog.SetInitialDir(m_initialDir);
    dialog.SetParent(this);
    if (dialog.DoModal() == IDOK) {
        QStringList chosen = dialog.GetPathNames();
        // The save bit covers save mode and relative open mode alike.
        if ((m_style & BES_FILE_SAVE) && !m_initialDir.isEmpty()) {
            // A file outside the initial folder keeps its full path.
            for (QString& path : chosen)
                MakeRelativePath(path, m_initialDir, 0, false);
        }
        const QString path = combinePaths(chosen);
        // A text without a file name counts as empty.
        QString current = text();
        // A text such as "C:/data/" has no file name and counts as empty, so any chosen path
        // replaces it.
        if (QFileInfo(current).fileName().trimmed().isEmpty())
            current.clear();
        // Choosing the path already shown sends no notification and leaves the text and its
        // modified flag as they were.
        if (path != current) {
            SetTextModified(path);
            // The browsed signal is queued, so the owner sees BEN_BROWSED, whose reply is ignored,
            // before it.
            NotifyBrowsed();
            QString notified = path;
            SendNotify(BEN_BROWSED, notified);
        }
    }
    if (QWidget* parent = parentWidget())
        parent->update();
}

bool CBrowseEdit::BrowseFolder()
{
    QString path = text();
    const bool chosen = BrowseForFolder(this, path, m_folderTitleId, CSIDL_DESKTOP, !m_newFolderButton);
    if (chosen) {
        // Only a missing separator is added: "/data" becomes "/data/", and "/data/" stays.
        if ((m_style & BES_TRAILING_SLASH) && !path.endsWith(u'/'))
            path += u'/';
        // Unlike the file browse, BEN_BROWSED goes out before the text changes, so the owner still
        // sees the old text; its reply and any changed text are ignored.
        QString notified = path;
        SendNotify(BEN_BROWSED, notified);
        SetTextModified(path);
    } else {
        // A cancelled browse still sends BEN_BROWSED, with a null text.
        QString none;
        SendNotify(BEN_BROWSED, none);
    }
    setFocus(Qt::OtherFocusReason);
    return chosen;
}

void CBrowseEdit::DropFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    CancelTracking();
    // The kept dialog's flags win over the style word when a dialog exists.
    const bool multiple = m_fileDialog ? (m_fileDialog->GetFlags() & OFN_ALLOWMULTISELECT) != 0
                                       : (m_style & BES_MULTIPLE_FILES) != 0;
    const bool resolve = m_fileDialog ? !(m_fileDialog->GetFlags() & OFN_NODEREFERENCELINKS)
                                      : !(m_style & BES_NO_RESOLVE_LINKS);
    // Without multi-select only the first dropped file is taken.
    QStringList names = multiple ? paths : paths.first(1);
    if (m_mode == ModeOpen && resolve) {
        for (QString& name : names) {
            if (IsShortcut(name))
                ResolveShortcut(name); // a link that cannot be resolved stays as dropped
        }
    }
    const QString combined = combinePaths(names);
    QString notified = combined;
    // A nonzero reply keeps the text out; otherwise the combined names are stored, not any text
    // the owner wrote back.
    if (SendNotify(BEN_DROPPED, notified) == 0)
        SetTextModified(combined);
}

void CBrowseEdit::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedFiles(event->mimeData()).isEmpty()) {
        // Accepting both enter and move is needed for the drop to arrive; drags without local
        // files go to the line edit's own text drag handling.
        event->acceptProposedAction();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

void CBrowseEdit::dragMoveEvent(QDragMoveEvent* event)
{
    if (!droppedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QLineEdit::dragMoveEvent(event);
}

void CBrowseEdit::dropEvent(QDropEvent* event)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty()) {
        QLineEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    // The drop is taken in every mode; the mode only decides whether links are resolved.
    DropFiles(files);
}
