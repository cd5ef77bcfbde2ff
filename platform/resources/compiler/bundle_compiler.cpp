/*
 * Turns resource XML sources into a Qt resource bundle. readAll loads and checks every source.
 * compile then merges the sources per language, with the earlier source winning each duplicate id,
 * and writes one XML file per language into the output folder. It also writes a .qrc file that
 * lists those files and the custom files they refer to under the given prefix, plus, when asked, a
 * Make-style rule naming every input.
 */
#include "platform/resources/compiler/bundle_compiler.h"

#include "platform/save/safe_save.h"

#include "platform/resources/resource_xml_reader.h"
#include "platform/resources/resource_xml_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QXmlStreamWriter>

namespace Resources {

namespace {

struct Source
{
    QString path;
    int expectedLanguage = -1;
    LanguageResources resources;
};

// Reads every input even after one fails, so all faults are reported in one run; out gets only the
// sources that read and matched their language.
bool readAll(const QList<BundleCompileOptions::Input>& inputs, QList<Source>& out, QStringList* errors)
{
    const ResourceXmlReader reader;
    bool ok = true;
    for (const BundleCompileOptions::Input& input : inputs) {
        const QString& path = input.path;
        Source s;
        s.path = QFileInfo(path).absoluteFilePath();
        s.expectedLanguage = input.expectedLanguage;
        const ReadResult r = reader.read(s.path, s.resources, true);
        if (!r.ok) {
            errors->append(r.describe(path));
            ok = false;
            continue;
        }
        // An expected language below zero accepts any language.
        if (s.expectedLanguage >= 0 && s.resources.language != s.expectedLanguage) {
            errors->append(QStringLiteral("%1:1:1: holds language %2, expected %3")
                               .arg(path)
                               .arg(s.resources.language)
                               .arg(s.expectedLanguage));
            ok = false;
            continue;
        }
        out.append(std::move(s));
    }
    return ok;
}

template<typename K, typename V>
void mergeInto(QHash<K, V>& into, const QHash<K, V>& from)
{
    // Keeps whatever into already holds, so the source read first wins each duplicate key and the
    // order of the sources is their priority.
    for (auto it = from.cbegin(); it != from.cend(); ++it) {
        if (!into.contains(it.key()))
            into.insert(it.key(), it.value());
    }
}

bool saveText(const QString& path, const QByteArray& bytes, QStringList* errors)
{
    const SafeSave::Error error = SafeSave::SaveBytes(path, bytes);
    if (error.failed()) {
        errors->append(QStringLiteral("%1: cannot write: %2").arg(path, error.text()));
        return false;
    }
    return true;
}

QByteArray escapeDep(const QString& path)
{
    QByteArray b = QFile::encodeName(path);
    b.replace("\\", "\\\\").replace(" ", "\\ ").replace("$", "$$").replace("#", "\\#");
    return b;
}

} // namespace

bool BundleCompiler::check(const QStringList& sources, QStringList* errors) const
{
    QList<BundleCompileOptions::Input> inputs;
    // -1 asks for no language check; the read sources are discarded and only the errors and the
    // result count.
    for (const QString& path : sources)
        inputs.append({path, -1});
    QList<Source> read;
    return readAll(inputs, read, errors);
}

bool BundleCompiler::compile(const BundleCompileOptions& options, QStringList* errors) const
{
    QList<Source> sources;
    if (!readAll(options.sources, sources, errors))
        return false;
    // Reached only when every source read without fault, so an empty list here means none was
    // given.
    if (sources.isEmpty()) {
        errors->append(QStringLiteral("no sources given"));
        return false;
    }

    // One merged set per language, each custom file given a name of its own in the bundle.
    QMap<uint16_t, LanguageResources> merged;
    QMap<QString, QString> files; // alias in the bundle -> file on disk
    for (const Source& s : sources) {
        LanguageResources& into = merged[s.resources.language];
        into.language = s.resources.language;
        mergeInto(into.strings, s.resources.strings);
        mergeInto(into.menus, s.resources.menus);
        mergeInto(into.accelerators, s.resources.accelerators);
        mergeInto(into.toolbars, s.resources.toolbars);
        mergeInto(into.dialogs, s.resources.dialogs);
        const QDir base = QFileInfo(s.path).absoluteDir();
        for (auto it = s.resources.customFiles.cbegin(); it != s.resources.customFiles.cend(); ++it) {
            // A custom file id already merged from an earlier source keeps that source's file.
            if (into.customFiles.contains(it.key()))
                continue;
            // The alias numbers a language's custom files in merge order: the third one merged for
            // language 7 gets "files/7/2".
            const QString alias = QStringLiteral("files/%1/%2").arg(into.language).arg(into.customFiles.size());
            into.customFiles.insert(it.key(), alias);
            // Relative file names resolve against the folder of the source that names them.
            files.insert(alias, QDir::cleanPath(base.absoluteFilePath(it.value())));
        }
    }

    if (!QDir().mkpath(options.outputDir)) {
        errors->append(QStringLiteral("%1: cannot create the folder").arg(options.outputDir));
        return false;
    }
    const ResourceXmlWriter writer;
    QByteArray qrc;
    QXmlStreamWriter xml(&qrc);
    xml.setAutoFormatting(true);
    xml.writeStartElement(QStringLiteral("RCC"));
    xml.writeStartElement(QStringLiteral("qresource"));
    xml.writeAttribute(QStringLiteral("prefix"), options.prefix);
    // QMap iterates in ascending language order, so the language files are written and listed in
    // that order; the first one that cannot be written stops the compile.
    for (const LanguageResources& res : std::as_const(merged)) {
        const QString path = QDir(options.outputDir).absoluteFilePath(QStringLiteral("%1.xml").arg(res.language));
        QString error;
        if (!writer.write(path, res, &error)) {
            errors->append(QStringLiteral("%1: cannot write: %2").arg(path, error));
            return false;
        }
        xml.writeStartElement(QStringLiteral("file"));
        xml.writeAttribute(QStringLiteral("alias"), QStringLiteral("%1.xml").arg(res.language));
        xml.writeCharacters(path);
        xml.writeEndElement();
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        xml.writeStartElement(QStringLiteral("file"));
        xml.writeAttribute(QStringLiteral("alias"), it.key());
        xml.writeCharacters(it.value());
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    // The .qrc names each language file by its absolute path in the output folder, and each custom
    // file by its cleaned absolute path.
    if (!saveText(options.qrcFile, qrc, errors))
        return false;

    if (!options.depFile.isEmpty()) {
        // The rule's target is depTarget when given, else the .qrc file; its prerequisites are
        // every source and every custom file, all on one line.
        QByteArray dep = escapeDep(options.depTarget.isEmpty() ? options.qrcFile : options.depTarget) + ":";
        for (const Source& s : sources)
            dep += " " + escapeDep(s.path);
        for (const QString& f : std::as_const(files))
            dep += " " + escapeDep(f);
        dep += "\n";
        if (!saveText(options.depFile, dep, errors))
            return false;
    }
    return true;
}

} // namespace Resources
