/*
 * Loads interface resources from the program's own module plus at most one language bundle, a .rcc
 * file in a folder named by a locale number under the program folder, and answers lookups of
 * strings, dialogs, menus, toolbars, accelerators, custom data and language-specific files across
 * them. The module list starts with the program and gains the bundle in SetLanguage; a mutex
 * guards the language, locale, list and bundle, while a dropped bundle is destroyed outside it.
 * Strings are searched language by language over all modules, dialogs and menus by the primary
 * order, and toolbars, accelerators and custom data by the neutral order. The process-wide
 * instance becomes the current resource lookup and releases its bundle when the application object
 * goes.
 */
#include "framework/core/lang_resource_manager.h"

#include "framework/core/path_containment.h"

#include "platform/winapi/lang_id.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

using Resources::ResourceModule;

namespace {

// Because it is 0, appendOnce merges it with a current language of 0.
constexpr uint16_t Neutral = 0;
constexpr uint32_t SystemDefaultLocale = 0x0800;

// The first occurrence keeps its place, so earlier entries keep their priority.
void appendOnce(QList<uint16_t>& list, uint16_t language)
{
    if (!list.contains(language))
        list.append(language);
}

QString numberText(uint32_t v)
{
    return QString::number(v);
}

} // namespace

CLangResourceManager::CLangResourceManager(ModulePtr program, const QString& programFolder,
                                           const QString& programTitle)
    : m_programFolder(programFolder), m_programTitle(programTitle), m_program(std::move(program))
{
    // The program comes first in the list, so it is searched before any bundle; a null program
    // leaves the list empty.
    if (m_program)
        m_modules.append(m_program);
}

CLangResourceManager::~CLangResourceManager()
{
    // The manager stops being the current lookup when it goes, so lookups cannot reach a destroyed
    // object.
    if (&ResourceLookup::current() == this)
        ResourceLookup::setCurrent(nullptr);
}

uint16_t CLangResourceManager::GetLanguage() const
{
    QMutexLocker lock(&m_mutex);
    return m_language;
}

uint32_t CLangResourceManager::GetLocale() const
{
    QMutexLocker lock(&m_mutex);
    return m_locale;
}

QList<CLangResourceManager::ModulePtr> CLangResourceManager::GetModules() const
{
    QMutexLocker lock(&m_mutex);
    return m_modules;
}

CLangResourceManager::ModulePtr CLangResourceManager::GetLanguageLibrary() const
{
    QMutexLocker lock(&m_mutex);
    return m_library;
}

QList<uint16_t> CLangResourceManager::GetBuiltInLanguages() const
{
    // No lock is taken because m_program is set only in the constructor.
    return m_program ? m_program->languages() : QList<uint16_t>{};
}

// The explicit language comes first, then each interface language as a locale and as its primary
// language, then the system default, with duplicates dropped; a language of 0 starts directly with
// the user's interface language.
QList<uint32_t> CLangResourceManager::LanguageCandidates(uint16_t language) const
{
    QList<uint32_t> candidates;
    auto add = [&candidates](uint32_t lcid) {
        if (!candidates.contains(lcid))
            candidates.append(lcid);
    };
    if (language != 0)
        add(language);
    for (uint16_t ui : {WinApi::userDefaultUILanguage(), WinApi::systemDefaultUILanguage()}) {
        add(WinApi::convertDefaultLocale(ui));
        add(WinApi::convertDefaultLocale(WinApi::primaryLangId(ui)));
    }
    add(SystemDefaultLocale);
    return candidates;
}

