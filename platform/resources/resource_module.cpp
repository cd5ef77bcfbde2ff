/*
 * Loads resource bundles into modules and answers look-ups in one language at a time. scan lists
 * the numeric "<language>.xml" files under a root in language order. It parses each file at once
 * for fromRoot and fromFile, or leaves parsing until later for the program bundle. resources()
 * binary-searches that list and, under m_readMutex, parses a deferred file on first use. fromFile
 * maps an .rcc file under a fresh resource root, which the destructor unregisters. The program
 * bundle is a mutex-guarded static that registerProgramBundle fills and program() scans lazily.
 */
#include "platform/resources/resource_module.h"

#include "platform/resources/resource_xml_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QResource>

#include <algorithm>
#include <atomic>

namespace Resources {

namespace {

struct ProgramBundle
{
    QMutex mutex;
    QString name;
    QString root;
    std::shared_ptr<ResourceModule> module;
    bool loaded = false;
};

ProgramBundle& programBundle()
{
    static ProgramBundle bundle;
    return bundle;
}

} // namespace

ResourceModule::~ResourceModule()
{
    // Only fromFile sets m_mapRoot, so compiled-in bundles are left registered.
    if (!m_mapRoot.isEmpty())
        QResource::unregisterResource(m_filePath, m_mapRoot);
}

std::shared_ptr<ResourceModule> ResourceModule::fromRoot(const QString& root, QString* error)
{
    return scan(root, false, error);
}

std::shared_ptr<ResourceModule> ResourceModule::scan(const QString& root, bool deferReading, QString* error)
{
    std::shared_ptr<ResourceModule> module(new ResourceModule);
    module->m_root = root;
    const QDir dir(root);
    const QStringList files = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        bool ok = false;
        // Example: "1033.xml" gives 1033. "strings.xml" fails to convert and "70000.xml" exceeds
        // 16 bits, so both are skipped.
        const uint language = QFileInfo(name).completeBaseName().toUInt(&ok, 10);
        if (!ok || language > 0xFFFF)
            continue; // not a language file of the bundle
        LanguageFile file;
        file.language = uint16_t(language);
        file.path = dir.filePath(name);
        // With deferred reading a broken file is not noticed here; it shows up on first look-up.
        if (!deferReading && !readLanguageFile(file, error))
            return nullptr;
        module->m_languages.push_back(std::move(file));
    }
    if (module->m_languages.empty()) {
        if (error)
            *error = QStringLiteral("%1 holds no resources").arg(root);
        return nullptr;
    }
    // entryList sorts by name, not number ("1033" comes before "7"), so the list is re-sorted for
    // the binary search in resources().
    std::sort(module->m_languages.begin(), module->m_languages.end(),
              [](const LanguageFile& a, const LanguageFile& b) { return a.language < b.language; });
    return module;
}

bool ResourceModule::readLanguageFile(LanguageFile& file, QString* error)
{
    // Marked read before parsing, so a failed file is never retried; its resources stay null and
    // the language counts as missing.
    file.read = true;
    auto res = std::make_unique<LanguageResources>();
    const ReadResult r = ResourceXmlReader().read(file.path, *res, true);
    if (!r.ok) {
        if (error)
            *error = r.describe(file.path);
        return false;
    }
    // The file name and the language inside must agree, or a look-up by file name would serve
    // another language.
    if (res->language != file.language) {
        if (error)
            *error = QStringLiteral("%1 holds language %2").arg(file.path).arg(res->language);
        return false;
    }
    file.resources = std::move(res);
    return true;
}

std::shared_ptr<ResourceModule> ResourceModule::fromFile(const QString& rccPath, QString* error)
{
    // Each registration gets its own map root, so two bundles, or one file loaded twice, never
    // overlay each other.
    static std::atomic<int> counter{0};
    const QString absolute = QFileInfo(rccPath).absoluteFilePath();
    if (!QFileInfo(absolute).isFile()) {
        if (error)
            *error = QStringLiteral("%1 does not exist").arg(rccPath);
        return nullptr;
    }
    const QString mapRoot = QStringLiteral("/tessaly-module/%1").arg(++counter);
    if (!QResource::registerResource(absolute, mapRoot)) {
        if (error)
            *error = QStringLiteral("%1 is not a resource bundle").arg(rccPath);
        return nullptr;
    }
    std::shared_ptr<ResourceModule> module = fromRoot(u':' + mapRoot, error);
    if (!module) {
        // No module owns the registration on failure, so it is undone here. m_mapRoot is set only
        // after success, so the discarded module's destructor leaves it alone.
        QResource::unregisterResource(absolute, mapRoot);
        return nullptr;
    }
    module->m_filePath = absolute;
    module->m_mapRoot = mapRoot;
    return module;
}

bool ResourceModule::registerProgramBundle(const QString& programName, const QString& root)
{
    ProgramBundle& b = programBundle();
    QMutexLocker lock(&b.mutex);
    b.name = programName;
    b.root = root;
    // Clearing loaded makes the next program() call scan the new root. Modules already handed out
    // stay alive through their shared pointers.
    b.module.reset();
    b.loaded = false;
    return true;
}

QString ResourceModule::programName()
{
    ProgramBundle& b = programBundle();
    QMutexLocker lock(&b.mutex);
    return b.name;
}

