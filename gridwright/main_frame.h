#pragma once

// Gridwright's main frame: menu bar, toolbar and status bar over the tab
// view, whose tabs each bring their own menu, toolbar and accelerators. It
// keeps the settings of the last Create HTML run and writes and reads the
// layout file with the tab view's table and chart.

#include "framework/app/sdi_frame_wnd.h"
#include "gridwright/model/html_settings.h"

class CMyTabView;
class CToolBar;
class QIODevice;

class CMainFrame : public CSdiFrameWnd
{
    Q_OBJECT
public:
    CMainFrame();

    // The client area's view joins the frame.
    void SetTabView(CMyTabView* view);
    CMyTabView* GetTabView() const { return m_tabView; }
    CToolBar* GetToolBar() const { return m_toolBar; }

    CHtmlSettings& GetHtmlSettings() { return m_html; }

    // The whole layout file; false with the archive's message in *error.
    // A file that cannot be read whole leaves table, chart and settings.
    bool SerializeLayout(QIODevice& device, bool storing, QString* error);

    // Menu, toolbar and accelerators of the tab with the id.
    void OnTabActivated(int tabId);

    // Create HTML: the dialog, then the page from the template of the layout
    // chosen. The settings are kept and the layout marked modified only when
    // the page was written; a failure shows the file error.
    void OnCreateHtml();
    // The chart toolbar's readout-axis button lists the chart's visible Y axes.
    void AttachReadoutAxisMenu();
    // Where "Template<layout>.html" files replace the built-in templates:
    // the program's folder unless set.
    void SetTemplateFolder(const QString& folder) { m_templateFolder = folder; }

private:
    CMyTabView* m_tabView = nullptr;
    CToolBar* m_toolBar = nullptr;
    CHtmlSettings m_html;
    QString m_templateFolder;
};
