#pragma once

// Guidescope's main frame: the toolbar, the contents pane on the left and
// the help view. It turns a command line (its own at the start, or one a
// second Guidescope handed over) into a package, filled trees and a shown
// topic, and lets the user switch the book's language.

#include "framework/app/sdi_frame_wnd.h"
#include "guidescope/core/my_command_line.h"
#include "framework/xml/xml_dom.h"

class CContentBar;
class CHelpView;
class CToolBar;

inline constexpr CommandId ID_HELP_NEXT_TOPIC = 8056;
inline constexpr CommandId ID_HELP_PREV_TOPIC = 8057;
inline constexpr CommandId ID_SHOW_TOPIC_IN_CONTENTS = 301;
inline constexpr CommandId ID_CHOOSE_BOOK_LANGUAGE = 57705;

class CMainFrame : public CSdiFrameWnd
{
    Q_OBJECT
public:
    CMainFrame();

    // The help view, once the document template made it.
    CHelpView* GetHelpView() const;
    CContentBar* GetContentBar() const { return m_contentBar; }
    CToolBar* GetToolBar() const { return m_toolBar; }

    // Splits the line (program first) and acts on it: an exit request closes
    // the frame; otherwise the package is opened again in the language asked
    // for, the trees are refilled and the topic, the context or the first
    // contents entry is shown. False when the line does not parse or the
    // package does not open (the trees then stay empty and the page stays).
    bool ProcessCommandLine(const QString& commandLine);
    // Shows the topic: with a suffix its page with "?" and the suffix, else
    // its contents row (or its page when no row has it).
    void ShowTopic(const XmlNode& topic, const QString& suffix);

    void OnChooseLanguage();
    void OnShowTopicInContents();

protected:
    void OnMenuBarLoaded() override;

private:
    void FillTrees();

    CToolBar* m_toolBar = nullptr;
    CContentBar* m_contentBar = nullptr;
    CMyCommandLine m_commandLine;
};
