/*
 * Supplies fixtures shared by the class-layer tests. TextDocument keeps one string and reads and
 * writes it as UTF-8 through Serialize. RecordingView appends its clear and update calls to a
 * journal list, if one was given. FakeLookup makes itself the current resource lookup for as long
 * as it lives and answers from hash tables that tests fill, using the Command and Popup helpers to
 * build menus. TestApp wires these into one single-document template, and its accessors reach the
 * template's current document and frame.
 */
#pragma once

// Stand-ins for a program's classes in the class-layer tests: a text document, a view
// that counts what it is told, and a fake resource lookup.

#include "platform/classlib/doc_template.h"
#include "platform/classlib/document.h"
#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/view.h"
#include "platform/classlib/win_app.h"
#include "platform/resources/resource_lookup.h"

#include <QHash>
#include <QIODevice>
#include <QList>

// Holds one text; a file starting with "BAD" cannot be read.
class TextDocument : public CDocument
{
public:
    QString text;
    // Counts DeleteContents calls, so a test can see whether and how often a document's contents
    // were dropped.
    int deleted = 0;

    void DeleteContents() override
    {
        text.clear();
        ++deleted;
    }
    // Storing succeeds unless write reports -1. On a failed load, text is left as "half" and not
    // the old or empty text, so tests can tell what a failed read leaves behind.
    bool Serialize(QIODevice& device, bool storing, QString* error) override
    {
        if (storing)
            return device.write(text.toUtf8()) >= 0;
        const QByteArray data = device.readAll();
        if (data.startsWith("BAD")) {
            *error = QStringLiteral("not a text document");
            text = QStringLiteral("half");
            return false;
        }
        text = QString::fromUtf8(data);
        return true;
    }
};

class RecordingView : public CView
{
public:
    using CView::CView;
    // Not owned; while it is null the view records nothing, though OnUpdate still keeps the hint
    // object.
    QList<QString>* journal = nullptr;
    QString name;
    void OnClearView() override
    {
        if (journal)
            journal->append(name);
    }
    // "<name>:<hint>" and the hint object of every update.
    void OnUpdate(CView*, long hint, CObject* hintObject) override
    {
        if (journal)
            journal->append(name + u':' + QString::number(hint));
        lastHintObject = hintObject;
    }
    CObject* lastHintObject = nullptr;
};

// Resources served from in-memory tables.
class FakeLookup : public Resources::ResourceLookup
{
public:
    // Destroying a lookup sets the current one to none, even if another lookup was current before
    // it was made.
    FakeLookup() { setCurrent(this); }
    ~FakeLookup() override { setCurrent(nullptr); }

    QHash<uint32_t, QString> strings;
    QHash<uint32_t, Resources::Menu> menus;
    QHash<uint32_t, Resources::Dialog> dialogs;
    QHash<uint32_t, Resources::Toolbar> toolbars;

    std::optional<QString> string(uint32_t id) const override
    {
        // An unknown id gives nullopt rather than an empty string, so callers can tell a missing
        // resource from an empty one.
        return strings.contains(id) ? std::optional(strings.value(id)) : std::nullopt;
    }
    std::optional<Resources::Menu> menu(uint32_t id) const override
    {
        return menus.contains(id) ? std::optional(menus.value(id)) : std::nullopt;
    }
    std::optional<Resources::Dialog> dialog(uint32_t id) const override
    {
        return dialogs.contains(id) ? std::optional(dialogs.value(id)) : std::nullopt;
    }
    std::optional<Resources::Toolbar> toolbar(uint32_t id) const override
    {
        return toolbars.contains(id) ? std::optional(toolbars.value(id)) : std::nullopt;
    }
    // This lookup never supplies accelerator tables or custom resources.
    std::optional<Resources::AcceleratorTable> accelerators(uint32_t) const override { return std::nullopt; }
    std::optional<QByteArray> custom(const QString&, const QString&) const override { return std::nullopt; }
};

// Sets only the id and text; the kind stays at the MenuItem default.
inline Resources::MenuItem Command(uint32_t id, const QString& text)
{
    Resources::MenuItem item;
    item.id = id;
    item.text = text;
    return item;
}

// A popup carries no id; its children become its submenu.
inline Resources::MenuItem Popup(const QString& text, QList<Resources::MenuItem> children)
{
    Resources::MenuItem item;
    item.kind = Resources::MenuItem::Kind::Popup;
    item.text = text;
    item.children = std::move(children);
    return item;
}

// An application with one template of TextDocument, CFrameWnd and RecordingView.
class TestApp : public CWinApp
{
public:
    TestApp() : CWinApp(QStringLiteral("ClassTest"))
    {
        SetRegistryKey(QStringLiteral("Orbelin"));
        LoadStdProfileSettings(4);
        // The document comes back as a unique_ptr, while the frame and view come back as raw
        // pointers, the view built with the frame as its parent.
        auto docTemplate = std::make_unique<CSingleDocTemplate>(
            [] { return std::make_unique<TextDocument>(); },
            [] { return new CFrameWnd; },
            [](CFrameWnd* frame) { return new RecordingView(frame); });
        // Gives the template its file filter and its default extension.
        docTemplate->SetFileType(QStringLiteral("Texts (*.txt)"), QStringLiteral("txt"));
        AddDocTemplate(std::move(docTemplate));
    }

    // The static_cast holds because this template's only document factory makes a TextDocument.
    TextDocument* Document() const { return static_cast<TextDocument*>(GetDocTemplate()->GetDocument()); }
    CFrameWnd* Frame() const { return GetDocTemplate()->GetFrame(); }
};
