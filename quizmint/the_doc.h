#pragma once

// The exam project document (".qmproj"): the exam settings and the pool
// list. The exam rows live in the exam list and the filter in the pool
// tree; the document writes and reads the file in its order, handing the
// archive to them in their turn.

#include "platform/classlib/document.h"
#include "quizmint/core/exam_project_file.h"

#include <QString>
#include <QStringList>

#include <functional>

class CArchive;

class CTheDoc : public CDocument
{
public:
    // Where File New takes its pools from (the application's pool folder).
    using PoolFolderSource = std::function<QString()>;

    CTheDoc();
    ~CTheDoc() override;

    // "Quizmint projects (*.qmproj)" from the template string.
    static QString FileFilter();

    void SetPoolFolderSource(PoolFolderSource source) { m_poolFolder = std::move(source); }

    CExamSettings& GetSettings() { return m_settings; }
    QStringList& GetPools() { return m_pools; }
    const QStringList& GetPools() const { return m_pools; }

    // Defaults, then every ".qadb" file of the pool folder that loads, in
    // name order (letter case first ignored, then exact). An empty folder
    // setting takes the working folder's files.
    bool OnNewDocument() override;
    // Settings to their defaults, no pools, every view cleared.
    void DeleteContents() override;
    bool Serialize(QIODevice& device, bool storing, QString* error) override;
    // The project file's sections in order: header, pools, settings, then
    // each view's section and the frame's.
    void Serialize(CArchive& ar);

    // The ".qadb" files of the folder that load, as File New takes them.
    static QStringList ScanPoolFolder(const QString& folder);

private:
    CExamSettings m_settings;
    QStringList m_pools;
    PoolFolderSource m_poolFolder;
};