void CLangResourceManager::SetLanguage(uint16_t language)
{
    // The old bundle is moved out under the lock and destroyed only after the lock is released, at
    // the reset below.
    ModulePtr freed; // released outside the lock
    {
        QMutexLocker lock(&m_mutex);
        // Asking for the current language again keeps the loaded bundle and the locale as they
        // are.
        if (language == m_language)
            return;
        m_language = language;
        if (m_library) {
            m_modules.removeAll(m_library);
            freed = std::move(m_library);
            m_library.reset();
        }
    }
    freed.reset();

    // A language built into the program needs no bundle, and choosing it must
    // not switch to the user's or the system's language either.
    const bool builtIn = language != 0 && m_program && m_program->hasLanguage(language);
    // For a built-in language only its own folder is tried; when no bundle exists there, the
    // program's own resources serve it.
    const QList<uint32_t> candidates = builtIn ? QList<uint32_t>{language} : LanguageCandidates(language);

    QString folder = m_programFolder;
    // Trailing slashes are trimmed but a root "/" stays, so the path below never holds "//".
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    for (uint32_t candidate : candidates) {
        // Folder "/opt/app", candidate 1031 and title "editor" give "/opt/app/1031/editor.rcc".
        const QString path = QStringLiteral("%1/%2/%3.rcc").arg(folder, numberText(candidate), m_programTitle);
        if (!QFileInfo(path).isFile())
            continue;
        QString error;
        ModulePtr library = ResourceModule::fromFile(path, &error);
        if (!library) {
            // A broken file is skipped like a library that fails to load.
            qWarning("language bundle skipped: %s", qPrintable(error));
            continue;
        }
        {
            QMutexLocker lock(&m_mutex);
            m_library = library;
            if (!m_modules.contains(library))
                m_modules.append(library);
        }
        // The locale changes only when a bundle loaded; if no candidate has a file, the language
        // is recorded, no bundle is used and the locale stays as it was.
        SetLocale(candidate);
        return;
    }
}

void CLangResourceManager::ReleaseLanguageLibrary()
{
    ModulePtr freed; // released outside the lock
    QMutexLocker lock(&m_mutex);
    if (m_library) {
        m_modules.removeAll(m_library);
        freed = std::move(m_library);
        m_library.reset();
    }
    // With the language back at 0, any later SetLanguage with a nonzero id loads a bundle again.
    m_language = 0;
    lock.unlock();
}

uint32_t CLangResourceManager::SetLocale(uint32_t locale)
{
    {
        QMutexLocker lock(&m_mutex);
        // A locale of 0 reapplies the stored one, which also refreshes the layout direction.
        if (locale == 0)
            locale = m_locale;
        m_locale = locale;
    }
    // The number locale and the thread's own locale are not touched: the
    // process keeps the C locale, and the interface number locale is set
    // from the profile elsewhere.
    const uint16_t primary = locale & 0x3FF;
    const bool rightToLeft = primary == 0x01 /* Arabic */ || primary == 0x0D /* Hebrew */;
    ResourceLookup::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    return locale;
}

// With language 1031 the order is 1031, FallbackLanguage, 0; with language 0 it is only 0 and
// FallbackLanguage, since the neutral entry merges with the current one.
QList<uint16_t> CLangResourceManager::primaryOrder() const
{
    QList<uint16_t> order;
    const uint16_t current = GetLanguage();
    order.append(current);
    appendOnce(order, FallbackLanguage);
    appendOnce(order, Neutral);
    return order;
}

QList<uint16_t> CLangResourceManager::neutralOrder(const ResourceModule& module) const
{
    // The system's own choice for a neutral request: the thread's interface
    // language (the locale set last), the neutral language, the chosen
    // language, English, then whatever the module has.
    QList<uint16_t> order;
    appendOnce(order, WinApi::langIdFromLcid(WinApi::convertDefaultLocale(GetLocale())));
    appendOnce(order, Neutral);
    appendOnce(order, GetLanguage());
    appendOnce(order, FallbackLanguage);
    for (uint16_t l : module.languages())
        appendOnce(order, l);
    return order;
}

CLangResourceManager::ModulePtr CLangResourceManager::FindResourceModule(const QString& name, const QString& type,
                                                                         uint16_t language) const
{
    // Strings never come back from here, so a string type yields null.
    if (type == numberText(Resources::Type::String))
        return nullptr; // strings go through FindLangString
    for (const ModulePtr& module : GetModules()) {
        // A concrete language is tried only as itself; modules go in list order, so the program
        // wins over the bundle for the same language.
        const QList<uint16_t> languages = language == Neutral ? neutralOrder(*module) : QList<uint16_t>{language};
        for (uint16_t l : languages) {
            if (module->has(l, type, name))
                return module;
        }
    }
    return nullptr;
}

