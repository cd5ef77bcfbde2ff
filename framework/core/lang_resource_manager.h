#pragma once

// The one process-wide object through which every dialog text, menu, string
// and other resource is found in the chosen user-interface language.
//
// Modules are searched in order: the program's own bundle (compiled into the
// executable), then at most one language bundle "<program folder>/<language
// id>/<program>.rcc" loaded by SetLanguage. Strings, dialogs and menus are
// searched language by language: the current language in every module, then
// the fallback language (1033), then the neutral language; strings finally in
// any other language a module has. Other resources come from the first module
// that holds them.

#include "platform/resources/resource_lookup.h"
#include "platform/resources/resource_module.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

class CLangResourceManager final : public Resources::ResourceLookup
{
public:
    using ModulePtr = std::shared_ptr<Resources::ResourceModule>;

    static constexpr uint16_t FallbackLanguage = 1033;

    // program may be null (an executable without a bundle). programFolder is
    // where language bundles are looked for, programTitle their file title.
    CLangResourceManager(ModulePtr program, const QString& programFolder, const QString& programTitle);
    ~CLangResourceManager() override;

    // Switches to the language. When it is built into the program nothing
    // else is tried; otherwise the first language bundle found among the
    // requested language, the user's and the system's interface language
    // (each also as its primary language) and 2048 is loaded, and the locale
    // set to that candidate. Without any bundle the program's own resources
    // serve and the locale stays. The language already current does nothing.
    // Drops the language bundle (unregistering it once nobody holds it); the
    // next SetLanguage loads again. The process-wide manager does this when
    // the application object goes, while Qt's resource registry still exists.
    void ReleaseLanguageLibrary();
    void SetLanguage(uint16_t language);
    // Stores the locale (0: the stored one) and decides the layout direction
    // (right to left for Arabic and Hebrew). Returns the locale set.
    uint32_t SetLocale(uint32_t locale);

    uint16_t GetLanguage() const;
    uint32_t GetLocale() const;
    uint16_t GetFallbackLanguage() const { return FallbackLanguage; }
    QString GetProgramFolder() const { return m_programFolder; }
    QString GetProgramTitle() const { return m_programTitle; }
    // The modules searched, in order.
    QList<ModulePtr> GetModules() const;
    ModulePtr GetLanguageLibrary() const;
    // The languages built into the program's own bundle.
    QList<uint16_t> GetBuiltInLanguages() const;

    // The candidates SetLanguage tries for a language not built in, in order.
    QList<uint32_t> LanguageCandidates(uint16_t language) const;

    // First module holding the resource in exactly that language; type and
    // name as in ResourceModule::has. Language 0 applies the neutral fallback
    // (the interface language, neutral, current, fallback, then any).
    ModulePtr FindResourceModule(const QString& name, const QString& type, uint16_t language) const;
    ModulePtr FindLangResourceHandle(const QString& name, const QString& type) const
    {
        return FindResourceModule(name, type, 0);
    }

    std::optional<QString> FindLangString(uint32_t id) const;
    // One module: current, fallback, neutral, then its other languages ascending.
    std::optional<QString> FindString(const Resources::ResourceModule& module, uint32_t id) const;
    static std::optional<QString> LoadStringFromModule(const Resources::ResourceModule& module, uint32_t id,
                                                       uint16_t language);

    std::optional<Resources::Dialog> LoadDialogTemplate(uint32_t id) const;
    std::optional<Resources::Menu> LoadMenu(uint32_t id) const;

    // Finds a file that exists per language: <folder>/<id>/<file>,
    // <folder>/<ABBR>/<file>, <folder>/<title><ABBR>.<ext>, <folder>/<file>.
    // An empty folder is the program folder; language 0 the current one.
    // True with folder replaced by the path found; false with folder emptied.
    bool FindLanguageFile(QString& folder, const QString& file, uint16_t language = 0) const;

    // Resources::ResourceLookup
    std::optional<QString> string(uint32_t id) const override { return FindLangString(id); }
    std::optional<Resources::Menu> menu(uint32_t id) const override { return LoadMenu(id); }
    std::optional<Resources::Dialog> dialog(uint32_t id) const override { return LoadDialogTemplate(id); }
    std::optional<Resources::Toolbar> toolbar(uint32_t id) const override;
    std::optional<Resources::AcceleratorTable> accelerators(uint32_t id) const override;
    std::optional<QByteArray> custom(const QString& name, const QString& type) const override;
    using Resources::ResourceLookup::custom;

private:
    // Languages a neutral look-up tries in one module, in order.
    QList<uint16_t> neutralOrder(const Resources::ResourceModule& module) const;
    // Current, fallback (when it differs) and neutral.
    QList<uint16_t> primaryOrder() const;
    // The first language of primaryOrder in which a module holds the resource.
    template<typename Get>
    auto loadInPrimaryOrder(uint32_t id, uint16_t type, Get get) const
        -> decltype(get(std::declval<const Resources::ResourceModule&>(), uint16_t{}));
    // From the first module that holds the resource, in neutralOrder.
    template<typename Get>
    auto loadNeutral(const QString& name, const QString& type, Get get) const
        -> decltype(get(std::declval<const Resources::ResourceModule&>(), uint16_t{}));

    const QString m_programFolder;
    const QString m_programTitle;
    mutable QMutex m_mutex;
    ModulePtr m_program;
    ModulePtr m_library;
    QList<ModulePtr> m_modules;
    uint16_t m_language = 0;
    uint32_t m_locale = 0x0400;
};

// The process-wide manager over the program's own bundle and the executable's
// folder; it is the current resource lookup from its first use on.
CLangResourceManager& GetLangResourceManager();
CLangResourceManager::ModulePtr FindLangResourceHandle(const QString& name, const QString& type);
std::optional<QString> FindLangString(uint32_t id);
// The same, empty when no bundle has the string.
QString LangString(uint32_t id);
