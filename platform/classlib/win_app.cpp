/*
 * Implements the single application object. The constructor sets the global pointer and registers
 * the File, Exit and recent-file command handlers. Run performs InitInstance, then the event loop,
 * then ExitInstance. Profile values are read and written in the current-user registry hive, under
 * a key built from the registry key, the application name and the section. The one document
 * template opens documents for New, Open and recent files, and the main frame, when set, receives
 * title changes and the close request.
 */
#include "platform/classlib/win_app.h"

#include "platform/classlib/command_input_hook.h"
#include "platform/classlib/doc_template.h"
#include "platform/classlib/document.h"
#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/recent_file_list.h"
#include "platform/classlib/view_printing.h"
#include "platform/registry/registry.h"
#include "platform/resources/resource_lookup.h"

#include <QApplication>
#include <QFileInfo>

namespace {
CWinApp* g_app = nullptr;
constexpr auto kHive = Registry::Hive::CurrentUser;
} // namespace

CWinApp* AfxGetApp()
{
    return g_app;
}

CWinApp::CWinApp(const QString& appName)
    : m_appName(appName)
    , m_title(appName)
{
    // A second application object would replace the global pointer, so the assert stops it first.
    Q_ASSERT(!g_app);
    g_app = this;
    // The handler changes the layout direction only while a QApplication exists (qApp is set).
    Resources::ResourceLookup::setLayoutDirectionHandler([](Qt::LayoutDirection direction) {
        if (qApp)
            QGuiApplication::setLayoutDirection(direction);
    });
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommand(ID_APP_EXIT, [this] { OnAppExit(); });
    OnCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    OnCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, [this](CommandId id) { OnOpenRecentFile(id); });
    OnUpdateCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, [this](CCmdUI& ui) {
        // Command ids map onto list indices: ID_FILE_MRU_FILE1 is index 0, the next id is index 1.
        const int index = int(ui.m_nID - ID_FILE_MRU_FILE1);
        const int count = m_recentFiles ? m_recentFiles->count() : 0;
        if (index < count) {
            ui.SetText(m_recentFiles->MenuText(index));
            ui.Enable(true);
        } else {
            // The first slot stays as a disabled placeholder while the list is empty.
            ui.Enable(false);
            // With two files, indices 0 and 1 show their labels and every later slot is hidden;
            // with no list or an empty list, only index 0 remains.
            ui.SetVisible(index == 0);
        }
    });
}

CWinApp::~CWinApp()
{
    // The template deletes the frame and the document before the object goes.
    m_template.reset();
    Resources::ResourceLookup::setLayoutDirectionHandler({});
    // The global pointer is cleared only if it still points here, so an object that was never
    // registered cannot drop another object's registration.
    if (g_app == this)
        g_app = nullptr;
}

bool CWinApp::InitInstance()
{
    return true;
}

int CWinApp::ExitInstance()
{
    return m_exitCode;
}

namespace {
bool g_startingUp = false;
}

bool CWinApp::IsStartingUp()
{
    return g_startingUp;
}

int CWinApp::Run()
{
    // The flag is set only during InitInstance and is cleared before the event loop, whether or
    // not InitInstance succeeded.
    g_startingUp = true;
    const bool started = InitInstance();
    g_startingUp = false;
    if (!started)
        return ExitInstance();
    // The hook lives on the stack for the whole event loop and is destroyed before ExitInstance
    // runs.
    CommandInputHook hook(*this);
    hook.StartIfRequested();
    QApplication::exec();
    return ExitInstance();
}

void CWinApp::SetTitle(const QString& title)
{
    m_title = title;
    if (m_mainWnd)
        m_mainWnd->OnUpdateFrameTitle();
}

void CWinApp::SetRegistryKey(const QString& key)
{
    m_registryKey = key;
}

QString CWinApp::GetSectionKey(const QString& section) const
{
    if (m_registryKey.isEmpty())
        return {};
    // For example, registry key "Key", app name "App" and section "Prefs" give
    // Software\Key\App\Prefs.
    return QStringLiteral("Software\\%1\\%2\\%3").arg(m_registryKey, m_appName, section);
}

int CWinApp::GetProfileInt(const QString& section, const QString& entry, int defaultValue) const
{
    const QString key = GetSectionKey(section);
    // Without a registry key, every read returns its default and every write returns false, so
    // nothing reaches the registry.
    if (key.isEmpty())
        return defaultValue;
    const auto value = Registry::dwordValue(kHive, key, entry);
    return value ? int(*value) : defaultValue;
}

