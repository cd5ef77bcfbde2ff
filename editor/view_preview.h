#pragma once

// The Preview tab: the page as a reader sees it, from its file or from the
// text the page views hand it, with its scripts running. Page scripts reach
// the Editor through window.external: question pages render their questions,
// evaluate answers (with the page's own database or one of the course),
// prepare themselves for printing and learn the interface language.

#include "platform/webview/html_view.h"

#include <functional>

class CFormatterQA;
class HtmlDocument;

class CViewPreview : public CHtmlView
{
    Q_OBJECT
public:
    explicit CViewPreview(QWidget* parent = nullptr);

    // An empty address shows "about:blank".
    void NavigateTo(const QString& url);
    // Shows the text as the page at the page file's address.
    void LoadPageText(const QString& text, const QString& pagePath);

    // The course of the pages shown: its folder (a database a page names must
    // lie inside it) and its question database file.
    struct Course
    {
        std::function<QString()> folder;
        std::function<QString()> databasePath;
    };
    void SetCourse(Course course) { m_course = std::move(course); }
    // The formatter that renders questions; the application's when none is set.
    void SetFormatter(CFormatterQA* formatter) { m_formatter = formatter; }

    // Renders the question of the ident into the page's element of that id,
    // from the database the page holds. False when the page holds none.
    bool CreateQA(const HtmlDocument& page, const QString& ident);

    void OnBeforeNavigate2(const QString& url, bool mainFrame, bool programInitiated, bool& cancel) override;

private:
    Course m_course;
    CFormatterQA* m_formatter = nullptr;
};