std::optional<QString> CLangResourceManager::LoadStringFromModule(const ResourceModule& module, uint32_t id,
                                                                  uint16_t language)
{
    return module.string(language, id); // an empty entry counts as missing
}

std::optional<QString> CLangResourceManager::FindString(const ResourceModule& module, uint32_t id) const
{
    // The other languages only when the primary ones lack the string: asking
    // the module which languages have it reads every language it holds.
    const QList<uint16_t> primary = primaryOrder();
    for (uint16_t l : primary) {
        if (auto s = LoadStringFromModule(module, id, l))
            return s;
    }
    // The module's own language list is consulted only after the primary pass has failed.
    for (uint16_t l : module.stringLanguages(id)) {
        if (primary.contains(l))
            continue;
        if (auto s = LoadStringFromModule(module, id, l))
            return s;
    }
    return std::nullopt;
}

std::optional<QString> CLangResourceManager::FindLangString(uint32_t id) const
{
    // Language by language, so that a language bundle's translation beats the
    // program's English text of the same id.
    // The other languages only when the primary ones lack the string, as in
    // FindString.
    const QList<ModulePtr> modules = GetModules();
    const QList<uint16_t> primary = primaryOrder();
    const auto firstIn = [&](const QList<uint16_t>& order) -> std::optional<QString> {
        for (uint16_t l : order) {
            for (const ModulePtr& module : modules) {
                if (auto s = LoadStringFromModule(*module, id, l))
                    return s;
            }
        }
        return std::nullopt;
    };
    if (auto s = firstIn(primary))
        return s;
    QList<uint16_t> others;
    for (const ModulePtr& module : modules) {
        for (uint16_t l : module->stringLanguages(id)) {
            if (!primary.contains(l) && !others.contains(l))
                others.append(l);
        }
    }
    // Sorting by id makes the fallback choice independent of module order: with 1036 and 1031 left
    // over, 1031 is tried first.
    std::sort(others.begin(), others.end());
    return firstIn(others);
}

template<typename Get>
auto CLangResourceManager::loadInPrimaryOrder(uint32_t id, uint16_t type, Get get) const
    -> decltype(get(std::declval<const ResourceModule&>(), uint16_t{}))
{
    // The first language of the primary order for which some module has the resource decides, and
    // get is called only for that module and language.
    for (uint16_t l : primaryOrder()) {
        if (ModulePtr module = FindResourceModule(numberText(id), numberText(type), l))
            return get(*module, l);
    }
    return std::nullopt;
}

template<typename Get>
auto CLangResourceManager::loadNeutral(const QString& name, const QString& type, Get get) const
    -> decltype(get(std::declval<const ResourceModule&>(), uint16_t{}))
{
    // The module that FindLangResourceHandle returns is then searched in its own neutral order
    // until get yields a value.
    const ModulePtr module = FindLangResourceHandle(name, type);
    if (!module)
        return std::nullopt;
    for (uint16_t l : neutralOrder(*module)) {
        if (auto found = get(*module, l))
            return found;
    }
    return std::nullopt;
}

std::optional<Resources::Dialog> CLangResourceManager::LoadDialogTemplate(uint32_t id) const
{
    return loadInPrimaryOrder(id, Resources::Type::Dialog,
                              [id](const ResourceModule& m, uint16_t l) { return m.dialog(l, id); });
}

std::optional<Resources::Menu> CLangResourceManager::LoadMenu(uint32_t id) const
{
    return loadInPrimaryOrder(id, Resources::Type::Menu,
                              [id](const ResourceModule& m, uint16_t l) { return m.menu(l, id); });
}

std::optional<Resources::Toolbar> CLangResourceManager::toolbar(uint32_t id) const
{
    return loadNeutral(numberText(id), numberText(Resources::Type::Toolbar),
                       [id](const ResourceModule& m, uint16_t l) { return m.toolbar(l, id); });
}

