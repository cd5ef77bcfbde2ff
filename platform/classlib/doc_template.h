#pragma once

// The single-document template: one document, shown in one frame with its
// views. New and Open reuse the document after it agreed to be replaced
// (SaveModified).

#include <QString>

#include <functional>
#include <memory>

class CDocument;
class CFrameWnd;
class CView;

class CSingleDocTemplate
{
public:
    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    using FrameFactory = std::function<CFrameWnd*()>;
    // Creates the frame's first view; the frame takes it as its child.
    using ViewFactory = std::function<CView*(CFrameWnd*)>;

    CSingleDocTemplate(DocumentFactory document, FrameFactory frame, ViewFactory view);
    ~CSingleDocTemplate();

    // File dialog filter ("Databases (*.qadb)") and default extension ("qadb").
    void SetFileType(const QString& filter, const QString& defaultExtension);
    const QString& GetFilter() const { return m_filter; }
    const QString& GetDefaultExtension() const { return m_extension; }

    // An empty path makes a new document, otherwise the file is opened.
    // Null when the current document refuses to be replaced or the new one
    // cannot be made; a failed open leaves a new, empty document behind,
    // unless the document keeps its contents when an open fails.
    CDocument* OpenDocumentFile(const QString& path, bool makeVisible = true);

    CDocument* GetDocument() const { return m_document.get(); }
    CFrameWnd* GetFrame() const { return m_frame; }

    // Called when the document's title changed.
    void UpdateFrameTitle();

private:
    bool CreateDocumentAndFrame();
    void DestroyDocumentAndFrame();
    void SetDefaultTitle();
    void InitialUpdate(bool makeVisible);

    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    ViewFactory m_makeView;
    QString m_filter;
    QString m_extension;
    std::unique_ptr<CDocument> m_document;
    CFrameWnd* m_frame = nullptr;
};
