#pragma once

// A module is one loaded resource bundle: the program's own bundle compiled
// into the executable, or a language bundle file "<program folder>/<language
// id>/<program>.rcc" registered with the Qt resource system while the module
// lives. A bundle holds one compiled XML file per language ("<language id>.xml")
// and the custom resources' data under "files/".

#include "platform/resources/resource_data.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace Resources {

class ResourceModule
{
public:
    ~ResourceModule();
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    // The bundle under a resource root (":/tessaly/Editor"). Null when the
    // root holds no language or a language file cannot be read; *error says why.
    static std::shared_ptr<ResourceModule> fromRoot(const QString& root, QString* error = nullptr);
    // A language bundle file; it stays registered until the module is destroyed.
    // Null (with *error) when the file is missing or not a valid bundle.
    static std::shared_ptr<ResourceModule> fromFile(const QString& rccPath, QString* error = nullptr);

    // The program's own bundle, as the build registered it, or null when the
    // executable has none or its root holds no language file. Loaded once and
    // kept; each language file is read when that language is first looked up,
    // since a program runs in one language and need not parse the others to
    // show its frame. A language file that cannot be read then counts as a
    // language the bundle lacks (with a warning).
    static std::shared_ptr<ResourceModule> program();
    // Name of the program's own bundle ("Duzedorivu"), empty when there is none.
    static QString programName();
    // Called by the code that the build generates for the program's own bundle.
    static bool registerProgramBundle(const QString& programName, const QString& root);

    QString root() const { return m_root; }
    QString filePath() const { return m_filePath; } // empty for a compiled-in bundle

    // Languages the module holds, ascending.
    QList<uint16_t> languages() const;
    bool hasLanguage(uint16_t language) const;

    // Look-ups in exactly one language; nothing when the module lacks the
    // language or the resource. An empty string entry counts as missing.
    std::optional<QString> string(uint16_t language, uint32_t id) const;
    std::optional<Menu> menu(uint16_t language, uint32_t id) const;
    std::optional<Dialog> dialog(uint16_t language, uint32_t id) const;
    std::optional<Toolbar> toolbar(uint16_t language, uint32_t id) const;
    std::optional<AcceleratorTable> accelerators(uint16_t language, uint32_t id) const;
    std::optional<QByteArray> custom(uint16_t language, const QString& type, const QString& name) const;
    bool hasCustom(uint16_t language, const QString& type, const QString& name) const;
    // Whether the language holds a resource of any kind: type and name as
    // numbers in decimal or names; the types Type::Menu, Dialog, Accelerator
    // and Toolbar with a numeric name look at those tables, others at the
    // custom resources. Strings are never found this way.
    bool has(uint16_t language, const QString& type, const QString& name) const;

    // The languages in which the module has the string, ascending.
    QList<uint16_t> stringLanguages(uint32_t id) const;

private:
    // One language file of the bundle; read at once or on first use.
    struct LanguageFile
    {
        uint16_t language = 0;
        QString path;
        bool read = false;
        std::unique_ptr<LanguageResources> resources; // null until read, or when unreadable
    };

    ResourceModule() = default;
    // The bundle's language files, ascending; each read now unless deferred.
    static std::shared_ptr<ResourceModule> scan(const QString& root, bool deferReading, QString* error);
    // Reads a language file; false (with *error) when it cannot be read or
    // holds another language.
    static bool readLanguageFile(LanguageFile& file, QString* error);
    const LanguageResources* resources(uint16_t language) const;

    QString m_root;
    QString m_filePath;
    QString m_mapRoot; // where a bundle file is registered
    mutable QMutex m_readMutex;
    mutable std::vector<LanguageFile> m_languages; // ascending by language
};

} // namespace Resources