QString CWinApp::GetProfileString(const QString& section, const QString& entry, const QString& defaultValue) const
{
    const QString key = GetSectionKey(section);
    if (key.isEmpty())
        return defaultValue;
    const auto value = Registry::value(kHive, key, entry);
    // Both plain and expandable string values are accepted; a value of any other type gives the
    // default.
    if (!value || (value->type != Registry::ValueType::String && value->type != Registry::ValueType::ExpandString))
        return defaultValue;
    return value->text;
}

bool CWinApp::GetProfileBinary(const QString& section, const QString& entry, QByteArray& data) const
{
    const QString key = GetSectionKey(section);
    if (key.isEmpty())
        return false;
    const auto value = Registry::value(kHive, key, entry);
    if (!value || value->type != Registry::ValueType::Binary)
        return false;
    data = value->bytes;
    return true;
}

bool CWinApp::WriteProfileInt(const QString& section, const QString& entry, int value)
{
    const QString key = GetSectionKey(section);
    // The int is stored as its 32-bit unsigned pattern, and GetProfileInt casts it back, so -1
    // survives the round trip.
    return !key.isEmpty()
        && Registry::setValue(kHive, key, entry, Registry::Value::fromDWord(uint32_t(value))) == Registry::Status::Ok;
}

bool CWinApp::WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    const QString key = GetSectionKey(section);
    return !key.isEmpty()
        && Registry::setValue(kHive, key, entry, Registry::Value::fromString(value)) == Registry::Status::Ok;
}

bool CWinApp::WriteProfileBinary(const QString& section, const QString& entry, const QByteArray& data)
{
    const QString key = GetSectionKey(section);
    return !key.isEmpty()
        && Registry::setValue(kHive, key, entry, Registry::Value::fromBinary(data)) == Registry::Status::Ok;
}

bool CWinApp::DeleteProfileValue(const QString& section, const QString& entry)
{
    const QString key = GetSectionKey(section);
    if (key.isEmpty())
        return false;
    const auto status = Registry::deleteValue(kHive, key, entry);
    // A value that was already absent also counts as deleted.
    return status == Registry::Status::Ok || status == Registry::Status::NotFound;
}

void CWinApp::LoadStdProfileSettings(int maxFiles)
{
    // This replaces any earlier list and reads its entries at once. Before this call,
    // AddToRecentFileList does nothing and the recent-file commands show only the disabled
    // placeholder.
    m_recentFiles = std::make_unique<CRecentFileList>(maxFiles);
    m_recentFiles->ReadList(*this);
}

void CWinApp::AddToRecentFileList(const QString& path)
{
    if (!m_recentFiles)
        return;
    m_recentFiles->Add(path);
    // Every addition writes all the slots back, so the profile follows the list.
    m_recentFiles->WriteList(*this);
}

void CWinApp::AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate)
{
    m_template = std::move(docTemplate);
}

CDocument* CWinApp::OpenDocumentFile(const QString& path)
{
    return m_template ? m_template->OpenDocumentFile(path) : nullptr;
}

void CWinApp::OnFileNew()
{
    if (m_template)
        m_template->OpenDocumentFile({});
}

void CWinApp::OnFileOpen()
{
    if (!m_template)
        return;
    FileNameRequest request;
    request.open = true;
    request.filter = m_template->GetFilter();
    request.defaultSuffix = m_template->GetDefaultExtension();
    QString path;
    if (MessageBoxPresenter::current().AskFileName(m_mainWnd, request, path))
        m_template->OpenDocumentFile(path);
}

bool CWinApp::OnOpenRecentFile(CommandId id)
{
    // The index counts from ID_FILE_MRU_FILE1, and an id beyond the list's count is refused.
    const int index = int(id - ID_FILE_MRU_FILE1);
    if (!m_recentFiles || index >= m_recentFiles->count() || !m_template)
        return false;
    const QString path = (*m_recentFiles)[index];
    if (m_template->OpenDocumentFile(path))
        return true;
    // A file that cannot be opened leaves the list (the open already said why).
    if (!QFileInfo::exists(path)) {
        m_recentFiles->Remove(index);
        m_recentFiles->WriteList(*this);
    }
    return false;
}

void CWinApp::OnFilePrintSetup()
{
    RunPrintSetup(m_mainWnd);
}

void CWinApp::OnAppExit()
{
    // With a main frame, Exit goes through closing that frame; without one, the event loop quits
    // directly.
    if (m_mainWnd)
        m_mainWnd->close();
    else
        QCoreApplication::quit();
}
