#pragma once

// The application object. A program derives its CTheApp from it, creates a
// QApplication and then the CTheApp, and calls Run(): InitInstance, the
// event loop while it returned true, and ExitInstance, whose result is the
// exit code. One application object exists at a time (AfxGetApp).
//
// Profile values live in the registry under
// HKCU "Software\<registry key>\<profile name>\<section>".

#include "platform/classlib/cmd_target.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class CDocument;
class CFrameWnd;
class CRecentFileList;
class CSingleDocTemplate;

class CWinApp : public QObject, public CCmdTarget
{
    Q_OBJECT
public:
    // appName: the program's name ("Duzedorivu"), also the profile name and
    // the title until SetTitle gives the translated one.
    explicit CWinApp(const QString& appName);
    ~CWinApp() override;

    virtual bool InitInstance();
    // The exit code; the default returns the code set with SetExitCode (0).
    virtual int ExitInstance();
    int Run();
    // True while Run() is in InitInstance: windows that are slow to make
    // (the web engine's) may wait until the frame has been painted.
    static bool IsStartingUp();

    const QString& GetAppName() const { return m_appName; }
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title);

    // Profile.
    void SetRegistryKey(const QString& key);
    const QString& GetRegistryKey() const { return m_registryKey; }
    const QString& GetProfileName() const { return m_appName; }
    // "Software\<key>\<profile>\<section>"; empty while no registry key is set.
    QString GetSectionKey(const QString& section) const;

    int GetProfileInt(const QString& section, const QString& entry, int defaultValue) const;
    QString GetProfileString(const QString& section, const QString& entry, const QString& defaultValue = {}) const;
    // False (and `data` untouched) when the value is missing or not binary.
    bool GetProfileBinary(const QString& section, const QString& entry, QByteArray& data) const;
    bool WriteProfileInt(const QString& section, const QString& entry, int value);
    bool WriteProfileString(const QString& section, const QString& entry, const QString& value);
    bool WriteProfileBinary(const QString& section, const QString& entry, const QByteArray& data);
    bool DeleteProfileValue(const QString& section, const QString& entry);

    // Recent files: reads a list of `maxFiles` entries from the profile.
    void LoadStdProfileSettings(int maxFiles);
    CRecentFileList* GetRecentFileList() const { return m_recentFiles.get(); }
    // Adds the path and writes the list back to the profile.
    virtual void AddToRecentFileList(const QString& path);

    // The template; the application owns it.
    void AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate);
    CSingleDocTemplate* GetDocTemplate() const { return m_template.get(); }
    CDocument* OpenDocumentFile(const QString& path);

    CFrameWnd* GetMainWnd() const { return m_mainWnd; }
    void SetMainWnd(CFrameWnd* frame) { m_mainWnd = frame; }

    void SetExitCode(int code) { m_exitCode = code; }

    // Handlers of the application's commands: File New, File Open, a recent
    // file, Print Setup and Exit (which closes the main frame, asking to save
    // first).
    void OnFileNew();
    void OnFileOpen();
    bool OnOpenRecentFile(CommandId id);
    void OnFilePrintSetup();
    void OnAppExit();

private:
    QString m_appName;
    QString m_title;
    QString m_registryKey;
    std::unique_ptr<CRecentFileList> m_recentFiles;
    std::unique_ptr<CSingleDocTemplate> m_template;
    CFrameWnd* m_mainWnd = nullptr;
    int m_exitCode = 0;
};

// The application object, or null when there is none.
CWinApp* AfxGetApp();
