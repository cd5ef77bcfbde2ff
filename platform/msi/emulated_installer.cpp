/*
 * Emulates a Windows Installer service on top of a package database: it opens packages by handle,
 * reads product properties, answers product and component queries from the registry, and runs
 * installations. An installation is one InstallRun. It merges the package's Property table with
 * the given property string, chooses features by INSTALLLEVEL, and resolves the Directory table
 * into target and source folders. It then takes files from cabinets or the source tree, writes
 * them and the Registry rows, and records component and product keys. Each change is journalled as
 * it is made, so a failure or a cancel answer undoes the changes in reverse order.
 */
#include "platform/msi/emulated_installer.h"

#include "platform/msi/cabinet_members.h"
#include "platform/msi/installed_component.h"
#include "platform/msi/msi_database.h"
#include "platform/msi/program_files.h"
#include "platform/files/path_containment.h"
#include "platform/msi/property_string.h"
#include "platform/registry/registry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <QTemporaryDir>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <vector>

Q_LOGGING_CATEGORY(lcInstaller, "tessaly.msi")

namespace Msi {

namespace {

// The largest cabinet the emulation reads into memory.
constexpr qint64 kMaxCabinetBytes = qint64(1) << 31;
// A handler answer of this value to a progress message cancels the installation; any other answer
// continues it.
constexpr int kCancelAnswer = 2;

QString CanonicalCode(const QString& code)
{
    const QUuid uuid(code);
    // Text that QUuid parses becomes its braced upper-case form, so two spellings of one GUID
    // compare equal; other text is only trimmed and upper-cased.
    return uuid.isNull() ? code.trimmed().toUpper() : uuid.toString(QUuid::WithBraces).toUpper();
}

std::optional<QUuid> ComponentUuid(const QString& code)
{
    // nullopt when QUuid cannot parse the text, which callers take as a missing or unusable code.
    const QUuid uuid(code);
    if (uuid.isNull())
        return std::nullopt;
    return uuid;
}

// A name from a package table that becomes one path component: the long
// form of "short|long", and never a separator or a step upwards.
std::optional<QString> PackageFileName(const QString& field)
{
    // For "FILE~1.TXT|File.txt" the name is "File.txt"; a field without a bar is used whole.
    const qsizetype bar = field.indexOf(u'|');
    const QString name = bar >= 0 ? field.mid(bar + 1) : field;
    // Both slash and backslash are refused, so neither separator style can add a level, and a NUL
    // would end the name early once encoded for the system calls.
    if (name.isEmpty() || name == QLatin1String("..") || name.contains(u'/') || name.contains(u'\\')
        || name.contains(QChar(0)))
        return std::nullopt;
    return name;
}

// The open file descriptor of a folder, closed with the object.
class FolderFd
{
public:
    // Owns one descriptor, -1 for none. A move hands the descriptor over; move assignment swaps,
    // so the descriptor held before is closed when the moved-from object is destroyed.
    explicit FolderFd(int fd = -1) : m_fd(fd) {}
    ~FolderFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderFd(FolderFd&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    FolderFd& operator=(FolderFd&& other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Where a folder of the package lands: a root that exists or is made as it
// stands (the program-files folder, or a folder the property string names),
// and the components below it, each opened without following links.
struct TargetFolder
{
    QString root;
    QStringList parts;
    // Root "/opt" with parts {"App", "bin"} gives "/opt/App/bin"; with no parts, the root alone.
    QString path() const { return parts.isEmpty() ? root : root + u'/' + parts.join(u'/'); }
};

struct JournalEntry
{
    // kind decides which fields Rollback reads: path for folders and files, backup as well for a
    // replaced file, and hive, key, name and previous for registry entries.
    enum Kind { CreatedFolder, CreatedFile, ReplacedFile, RegistryValue, RegistryKey } kind;
    QString path;           // folder or file
    QString backup;         // copy of a replaced file
    Registry::Hive hive = Registry::Hive::CurrentUser;
    QString key;
    QString name;
    // The value before the write; nullopt means there was none, so a rollback deletes the value.
    std::optional<Registry::Value> previous;
};

class InstallRun
{
public:
    // handler and filter are copies taken under the installer's mutex; log collects this run's
    // lines, which InstallProduct writes to the log file afterwards.
    InstallRun(const ExternalUiHandler& handler, uint32_t filter, QStringList* log)
        : m_handler(handler), m_filter(filter), m_log(log)
    {
    }

    uint32_t Run(const QString& packagePath, const QString& propertyString);

private:
    struct Component
    {
        QString key;
        QString code;
        QString directory;
        QString keyPath;
    };
    struct PackageFile
    {
        QString key;
        QString component;
        QString name;
        int sequence = 0;
        QString extracted;
    };

    int Send(uint32_t kind, const QString& text)
    {
        // Sent only when a handler is set and the filter has the bit for its kind; otherwise the
        // answer is 0, which never cancels.
        if (!m_handler || !(m_filter & MessageFilterBit(kind)))
            return 0;
        return m_handler(kind, text);
    }
    void Log(const QString& line)
    {
        qCInfo(lcInstaller).noquote() << line;
        m_log->append(line);
    }
    void ActionStart(const QString& action, const QString& description)
    {
        Send(MessageActionStart, QStringLiteral("Action %1: %2. %3")
                                     .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), action,
                                          description));
    }
    uint32_t Fail(const QString& reason)
    {
        // Logged first, then everything journalled so far is undone before the failure is
        // reported.
        Log(QStringLiteral("installation failed: %1").arg(reason));
        Rollback();
        return ResultInstallFailure;
    }

    bool ChooseFeatures();
    bool ResolveFolders();
    bool CollectFiles();
    bool ExtractFiles(const QString& tempFolder);
    std::optional<int> OpenFolder(const TargetFolder& folder);
    bool WriteFile(const PackageFile& file, qint64* size);
    QString Format(const QString& text) const;
    bool WriteRegistry();
    bool SetRegistryValue(Registry::Hive hive, const QString& key, const QString& name, const Registry::Value& v);
    bool Record();
    void LogNotPerformed();
    void Rollback();

    ExternalUiHandler m_handler;
    uint32_t m_filter;
    QStringList* m_log;

    CMsiDatabase m_db;
    QString m_packageFolder;
    QHash<QString, QString> m_properties;  // names as written in the package; given ones upper case
    bool m_allUsers = false;
    Registry::Hive m_hive = Registry::Hive::CurrentUser;
    QString m_productCode;
    QSet<QString> m_features;
    std::map<QString, Component> m_components;  // chosen, by key
    QHash<QString, TargetFolder> m_targets;     // folder key -> target
    QHash<QString, QStringList> m_sources;      // folder key -> path below the package's folder
    QList<PackageFile> m_files;
    QHash<QString, QString> m_filePaths;  // file key -> installed path
    // Changes in the order they were made; Rollback walks them backwards, so a file goes before
    // its folder and a value before a key made for it.
    std::vector<JournalEntry> m_journal;
    // Made when the first existing file is replaced; holds the backups until the run object is
    // destroyed.
    std::unique_ptr<QTemporaryDir> m_backups;
};

uint32_t InstallRun::Run(const QString& packagePath, const QString& propertyString)
{
    PropertyList given;
    // Failures up to the first write return directly: the journal is still empty, so there is
    // nothing to roll back.
    if (!ParsePropertyString(propertyString, &given)) {
        Log(QStringLiteral("invalid property string: %1").arg(propertyString));
        return ResultInvalidCommandLine;
    }
    if (!QFileInfo(packagePath).isFile()) {
        Log(QStringLiteral("package %1 not found").arg(packagePath));
        return ResultPackageOpenFailed;
    }
    if (!m_db.Open(packagePath)) {
        Log(QStringLiteral("%1 is not an installer package").arg(packagePath));
        return ResultPackageInvalid;
    }
    m_packageFolder = QFileInfo(packagePath).absolutePath();
    if (const auto rows = m_db.Select(QStringLiteral("SELECT `Property`, `Value` FROM `Property`"))) {
        for (const QStringList& row : *rows)
            if (row.size() == 2)
                m_properties.insert(row.at(0), row.at(1));
    }
    // Inserted after the package's own rows, so a given property overrides the package value of
    // the same name.
    for (const auto& [name, value] : given)
        m_properties.insert(name, value);
    // Only the exact value "1" means per-machine: LocalMachine for the registry and the all-users
    // program-files folder.
    m_allUsers = m_properties.value(QStringLiteral("ALLUSERS")) == QLatin1String("1");
    m_hive = m_allUsers ? Registry::Hive::LocalMachine : Registry::Hive::CurrentUser;
    // Canonicalised once, so the product key written by Record matches later lookups through
    // InstalledProductKey.
    m_productCode = CanonicalCode(m_properties.value(QStringLiteral("ProductCode")));
    Log(QStringLiteral("installing %1 (%2) with %3").arg(packagePath, m_productCode, propertyString));

    if (!ChooseFeatures())
        return Fail(QStringLiteral("the Feature table cannot be read"));
    if (!ResolveFolders())
        return Fail(QStringLiteral("the Directory table names a folder that cannot be placed below the target"));
    if (!CollectFiles())
        return Fail(QStringLiteral("the File or Media table cannot be read"));
    // Logs the rows of tables whose actions are not carried out, before any file is written.
    LogNotPerformed();

    // temp holds the extracted cabinet members until Run returns; WriteFile copies each one out to
    // its target.
    QTemporaryDir temp;
    if (!temp.isValid())
        return Fail(QStringLiteral("no temporary folder"));
    if (!ExtractFiles(temp.path()))
        return Fail(QStringLiteral("a file of the package cannot be read from its cabinet"));

    // The sum of all file sizes is sent as the progress total; each written file then reports its
    // own byte count.
    qint64 total = 0;
    for (const PackageFile& file : m_files)
        total += QFileInfo(file.extracted).size();

    // ProductLanguage falls back to 1033 when the package sets none.
    Send(MessageCommonData, QStringLiteral("1: 0 2: %1 3: 1252 ").arg(m_properties.value(QStringLiteral("ProductLanguage"), QStringLiteral("1033"))));
    Send(MessageCommonData, QStringLiteral("1: 2 2: 1 "));
    Send(MessageInitialize, {});
    // A cancel here comes before any write, so Rollback only clears the empty journal and logs.
    if (Send(MessageProgress, QStringLiteral("1: 0 2: %1 3: 0 4: 0 ").arg(total)) == kCancelAnswer) {
        Rollback();
        Send(MessageTerminate, {});
        return ResultInstallUserExit;
    }
    ActionStart(QStringLiteral("InstallFiles"), QStringLiteral("Copying new files"));
    if (Send(MessageProgress, QStringLiteral("1: 1 2: 0 3: 0 ")) == kCancelAnswer) {
        Rollback();
        Send(MessageTerminate, {});
        return ResultInstallUserExit;
    }
    for (const PackageFile& file : m_files) {
        // m_components.at cannot throw here: CollectFiles kept only files whose component is
        // chosen.
        Send(MessageActionData, QStringLiteral("File: %1, Directory: %2, Size: %3")
                                    .arg(file.name,
                                         m_targets.value(m_components.at(file.component).directory).path(),
                                         QString::number(QFileInfo(file.extracted).size())));
        qint64 size = 0;
        // Terminate goes to the handler before Fail rolls back and logs the reason.
        if (!WriteFile(file, &size)) {
            Send(MessageTerminate, {});
            return Fail(QStringLiteral("%1 cannot be written").arg(file.name));
        }
        // Reports the bytes just written so the handler can advance towards the total it was sent.
        if (Send(MessageProgress, QStringLiteral("1: 2 2: %1 3: 0 ").arg(size)) == kCancelAnswer) {
            Log(QStringLiteral("cancelled by the user"));
            Rollback();
            Send(MessageTerminate, {});
            return ResultInstallUserExit;
        }
    }
    ActionStart(QStringLiteral("WriteRegistryValues"), QStringLiteral("Writing system registry values"));
    if (!WriteRegistry()) {
        Send(MessageTerminate, {});
        return Fail(QStringLiteral("a registry value cannot be written"));
    }
    ActionStart(QStringLiteral("PublishProduct"), QStringLiteral("Publishing product information"));
    if (!Record()) {
        Send(MessageTerminate, {});
        return Fail(QStringLiteral("the installed state cannot be recorded"));
    }
    Send(MessageTerminate, {});
    Log(QStringLiteral("installed %1").arg(m_productCode));
    return ResultSuccess;
}

bool InstallRun::ChooseFeatures()
{
    const auto rows = m_db.Select(QStringLiteral("SELECT `Feature`, `Feature_Parent`, `Level` FROM `Feature`"));
    if (!rows)
        return false;
    bool levelOk = false;
    // A missing, unparsable or non-positive INSTALLLEVEL falls back to 1.
    int installLevel = m_properties.value(QStringLiteral("INSTALLLEVEL")).toInt(&levelOk);
    if (!levelOk || installLevel <= 0)
        installLevel = 1;
    QHash<QString, QPair<QString, int>> features;
    // Maps each feature to (parent, level); toInt gives 0 for an empty or unparsable level, which
    // never qualifies.
    for (const QStringList& row : *rows)
        if (row.size() == 3)
            features.insert(row.at(0), {row.at(1), row.at(2).toInt()});
    // A feature is chosen when its level is within INSTALLLEVEL and its parent is chosen.
    for (auto it = features.cbegin(); it != features.cend(); ++it) {
        QString key = it.key();
        bool chosen = true;
        QSet<QString> seen;
        // Walks from the feature up through its parents until an empty parent or a failed test.
        // Example: INSTALLLEVEL 3, feature A at level 2 under B at level 4: A passes, B fails, so
        // A is not chosen.
        while (!key.isEmpty() && chosen) {
            // A loop in the parent chain, or a parent missing from the table, rejects the feature,
            // and the seen set ends the walk.
            if (seen.contains(key) || !features.contains(key)) {
                chosen = false;
                break;
            }
            seen.insert(key);
            const int level = features.value(key).second;
            chosen = level > 0 && level <= installLevel;
            key = features.value(key).first;
        }
        if (chosen)
            m_features.insert(it.key());
    }
    // Condition rows are only logged, not applied, so the levels stay as the Feature table gives
    // them.
    if (m_db.HasTable(QStringLiteral("Condition"))) {
        if (const auto conditions = m_db.Select(QStringLiteral("SELECT `Feature_`, `Level`, `Condition` FROM `Condition`")))
            for (const QStringList& row : *conditions)
                Log(QStringLiteral("condition of feature %1 (level %2) not evaluated: %3")
                        .arg(row.value(0), row.value(1), row.value(2)));
    }
    const auto links = m_db.Select(QStringLiteral("SELECT `Feature_`, `Component_` FROM `FeatureComponents`"));
    const auto components = m_db.Select(
        QStringLiteral("SELECT `Component`, `ComponentId`, `Directory_`, `KeyPath` FROM `Component`"));
    // Both tables must be readable; an empty result is fine and chooses no components.
    if (!links || !components)
        return false;
    QSet<QString> chosenComponents;
    for (const QStringList& row : *links)
        if (row.size() == 2 && m_features.contains(row.at(0)))
            chosenComponents.insert(row.at(1));
    // Only components linked to a chosen feature enter m_components; files, registry rows and
    // records are later filtered by membership in it.
    for (const QStringList& row : *components)
        if (row.size() == 4 && chosenComponents.contains(row.at(0)))
            m_components[row.at(0)] = Component{row.at(0), row.at(1), row.at(2), row.at(3)};
    QStringList names(m_features.cbegin(), m_features.cend());
    names.sort();
    Log(QStringLiteral("INSTALLLEVEL %1: features %2").arg(installLevel).arg(names.join(QStringLiteral(", "))));
    return true;
}

bool InstallRun::ResolveFolders()
{
    const auto rows = m_db.Select(QStringLiteral("SELECT `Directory`, `Directory_Parent`, `DefaultDir` FROM `Directory`"));
    if (!rows)
        return false;
    QHash<QString, QPair<QString, QString>> table;
    for (const QStringList& row : *rows)
        if (row.size() == 3)
            table.insert(row.at(0), {row.at(1), row.at(2)});
    // Target roots default to the program-files folder for the install scope.
    const QString programFiles = ProgramFilesFolder(m_allUsers);
    // Resolves one folder key; nullopt for a loop, a missing parent or a bad name.
    std::function<std::optional<TargetFolder>(const QString&, QSet<QString>&, bool)> resolve =
        [&](const QString& key, QSet<QString>& visiting, bool source) -> std::optional<TargetFolder> {
        // The source pass maps roots to the package's folder, uses DefaultDir's source part and
        // ignores properties. A key already on this chain is a loop and gives nullopt, as a
        // missing key does.
        if (!table.contains(key) || visiting.contains(key))
            return std::nullopt;
        visiting.insert(key);
        const auto [parent, defaultDir] = table.value(key);
        // A folder that the property string names becomes a root of its own.
        const QString given = m_properties.value(key);
        // A property named like a non-root folder, from the package or the property string,
        // replaces that folder and all above it; a root folder keeps its default.
        if (!source && !given.isEmpty() && !parent.isEmpty()) {
            QString root = given;
            // Trailing separators are trimmed but a lone "/" is kept, so "/opt/App//" becomes
            // "/opt/App".
            while (root.size() > 1 && (root.endsWith(u'/') || root.endsWith(u'\\')))
                root.chop(1);
            // A relative folder fails the whole resolve.
            if (!QDir::isAbsolutePath(root))
                return std::nullopt;
            return TargetFolder{QDir::cleanPath(root), {}};
        }
        // A row whose parent is empty or itself is a root.
        if (parent.isEmpty() || parent == key)
            return TargetFolder{source ? m_packageFolder : programFiles, {}};
        auto above = resolve(parent, visiting, source);
        if (!above)
            return std::nullopt;
        // DefaultDir is "target:source": for "APP|Application:SRC" the target part is
        // "APP|Application" and the source part "SRC"; without a colon both passes use the whole
        // text.
        const qsizetype colon = defaultDir.indexOf(u':');
        QString part = defaultDir.left(colon >= 0 ? colon : defaultDir.size());
        if (source && colon >= 0)
            part = defaultDir.mid(colon + 1);
        // With no bar indexOf gives -1 and mid(0) keeps the whole part; "." or "x|." adds no
        // level, so the folder equals its parent.
        const QString longPart = part.mid(part.indexOf(u'|') + 1);
        if (longPart == QLatin1String("."))
            return above;
        const auto name = PackageFileName(part);
        if (!name)
            return std::nullopt;
        above->parts.append(*name);
        return above;
    };
    // Each key is resolved from scratch with a fresh visiting set, so shared ancestors are
    // resolved again for every descendant.
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        QSet<QString> visiting;
        auto target = resolve(it.key(), visiting, false);
        // Any unresolvable target folder fails the run, even one that no chosen component uses.
        if (!target) {
            Log(QStringLiteral("folder %1 cannot be resolved (%2)").arg(it.key(), it.value().second));
            return false;
        }
        m_targets.insert(it.key(), *target);
        QSet<QString> visitingSource;
        // A source folder that cannot be resolved is left out; only uncompressed files look it up.
        if (auto sourceFolder = resolve(it.key(), visitingSource, true))
            m_sources.insert(it.key(), sourceFolder->parts);
    }
    // Folders become properties, as the installer makes them, for formatted values.
    for (auto it = m_targets.cbegin(); it != m_targets.cend(); ++it)
        m_properties.insert(it.key(), it.value().path() + u'/');
    // The loop above made each folder key a property ending in a slash, overriding any property of
    // the same name, so [KEY] in Format yields the folder. A chosen component whose folder is
    // missing fails here, which lets later code use m_targets.value unchecked.
    for (const auto& [key, component] : m_components)
        if (!m_targets.contains(component.directory))
            return false;
    return true;
}

bool InstallRun::CollectFiles()
{
    const auto rows = m_db.Select(QStringLiteral("SELECT `File`, `Component_`, `FileName`, `Sequence` FROM `File`"));
    if (!rows)
        return false;
    for (const QStringList& row : *rows) {
        // Rows of unchosen components are skipped without a log.
        if (row.size() != 4 || !m_components.count(row.at(1)))
            continue;
        const auto name = PackageFileName(row.at(2));
        if (!name) {
            Log(QStringLiteral("file %1 has a name that is not a file name: %2").arg(row.at(0), row.at(2)));
            return false;
        }
        PackageFile file{row.at(0), row.at(1), *name, row.at(3).toInt(), {}};
        m_files.append(file);
        // The installed path is fixed before any file is written, so Format's [#file] and Record
        // can use it.
        m_filePaths.insert(file.key, m_targets.value(m_components.at(file.component).directory).path() + u'/' + *name);
    }
    // Sorted by Sequence, so media lookup and writing follow the package's order; std::sort is not
    // stable, so equal sequences keep no set order.
    std::sort(m_files.begin(), m_files.end(),
              [](const PackageFile& a, const PackageFile& b) { return a.sequence < b.sequence; });
    return true;
}

bool InstallRun::ExtractFiles(const QString& tempFolder)
{
    const auto media = m_db.Select(QStringLiteral("SELECT `DiskId`, `LastSequence`, `Cabinet` FROM `Media`"));
    if (!media)
        return false;
    // Media rows by their last sequence: a file comes from the first medium that reaches its sequence.
    std::map<int, QString> cabinets;
    // Keyed by LastSequence; a later row with the same LastSequence replaces the earlier one.
    for (const QStringList& row : *media)
        if (row.size() == 3)
            cabinets[row.at(1).toInt()] = row.at(2);
    // Cabinet members carry the File key as their name, so the keys are what ExtractCabinetMembers
    // looks for.
    QHash<QString, QSet<QString>> wanted;  // cabinet -> file keys
    for (PackageFile& file : m_files) {
        // lower_bound finds the first medium whose LastSequence is at least the file's: with media
        // at 10 and 20, a file at 15 comes from the medium ending at 20, and a file at 21 from
        // none.
        const auto medium = cabinets.lower_bound(file.sequence);
        if (medium == cabinets.end()) {
            Log(QStringLiteral("file %1 is on no medium").arg(file.key));
            return false;
        }
        // An empty Cabinet column marks files stored uncompressed in the source tree.
        if (medium->second.isEmpty()) {
            // Not compressed: the file lies beside the package in its source folder.
            QStringList parts = m_sources.value(m_components.at(file.component).directory);
            parts.append(file.name);
            // Written on a system whose names ignore case: looked up so too.
            file.extracted = ResolvePathIgnoringCase(m_packageFolder + u'/' + parts.join(u'/'));
            // An uncompressed file that is missing fails the run before anything is written.
            if (!QFileInfo(file.extracted).isFile()) {
                Log(QStringLiteral("source file %1 is missing").arg(file.extracted));
                return false;
            }
            continue;
        }
        // Files are grouped by cabinet, so each cabinet is read and extracted once.
        wanted[medium->second].insert(file.key);
    }
    int index = 0;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        const QString& cabinet = it.key();
        QByteArray bytes;
        // A leading '#' names a stream inside the package; otherwise the cabinet is a file beside
        // the package.
        if (cabinet.startsWith(u'#')) {
            const auto stream = m_db.Stream(cabinet.mid(1), kMaxCabinetBytes);
            if (!stream) {
                Log(QStringLiteral("embedded cabinet %1 is missing").arg(cabinet));
                return false;
            }
            bytes = *stream;
        } else {
            const auto name = PackageFileName(cabinet);
            // With an unusable name the path falls back to the package folder, but the !name test
            // below rejects it first.
            QFile file(ResolvePathIgnoringCase(m_packageFolder + u'/' + name.value_or(QString())));
            // The size is checked before readAll, which reads the whole cabinet into memory.
            if (!name || file.size() > kMaxCabinetBytes || !file.open(QIODevice::ReadOnly)) {
                Log(QStringLiteral("cabinet %1 is missing").arg(cabinet));
                return false;
            }
            bytes = file.readAll();
        }
        // Each cabinet gets its own folder, since member file names restart at member0 in each
        // extraction.
        const QString folder = tempFolder + QStringLiteral("/cab%1").arg(index++);
        QDir().mkpath(folder);
        QHash<QString, QString> extracted;
        QString reason;
        if (!ExtractCabinetMembers(bytes, it.value(), folder, &extracted, &reason)) {
            Log(QStringLiteral("cabinet %1 cannot be read: %2").arg(cabinet, reason));
            return false;
        }
        // Every file wanted from this cabinet must have come out of it; an empty path means it was
        // not found.
        for (PackageFile& file : m_files) {
            if (!it.value().contains(file.key))
                continue;
            file.extracted = extracted.value(file.key);
            if (file.extracted.isEmpty()) {
                Log(QStringLiteral("cabinet %1 does not hold %2").arg(cabinet, file.key));
                return false;
            }
        }
    }
    return true;
}

// Opens the target folder, making what is missing: the root as it stands, each
// folder below it without following a link that already sits there.
std::optional<int> InstallRun::OpenFolder(const TargetFolder& folder)
{
    QStringList missing;
    // Collects, top first, the ancestors of root that do not exist yet, so their creation is
    // journalled: root /a/b/c with only /a present gives [/a/b, /a/b/c].
    for (QString at = folder.root; !QFileInfo::exists(at);) {
        missing.prepend(at);
        const QString up = QFileInfo(at).absolutePath();
        // absolutePath of the filesystem root is the root itself, which ends the climb.
        if (up == at)
            break;
        at = up;
    }
    // The root is made with mkpath, unlike the parts below it, which are made one at a time
    // through descriptors.
    if (!QDir().mkpath(folder.root))
        return std::nullopt;
    // Journalled only after mkpath succeeds; a failed mkpath records nothing.
    for (const QString& made : missing)
        m_journal.push_back({JournalEntry::CreatedFolder, made, {}, {}, {}, {}, {}});
    FolderFd fd(::open(QFile::encodeName(folder.root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0)
        return std::nullopt;
    QString path = folder.root;
    for (const QString& part : folder.parts) {
        const QByteArray name = QFile::encodeName(part);
        path += u'/' + part;
        // mkdirat creates the part relative to the open parent. EEXIST means something is already
        // there, and the openat below tells a folder from anything else.
        if (::mkdirat(fd.get(), name.constData(), 0755) == 0)
            m_journal.push_back({JournalEntry::CreatedFolder, path, {}, {}, {}, {}, {}});
        else if (errno != EEXIST)
            return std::nullopt;
        // O_NOFOLLOW fails on a symbolic link and O_DIRECTORY on a non-folder, so each step opens
        // a real folder inside the one opened before.
        FolderFd next(::openat(fd.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.get() < 0) {
            Log(QStringLiteral("%1 is not a folder of its own (a link or a file)").arg(path));
            return std::nullopt;
        }
        // Move assignment swaps, so the parent's descriptor is closed when next goes out of scope.
        fd = std::move(next);
    }
    // fd closes its own descriptor on return, so a duplicate is handed out; the caller owns it.
    const int result = ::dup(fd.get());
    if (result < 0)
        return std::nullopt;
    return result;
}

bool InstallRun::WriteFile(const PackageFile& file, qint64* size)
{
    const auto folderFd = OpenFolder(m_targets.value(m_components.at(file.component).directory));
    if (!folderFd)
        return false;
    // Wraps the returned descriptor so it is closed on every return.
    FolderFd folder(*folderFd);
    const QByteArray name = QFile::encodeName(file.name);
    const QString target = m_filePaths.value(file.key);

    // A file that is there already is kept aside, so a rollback puts it back.
    struct stat st {};
    // With AT_SYMLINK_NOFOLLOW a link at the name is reported as a link, and the test below
    // refuses it.
    if (::fstatat(folder.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(st.st_mode)) {
            Log(QStringLiteral("%1 is there already and is not a file").arg(target));
            return false;
        }
        const int oldFd = ::openat(folder.get(), name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        QFile old;
        if (oldFd < 0 || !old.open(oldFd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return false;
        if (!m_backups)
            m_backups = std::make_unique<QTemporaryDir>();
        // The backup is named by the journal index, which is unique within the run.
        const QString backup = m_backups->filePath(QString::number(m_journal.size()));
        QFile copy(backup);
        // If the copy cannot be made, nothing is journalled for this file and the run fails before
        // the file is touched.
        if (!m_backups->isValid() || !copy.open(QIODevice::WriteOnly) || copy.write(old.readAll()) < 0)
            return false;
        m_journal.push_back({JournalEntry::ReplacedFile, target, backup, {}, {}, {}, {}});
    } else {
        // Journalled before the file is created, so a failure after creation still removes it on
        // rollback.
        m_journal.push_back({JournalEntry::CreatedFile, target, {}, {}, {}, {}, {}});
    }
    // O_TRUNC rewrites the file in place; O_NOFOLLOW refuses a link at the name here too.
    const int outFd = ::openat(folder.get(), name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                               0644);
    QFile out;
    if (outFd < 0 || !out.open(outFd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
        return false;
    QFile in(file.extracted);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    *size = 0;
    while (!in.atEnd()) {
        // Copies in 1 MiB pieces; an empty read before the end or a short write fails the file.
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
        *size += chunk.size();
    }
    // flush writes Qt's buffer to the descriptor; its result reports whether that last write
    // succeeded.
    return out.flush();
}

// Formats a value as the installer does for the Registry table: [Property],
// [#file] and [!file] (installed path), [$component] (its folder), [\x] (x)
// and [~] (the separator of a multi-string). An unknown reference is empty.
QString InstallRun::Format(const QString& text) const
{
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        // A '[' with no later ']' is copied as it stands, like every other character outside
        // brackets.
        const qsizetype close = c == u'[' ? text.indexOf(u']', i + 1) : -1;
        if (close < 0) {
            out += c;
            ++i;
            continue;
        }
        // [~] becomes a NUL, which WriteRegistry splits on to make a multi-string; [#key] and
        // [!key] both give the installed path, and an unknown key gives an empty string.
        const QString ref = text.mid(i + 1, close - i - 1);
        // [\x] gives x itself, so "[\[]" yields a single '['.
        if (ref.startsWith(u'\\') && ref.size() == 2)
            out += ref.at(1);
        else if (ref == QLatin1String("~"))
            out += QChar(0);
        else if (ref.startsWith(u'#') || ref.startsWith(u'!'))
            out += m_filePaths.value(ref.mid(1));
        else if (ref.startsWith(u'$')) {
            // [$component] gives the component's folder with a trailing slash; an unchosen
            // component gives nothing.
            const auto it = m_components.find(ref.mid(1));
            if (it != m_components.end())
                out += m_targets.value(it->second.directory).path() + u'/';
        } else
            out += m_properties.value(ref);
        // Scanning resumes after the ']', and inserted text is never formatted again, so a
        // property value containing "[X]" is copied as it is.
        i = close + 1;
    }
    return out;
}

bool InstallRun::SetRegistryValue(Registry::Hive hive, const QString& key, const QString& name,
                                  const Registry::Value& v)
{
    // A new key is journalled before its value, so in reverse the value is undone first and the
    // key then deleted.
    if (!Registry::keyExists(hive, key))
        m_journal.push_back({JournalEntry::RegistryKey, {}, {}, hive, key, {}, {}});
    // The previous value is read before the write, so a rollback can restore it, or delete the
    // value when there was none.
    JournalEntry entry{JournalEntry::RegistryValue, {}, {}, hive, key, name, Registry::value(hive, key, name)};
    // Journalled even when the write then fails; rollback then restores or deletes the value, as
    // for a write that succeeded.
    m_journal.push_back(entry);
    return Registry::setValue(hive, key, name, v) == Registry::Status::Ok;
}

bool InstallRun::WriteRegistry()
{
    // A package without a Registry table has nothing to write, which is not a failure.
    if (!m_db.HasTable(QStringLiteral("Registry")))
        return true;
    const auto rows = m_db.Select(
        QStringLiteral("SELECT `Registry`, `Root`, `Key`, `Name`, `Value`, `Component_` FROM `Registry`"));
    if (!rows)
        return false;
    for (const QStringList& row : *rows) {
        if (row.size() != 6 || !m_components.count(row.at(5)))
            continue;
        const int root = row.at(1).toInt();
        // Root -1 uses the hive of the install scope; 0, 1 and 2 pick a fixed hive; any other root
        // is logged and skipped.
        Registry::Hive hive = m_hive;
        if (root == 0)
            hive = Registry::Hive::ClassesRoot;
        else if (root == 1)
            hive = Registry::Hive::CurrentUser;
        else if (root == 2)
            hive = Registry::Hive::LocalMachine;
        else if (root != -1) {
            Log(QStringLiteral("registry value %1 not written: its root %2 is not kept here").arg(row.at(0), row.at(1)));
            continue;
        }
        const QString key = Format(row.at(2));
        const QString name = row.at(3);
        const QString raw = row.at(4);
        // Name +, - or * with no value only marks creating or removing a key, so such rows write
        // nothing.
        if ((name == QLatin1String("+") || name == QLatin1String("-") || name == QLatin1String("*")) && raw.isEmpty()) {
            Log(QStringLiteral("registry key %1 only created or removed: nothing to write").arg(key));
            continue;
        }
        Registry::Value v;
        // Prefixes: #x or #X is hex binary, #% an expandable string, ## a string starting with
        // '#', and a single # a DWORD; anything else is a string, or a multi-string when [~]
        // produced a NUL.
        if (raw.startsWith(QLatin1String("#x")) || raw.startsWith(QLatin1String("#X"))) {
            v = Registry::Value::fromBinary(QByteArray::fromHex(Format(raw.mid(2)).toLatin1()));
        } else if (raw.startsWith(QLatin1String("#%"))) {
            v = Registry::Value::fromString(Format(raw.mid(2)), Registry::ValueType::ExpandString);
        } else if (raw.startsWith(QLatin1String("##"))) {
            // mid(1) keeps one '#', so "##abc" is stored as "#abc".
            v = Registry::Value::fromString(Format(raw.mid(1)));
        } else if (raw.startsWith(u'#')) {
            // toLongLong gives 0 for unparsable text, and the cast keeps the low 32 bits, so "#-1"
            // becomes 0xFFFFFFFF.
            v = Registry::Value::fromDWord(uint32_t(Format(raw.mid(1)).toLongLong()));
        } else {
            const QString text = Format(raw);
            // SkipEmptyParts drops empty pieces, so a leading or trailing [~] adds no empty
            // string.
            if (text.contains(QChar(0)))
                v = Registry::Value::fromMultiString(text.split(QChar(0), Qt::SkipEmptyParts));
            else
                v = Registry::Value::fromString(text);
        }
        Send(MessageActionData, QStringLiteral("Key: %1, Name: %2").arg(key, name));
        if (!SetRegistryValue(hive, key, name, v))
            return false;
    }
    return true;
}

bool InstallRun::Record()
{
    for (const auto& [key, component] : m_components) {
        // Codes that are not GUIDs are passed over, and their components get no key.
        const auto uuid = ComponentUuid(component.code);
        if (!uuid)
            continue;  // a component without a code is not registered
        // The key path defaults to the component's folder with a trailing slash; a KeyPath naming
        // an installed file gives that file's path instead.
        QString keyPath = m_targets.value(component.directory).path() + u'/';
        if (m_filePaths.contains(component.keyPath))
            keyPath = m_filePaths.value(component.keyPath);
        const QString regKey = InstalledComponentKey(*uuid);
        if (!SetRegistryValue(m_hive, regKey, InstalledComponentPathValue(), Registry::Value::fromString(keyPath))
            || !SetRegistryValue(m_hive, regKey, QStringLiteral("State"), Registry::Value::fromDWord(ComponentStateLocal))
            || !SetRegistryValue(m_hive, regKey, QStringLiteral("Product"), Registry::Value::fromString(m_productCode)))
            return false;
    }
    // Without a ProductCode only the component keys are written, and the run still succeeds.
    if (m_productCode.isEmpty())
        return true;
    const QString productKey = InstalledProductKey(m_productCode);
    // State 5 is the value that QueryProductState tests for an installed product.
    return SetRegistryValue(m_hive, productKey, QStringLiteral("State"), Registry::Value::fromDWord(5))
        && SetRegistryValue(m_hive, productKey, QStringLiteral("AssignmentType"),
                            Registry::Value::fromString(m_allUsers ? QStringLiteral("1") : QStringLiteral("0")))
        && SetRegistryValue(m_hive, productKey, QStringLiteral("ProductName"),
                            Registry::Value::fromString(m_properties.value(QStringLiteral("ProductName"))))
        && SetRegistryValue(m_hive, productKey, QStringLiteral("LocalPackage"),
                            Registry::Value::fromString(m_db.Path()));
}

void InstallRun::LogNotPerformed()
{
    struct Kind
    {
        const char* table;
        const char* column;
        const char* what;
    };
    // Tables whose rows are not acted on; each row is logged by its key column.
    static const Kind kinds[] = {
        {"CustomAction", "Action", "custom action %1 not run: this installer runs no custom actions"},
        {"ServiceInstall", "ServiceInstall", "service %1 not installed: this installer installs no services"},
        {"Shortcut", "Shortcut", "shortcut %1 not created: this installer creates no shortcuts"},
    };
    for (const Kind& kind : kinds) {
        if (!m_db.HasTable(QLatin1String(kind.table)))
            continue;
        const auto rows = m_db.Select(QStringLiteral("SELECT `%1` FROM `%2`")
                                          .arg(QLatin1String(kind.column), QLatin1String(kind.table)));
        // An unreadable table logs nothing.
        for (const QStringList& row : rows.value_or(QList<QStringList>{}))
            Log(QString::fromLatin1(kind.what).arg(row.value(0)));
    }
}

void InstallRun::Rollback()
{
    // Reverse order undoes later changes first: files before the folders they sit in, values
    // before the keys made for them.
    for (auto it = m_journal.rbegin(); it != m_journal.rend(); ++it) {
        switch (it->kind) {
        case JournalEntry::CreatedFolder:
            // rmdir removes only an empty folder, so a folder that has gained other entries stays.
            QDir().rmdir(it->path);
            break;
        case JournalEntry::CreatedFile:
            ::unlink(QFile::encodeName(it->path).constData());
            break;
        case JournalEntry::ReplacedFile: {
            // The folder was opened without links when the file was replaced; put the old bytes back.
            QFile backup(it->backup);
            if (backup.open(QIODevice::ReadOnly)) {
                // Opened without O_CREAT, so a file removed since the install is not made again.
                const int fd = ::open(QFile::encodeName(it->path).constData(),
                                      O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
                QFile out;
                if (fd >= 0 && out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
                    out.write(backup.readAll());
            }
            break;
        }
        case JournalEntry::RegistryValue:
            if (it->previous)
                Registry::setValue(it->hive, it->key, it->name, *it->previous);
            else
                Registry::deleteValue(it->hive, it->key, it->name);
            break;
        case JournalEntry::RegistryKey:
            Registry::deleteKey(it->hive, it->key);
            break;
        }
    }
    // Cleared, so a second Rollback has nothing left to undo.
    m_journal.clear();
    Log(QStringLiteral("rolled back"));
}

} // namespace

QString InstalledProductKey(const QString& productCode)
{
    // The code is canonicalised, so every spelling of one GUID reaches the same key.
    return QStringLiteral("Software\\Installer\\Products\\") + CanonicalCode(productCode);
}

CEmulatedInstaller::CEmulatedInstaller() = default;
CEmulatedInstaller::~CEmulatedInstaller() = default;

uint32_t CEmulatedInstaller::OpenPackageEx(const QString& path, uint32_t, PackageHandle* handle)
{
    if (!QFileInfo(path).isFile())
        return ResultPackageOpenFailed;
    // The database is opened before the lock is taken, so a slow open does not hold up other
    // calls.
    auto db = std::make_shared<CMsiDatabase>();
    if (!db->Open(path))
        return ResultPackageInvalid;
    QMutexLocker lock(&m_mutex);
    // Each open takes the next handle number; the database lives as long as some shared_ptr still
    // holds it.
    const PackageHandle h = m_nextHandle++;
    m_packages.insert(h, db);
    if (handle)
        *handle = h;
    return ResultSuccess;
}

uint32_t CEmulatedInstaller::CloseHandle(PackageHandle handle)
{
    QMutexLocker lock(&m_mutex);
    // A handle that is not open gives ResultInvalidHandle.
    return m_packages.remove(handle) ? ResultSuccess : ResultInvalidHandle;
}

uint32_t CEmulatedInstaller::GetProductProperty(PackageHandle handle, const QString& name, QString* value)
{
    std::shared_ptr<CMsiDatabase> db;
    {
        QMutexLocker lock(&m_mutex);
        // The shared_ptr is copied under the lock, so a concurrent CloseHandle cannot free the
        // database during the query.
        db = m_packages.value(handle);
    }
    if (!db)
        return ResultInvalidHandle;
    // The name is bound as a parameter; an absent property gives ResultUnknownProperty.
    const auto rows = db->Select(QStringLiteral("SELECT `Value` FROM `Property` WHERE `Property` = ?"), {name});
    if (!rows || rows->isEmpty())
        return ResultUnknownProperty;
    if (value)
        *value = rows->first().value(0);
    return ResultSuccess;
}

ProductState CEmulatedInstaller::QueryProductState(const QString& productCode)
{
    // The per-user hive is checked first; State 5 in either hive counts as installed.
    for (const auto hive : {Registry::Hive::CurrentUser, Registry::Hive::LocalMachine}) {
        const auto state = Registry::dwordValue(hive, InstalledProductKey(productCode), QStringLiteral("State"));
        if (state && *state == 5)
            return ProductState::Default;
    }
    return ProductState::Unknown;
}

uint32_t CEmulatedInstaller::GetProductInfo(const QString& productCode, const QString& attribute, QString* value)
{
    for (const auto hive : {Registry::Hive::CurrentUser, Registry::Hive::LocalMachine}) {
        const QString key = InstalledProductKey(productCode);
        // The first hive holding the product key answers; a missing attribute there returns
        // ResultUnknownProperty without checking the other hive.
        if (!Registry::keyExists(hive, key))
            continue;
        const auto v = Registry::value(hive, key, attribute);
        if (!v)
            return ResultUnknownProperty;
        if (value)
            *value = v->type == Registry::ValueType::DWord ? QString::number(v->number) : v->text;
        return ResultSuccess;
    }
    return ResultUnknownProduct;
}

uint32_t CEmulatedInstaller::GetProductCode(const QString& componentCode, QString* productCode)
{
    const auto uuid = ComponentUuid(componentCode);
    if (!uuid)
        return ResultInvalidName;
    for (const auto hive : {Registry::Hive::CurrentUser, Registry::Hive::LocalMachine}) {
        // The first non-empty Product value wins, user hive first.
        const QString product = Registry::stringValue(hive, InstalledComponentKey(*uuid), QStringLiteral("Product"));
        if (!product.isEmpty()) {
            if (productCode)
                *productCode = product;
            return ResultSuccess;
        }
    }
    return ResultUnknownProduct;
}

int CEmulatedInstaller::LocateComponent(const QString& componentCode, QString* path)
{
    const auto uuid = ComponentUuid(componentCode);
    if (!uuid)
        return int(ProductState::Unknown);
    const QString found = Msi::LocateComponent(*uuid);
    if (found.isEmpty())
        return int(ProductState::Unknown);
    if (path)
        *path = found;
    return ComponentStateLocal;
}

int CEmulatedInstaller::GetComponentPath(const QString& productCode, const QString& componentCode, QString* path)
{
    // Both codes are canonicalised before comparing, so braces and case do not matter; a component
    // of another product gives Unknown.
    QString product;
    if (GetProductCode(componentCode, &product) != ResultSuccess
        || CanonicalCode(product) != CanonicalCode(productCode))
        return int(ProductState::Unknown);
    return LocateComponent(componentCode, path);
}

uint32_t CEmulatedInstaller::InstallProduct(const QString& packagePath, const QString& propertyString)
{
    ExternalUiHandler handler;
    uint32_t filter = 0;
    QString logFile;
    {
        // The settings are copied under the lock so the run itself holds none; a SetExternalUI
        // call during a run affects only later runs.
        QMutexLocker lock(&m_mutex);
        handler = m_handler;
        filter = m_filter;
        logFile = m_logFile;
    }
    QStringList log;
    // The result is appended to the run's lines before they are written.
    const uint32_t result = InstallRun(handler, filter, &log).Run(packagePath, propertyString);
    log.append(QStringLiteral("result %1").arg(result));
    if (!logFile.isEmpty()) {
        QFile file(logFile);
        if (file.open(QIODevice::Append | QIODevice::Text)) {
            // Taken once when the run has ended, so every line of a run carries the same stamp; a
            // log file that cannot be opened gets nothing.
            const QString stamp = QDateTime::currentDateTime().toString(Qt::ISODate);
            for (const QString& line : log)
                file.write((stamp + QLatin1String(" ") + line + u'\n').toUtf8());
        }
    }
    return result;
}

ExternalUiHandler CEmulatedInstaller::SetExternalUI(ExternalUiHandler handler, uint32_t filter)
{
    QMutexLocker lock(&m_mutex);
    // The previous handler is moved out and returned to the caller.
    ExternalUiHandler before = std::move(m_handler);
    m_handler = std::move(handler);
    m_filter = filter;
    return before;
}

uint32_t CEmulatedInstaller::SetInternalUI(uint32_t level)
{
    QMutexLocker lock(&m_mutex);
    const uint32_t before = m_uiLevel;
    m_uiLevel = level;
    return before;
}

uint32_t CEmulatedInstaller::EnableLog(uint32_t, const QString& logFile)
{
    QMutexLocker lock(&m_mutex);
    m_logFile = logFile;
    return ResultSuccess;
}

InstallerService& SystemInstaller()
{
    // One installer per process, made on first use; a function-local static is initialised once
    // even with concurrent first calls.
    static CEmulatedInstaller installer;
    return installer;
}

std::optional<QString> InstallerErrorText(uint32_t result)
{
    switch (result) {
    case ResultInstallUserExit:
        return QStringLiteral("The installation was cancelled by the user.");
    case ResultInstallFailure:
        return QStringLiteral("A fatal error occurred during the installation.");
    case ResultPackageOpenFailed:
        return QStringLiteral("The installation package could not be opened. Check that the package exists and "
                              "that you may read it.");
    case ResultPackageInvalid:
        return QStringLiteral("The installation package could not be opened: it is not a valid installer package.");
    case ResultInvalidCommandLine:
        return QStringLiteral("The installation was given properties that cannot be read.");
    default:
        // Results without a message here give nullopt.
        return std::nullopt;
    }
}

} // namespace Msi