std::optional<Resources::AcceleratorTable> CLangResourceManager::accelerators(uint32_t id) const
{
    return loadNeutral(numberText(id), numberText(Resources::Type::Accelerator),
                       [id](const ResourceModule& m, uint16_t l) { return m.accelerators(l, id); });
}

std::optional<QByteArray> CLangResourceManager::custom(const QString& name, const QString& type) const
{
    return loadNeutral(name, type, [&](const ResourceModule& m, uint16_t l) { return m.custom(l, type, name); });
}

bool CLangResourceManager::FindLanguageFile(QString& folder, const QString& file, uint16_t language) const
{
    // A language of 0 stands for the current one.
    if (language == 0)
        language = GetLanguage();
    QString dir = folder.isEmpty() ? m_programFolder : folder;
    // Only one trailing separator is removed, and a single-character folder is kept as it is.
    if (dir.size() > 1 && (dir.endsWith(u'/') || dir.endsWith(u'\\')))
        dir.chop(1);
    const QString abbreviation = WinApi::localeInfo(language).abbreviation.left(5);

    QStringList tries;
    // For folder "/opt/app", language 1031, abbreviation "DEU" and "Help.chm", the tries are
    // "/opt/app/1031/Help.chm", "/opt/app/DEU/Help.chm", "/opt/app/HelpDEU.chm" and
    // "/opt/app/Help.chm".
    tries << QStringLiteral("%1/%2/%3").arg(dir, numberText(language), file);
    if (!abbreviation.isEmpty()) {
        tries << QStringLiteral("%1/%2/%3").arg(dir, abbreviation, file);
        // Help.chm -> HelpDEU.chm: the abbreviation goes before the last extension.
        const qsizetype slash = file.lastIndexOf(u'/');
        const qsizetype dot = file.lastIndexOf(u'.');
        // A dot that starts the last name, as in "a/.rc", is no extension, so the abbreviation is
        // appended to the end instead.
        const QString named = dot > slash + 1
                                  ? file.left(dot) + abbreviation + file.mid(dot)
                                  : file + abbreviation;
        tries << QStringLiteral("%1/%2").arg(dir, named);
    }
    tries << QStringLiteral("%1/%2").arg(dir, file);

    for (const QString& path : std::as_const(tries)) {
        if (QFileInfo::exists(path)) {
            folder = path;
            return true;
        }
        // Names differ in case from what the program asks ("editor.kvhlp",
        // a folder "deu"): matched as a file system without case would.
        const QString resolved = ResolvePathIgnoringCase(path);
        if (resolved != path && QFileInfo::exists(resolved)) {
            folder = resolved;
            return true;
        }
    }
    // On failure the in-out folder is cleared, so a caller cannot mistake its input for a result.
    folder.clear();
    return false;
}

namespace {

QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object the folder comes from the process's own link:
    // "/opt/app/bin/tool" gives "/opt/app/bin".
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

QString executableTitle()
{
    // A name the resource module reports takes priority over the file name of the executable.
    const QString name = ResourceModule::programName();
    if (!name.isEmpty())
        return name;
    if (QCoreApplication::instance())
        return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', -1);
}

} // namespace

CLangResourceManager& GetLangResourceManager()
{
    // Never destroyed: it lives until the process ends, and a bundle file must
    // not be unregistered after Qt's resource registry is gone.
    static CLangResourceManager* const manager = [] {
        auto* m = new CLangResourceManager(ResourceModule::program(), executableFolder(), executableTitle());
        Resources::ResourceLookup::setCurrent(m);
        // The bundle is unregistered with the application object, before
        // Qt's own globals go (otherwise its registration is left behind).
        qAddPostRoutine([] { GetLangResourceManager().ReleaseLanguageLibrary(); });
        return m;
    }();
    return *manager;
}

CLangResourceManager::ModulePtr FindLangResourceHandle(const QString& name, const QString& type)
{
    return GetLangResourceManager().FindLangResourceHandle(name, type);
}

std::optional<QString> FindLangString(uint32_t id)
{
    return GetLangResourceManager().FindLangString(id);
}

QString LangString(uint32_t id)
{
    // A missing string comes back as an empty text.
    return FindLangString(id).value_or(QString());
}