std::shared_ptr<ResourceModule> ResourceModule::program()
{
    ProgramBundle& b = programBundle();
    QMutexLocker lock(&b.mutex);
    // loaded is set before scanning, so a failed root is not rescanned and program() keeps
    // returning null until the bundle is registered again. An empty root leaves loaded false.
    if (!b.loaded && !b.root.isEmpty()) {
        b.loaded = true;
        QString error;
        b.module = scan(b.root, true, &error);
        if (!b.module)
            qWarning("program resource bundle not usable: %s", qPrintable(error));
    }
    return b.module;
}

const LanguageResources* ResourceModule::resources(uint16_t language) const
{
    const auto it = std::lower_bound(m_languages.begin(), m_languages.end(), language,
                                     [](const LanguageFile& f, uint16_t l) { return f.language < l; });
    // Example: with languages 0, 1031 and 1033, asking for 1032 lands on 1033, which differs, so
    // the result is null.
    if (it == m_languages.end() || it->language != language)
        return nullptr;
    // The lock lets only one thread parse an unread language. The pointer returned stays valid,
    // because an entry's resources are set at most once and then kept.
    QMutexLocker lock(&m_readMutex);
    if (!it->read) {
        QString error;
        if (!readLanguageFile(*it, &error))
            qWarning("program resource bundle: language %u not usable: %s", unsigned(language), qPrintable(error));
    }
    return it->resources.get();
}

QList<uint16_t> ResourceModule::languages() const
{
    QList<uint16_t> result;
    for (const LanguageFile& f : m_languages)
        result.append(f.language);
    return result;
}

bool ResourceModule::hasLanguage(uint16_t language) const
{
    return resources(language) != nullptr;
}

std::optional<QString> ResourceModule::string(uint16_t language, uint32_t id) const
{
    const LanguageResources* r = resources(language);
    if (!r)
        return std::nullopt;
    const auto it = r->strings.constFind(id);
    // An empty entry counts as missing, so the default lookup moves on to its next language.
    if (it == r->strings.cend() || it->isEmpty())
        return std::nullopt;
    return *it;
}

namespace {
// One resource of one table of a language, if the module has both.
template<typename T>
std::optional<T> find(const LanguageResources* r, QHash<uint32_t, T> LanguageResources::*table, uint32_t id)
{
    if (!r)
        return std::nullopt;
    const auto it = (r->*table).constFind(id);
    if (it == (r->*table).cend())
        return std::nullopt;
    return *it;
}
} // namespace

std::optional<Menu> ResourceModule::menu(uint16_t language, uint32_t id) const
{
    return find(resources(language), &LanguageResources::menus, id);
}

std::optional<Dialog> ResourceModule::dialog(uint16_t language, uint32_t id) const
{
    return find(resources(language), &LanguageResources::dialogs, id);
}

std::optional<Toolbar> ResourceModule::toolbar(uint16_t language, uint32_t id) const
{
    return find(resources(language), &LanguageResources::toolbars, id);
}

std::optional<AcceleratorTable> ResourceModule::accelerators(uint16_t language, uint32_t id) const
{
    return find(resources(language), &LanguageResources::accelerators, id);
}

bool ResourceModule::hasCustom(uint16_t language, const QString& type, const QString& name) const
{
    const LanguageResources* r = resources(language);
    return r && r->customFiles.contains(CustomKey::make(type, name));
}

std::optional<QByteArray> ResourceModule::custom(uint16_t language, const QString& type, const QString& name) const
{
    const LanguageResources* r = resources(language);
    if (!r)
        return std::nullopt;
    const auto it = r->customFiles.constFind(CustomKey::make(type, name));
    if (it == r->customFiles.cend())
        return std::nullopt;
    // The stored path is relative to the bundle root. An unopenable file gives nothing rather than
    // empty data.
    QFile file(QDir(m_root).filePath(*it));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool ResourceModule::has(uint16_t language, const QString& type, const QString& name) const
{
    const LanguageResources* r = resources(language);
    if (!r)
        return false;
    bool typeNumeric = false;
    bool nameNumeric = false;
    const uint typeId = type.toUInt(&typeNumeric, 10);
    const uint id = name.toUInt(&nameNumeric, 10);
    // Both parts must be decimal. Example: type "301" with name "NEW.QADB" goes to the custom
    // resources because the name is not a number. A numeric pair whose type matches no case below
    // also falls through to them.
    if (typeNumeric && nameNumeric) {
        switch (typeId) {
        case Type::Menu: return r->menus.contains(id);
        case Type::Dialog: return r->dialogs.contains(id);
        case Type::String: return false; // strings are looked up by string id, not by resource
        case Type::Accelerator: return r->accelerators.contains(id);
        case Type::Toolbar: return r->toolbars.contains(id);
        default: break;
        }
    }
    return r->customFiles.contains(CustomKey::make(type, name));
}

QList<uint16_t> ResourceModule::stringLanguages(uint32_t id) const
{
    QList<uint16_t> result;
    for (const LanguageFile& f : m_languages) {
        // resources() reads every deferred language file, so this parses the whole bundle.
        const LanguageResources* r = resources(f.language);
        if (!r)
            continue;
        const auto it = r->strings.constFind(id);
        if (it != r->strings.cend() && !it->isEmpty())
            result.append(f.language);
    }
    return result;
}

} // namespace Resources
