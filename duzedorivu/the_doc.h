#pragma once

// The question database document: it ties the one database object to the
// File commands (New Database, Open, Save, Close) and tells every view and
// pane what changed through the view hints. It keeps no data of its own.

#include "duzedorivu/view_hints.h"
#include "platform/classlib/document.h"

#include <QList>
#include <QString>

#include <functional>

class CDatabaseQA;
class CTemplates;

class CTheDoc : public CDocument
{
public:
    using ConfigSource = std::function<CTemplates*()>;

    explicit CTheDoc(CDatabaseQA& database);
    ~CTheDoc() override;

    // "Databases (*.qadb)" from the template string of the resources.
    static QString FileFilter();
    // The new-database template of the interface language ("NEW.QADB").
    static QString TemplateText();
    // Loads a database file as Open and Import do: a file that cannot be read
    // or parsed gives the load's message, a well-formed file of another kind
    // the message that it is no question database. False in both cases.
    static bool LoadDatabaseFile(CDatabaseQA& database, const QString& path);

    CDatabaseQA& GetDatabase() const { return m_database; }
    // Where the configuration comes from (the application's, loaded on
    // first use); without one, templates are never copied.
    void SetConfigSource(ConfigSource source) { m_config = std::move(source); }

    // ---- The notification path of the whole program.
    void AddHintSink(IViewHintSink* sink);
    void RemoveHintSink(IViewHintSink* sink);
    // Tells the panes, then the views (OnUpdate); the views read the item
    // and the flag while the hint is sent.
    void SendHint(long hint, CItemQA* item = nullptr, bool flag = false);
    CItemQA* GetHintItem() const { return m_hintItem; }
    // What the open form shows goes into the database, as a save takes it:
    // every command that reads the questions calls this first.
    void StoreEdits();
    bool GetHintFlag() const { return m_hintFlag; }

    // ---- Document steps.
    // The database becomes the template again; its path stays.
    void DeleteContents() override;
    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;
    bool SaveModified() override { return SaveModified(true); }
    // Without asking, a database with a path is saved as it is.
    bool SaveModified(bool ask);

    // Copies the resource files of the project "Duzedorivu" into the folder;
    // message 343 without a configuration. False when nothing was copied.
    bool CopyTemplates(const QString& folder, bool overwrite);

    // ---- Commands.
    // New Database (File New): the dialog, then a new file made from the template.
    void OnNewDatabase();
    // Close: after the question to save, the database is the template again.
    void OnCloseDatabase();
    // Properties (173): the database's metadata; modified after OK.
    void OnDatabaseProperties();
    // The rule of the commands that need a database file: it has a path.
    void OnUpdateNeedsPath(CCmdUI& ui) const;

    // The new database's file: the folder made absolute, the name given the
    // extension ".qadb" unless it ends in it. False, after message 61859,
    // when the folder cannot be made absolute.
    static bool MakeNewDatabasePath(const QString& folder, const QString& name, QString& absoluteFolder,
                                    QString& path);

private:
    CDatabaseQA& m_database;
    ConfigSource m_config;
    QList<IViewHintSink*> m_sinks;
    CItemQA* m_hintItem = nullptr;
    bool m_hintFlag = false;
};
