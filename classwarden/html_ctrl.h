#pragma once

// A browser view used as a control inside a dialog: it shows HTML text
// given to it, turns "app:<command>" links into commands of the window
// that holds it, and can pass the right mouse button's menu on to that
// window instead of showing the browser's.

#include "platform/webview/html_view.h"

#include <QList>

class CHtmlCtrl : public CHtmlView
{
    Q_OBJECT
public:
    struct AppCommand
    {
        QString text;
        CommandId id;
    };

    explicit CHtmlCtrl(QWidget* parent = nullptr);
    ~CHtmlCtrl() override;

    // Shows the text as the page; true when the page took it.
    bool SetHtml(const QString& html);

    // The "app:" links this control knows, compared without regard to case.
    void SetAppCommands(const QList<AppCommand>& commands) { m_commands = commands; }
    // On: the browser's context menu is not shown; the holding window gets
    // a context-menu event at the same place instead.
    void SetHideContextMenu(bool hide) { m_hideContextMenu = hide; }

    void OnBeforeNavigate2(const QString& url, bool mainFrame, bool programInitiated, bool& cancel) override;
    bool OnShowContextMenu(ContextKind kind, const QPoint& globalPos) override;

    // The command of an "app:" link; 0 for an unknown one or another link.
    CommandId AppCommandOf(const QString& url) const;

private:
    QList<AppCommand> m_commands;
    bool m_hideContextMenu = false;
};
