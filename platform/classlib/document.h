#pragma once

// A document: data with a path, a title and a modified flag, shown by views.
// Loading and saving go through Serialize on a device; saving writes through
// the save helper, so a failed save leaves the old file as it was and the
// message says why.

#include "platform/classlib/cmd_target.h"

#include <QList>
#include <QString>

class QIODevice;
class CObject;
class CView;
class CSingleDocTemplate;

class CDocument : public CCmdTarget
{
public:
    CDocument();
    ~CDocument() override;

    CSingleDocTemplate* GetDocTemplate() const { return m_template; }

    const QString& GetPathName() const { return m_pathName; }
    // Sets the path and the title (the file name); adds the path to the
    // application's recent-file list when asked.
    virtual void SetPathName(const QString& path, bool addToRecentFiles = true);
    const QString& GetTitle() const { return m_title; }
    virtual void SetTitle(const QString& title);

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // Views in the order they were added.
    const QList<CView*>& GetViews() const { return m_views; }
    void AddView(CView* view);
    void RemoveView(CView* view);
    // Calls OnUpdate of every view but the sender, with the hint and the
    // hint object (owned by the caller).
    void UpdateAllViews(CView* sender, long hint = 0, CObject* hintObject = nullptr);
    // Calls OnClearView of every view, in view-list order.
    void ClearAllViews();

    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const QString& path);
    // Whether a failed OnOpenDocument leaves the document as it was. By
    // default it may be half loaded, and the template then empties it.
    virtual bool KeepsContentsWhenOpenFails() const { return false; }
    virtual bool OnSaveDocument(const QString& path);
    virtual void DeleteContents() {}
    // Reads (storing false) or writes the document's data; false with a
    // message in *error when the data cannot be read or written. The default
    // reads and writes nothing.
    virtual bool Serialize(QIODevice& device, bool storing, QString* error);

    // Asks whether a changed document is to be saved: Yes saves (false when
    // saving fails or is cancelled), No discards, Cancel returns false.
    virtual bool SaveModified();
    // Saves under the path, or asks for one first when the path is empty or
    // `replace` is false (Save As).
    virtual bool DoSave(const QString& path, bool replace = true);
    bool DoFileSave();

    // Routes to the document's own handlers; File Save and Save As are here.
    bool OnCmdMsg(CommandId id, Route route, CCmdUI* ui) override;

    // The message of the last failed open or save (for tests and logging).
    const QString& lastError() const { return m_lastError; }

private:
    friend class CSingleDocTemplate;
    void ReportError(uint32_t stringId, const QString& fallback, const QString& detail);

    CSingleDocTemplate* m_template = nullptr;
    QString m_pathName;
    QString m_title;
    QString m_lastError;
    bool m_modified = false;
    QList<CView*> m_views;
};
