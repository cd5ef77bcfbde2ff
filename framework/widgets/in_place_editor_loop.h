#pragma once

// The modal loop that every in-place editor runs while the user edits: a
// local event loop with the mouse grabbed by the editor, so other windows
// keep painting. The loop ends when the editor asks (a key that ends the
// edit), on a mouse press outside the editor's area (that press is taken by
// the editor and goes nowhere else), when the editor or its window is hidden
// or destroyed, and when the application quits.
//
// An editor can be destroyed while its loop runs (its parent deleted by a
// handler the loop dispatches), so editors that may outlive that are made
// with new and watched with a QPointer; Run only touches the editor through
// a guard.

#include <QCursor>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>

class QEventLoop;
class QWidget;

class CInPlaceEditorLoop : public QObject
{
    Q_OBJECT
public:
    // A test on a point in screen coordinates.
    using AreaTest = std::function<bool(QPoint global)>;

    explicit CInPlaceEditorLoop(QWidget* editor);
    ~CInPlaceEditorLoop() override;

    // Where a press belongs to the editor; its own rectangle when not set.
    void SetInsideArea(AreaTest inside) { m_inside = std::move(inside); }
    // Where the grab is let go, so that a control there (a browse button,
    // an open drop-down list) gets the mouse itself; nowhere when not set.
    void SetReleaseArea(AreaTest release) { m_release = std::move(release); }
    // Told when a press outside ends the edit.
    void SetOutsidePressHandler(std::function<void()> handler) { m_onOutsidePress = std::move(handler); }

    // Runs until Stop or one of the ends above. True when it ended by Stop
    // or an outside press, false when the editor went away or the
    // application quits.
    bool Run();
    void Stop();
    bool IsRunning() const { return m_running; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inside(QPoint global) const;
    void updateGrab(QPoint global);

    QPointer<QWidget> m_editor;
    AreaTest m_inside;
    AreaTest m_release;
    std::function<void()> m_onOutsidePress;
    QEventLoop* m_loop = nullptr;
    bool m_running = false;
    bool m_stoppedByEditor = false;
    bool m_grabbing = false;
};

// What every in-place editor keeps about its edit: the text it started
// with, the key that ended it and whether its loop runs.
class CInPlaceEditorBase
{
public:
    virtual ~CInPlaceEditorBase() = default;

    // Ends a running edit as the key would (0: no key).
    void EndEdit(uint32_t endKey);
    uint32_t GetEndKey() const { return m_endKey; }
    const QString& GetInitialText() const { return m_initialText; }
    bool IsRunning() const { return m_loop && m_loop->IsRunning(); }
    // Whether a key (not the mouse) started the edit.
    bool IsKeyboardStarted() const { return m_keyboardStarted; }
    // The rectangle the editor covers, wider once typing has widened it.
    QRect GetCellRect() const { return m_cellRect; }

protected:
    CInPlaceEditorBase(QString initialText, bool keyboardStarted, const QRect& cellRect)
        : m_initialText(std::move(initialText))
        , m_keyboardStarted(keyboardStarted)
        , m_cellRect(cellRect)
    {
    }

    // Runs the editor's loop, set up by configure first. False when the
    // editor was destroyed meanwhile: then this object is gone too, and the
    // caller touches nothing of it.
    bool RunEditorLoop(QWidget* editor, const std::function<void(CInPlaceEditorLoop&)>& configure = {});

    QString m_initialText;
    uint32_t m_endKey = 0;
    bool m_keyboardStarted;
    QRect m_cellRect;

private:
    friend class CInPlaceEditKeys; // widens the cell rectangle with the box

    CInPlaceEditorLoop* m_loop = nullptr;
};
