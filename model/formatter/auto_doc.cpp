/*
 * Owns the ten format lists, loads format files and their dependencies into them, and writes the
 * topics of the topic log's output table through the file entries into a memory stream. Each
 * loaded file is known by its slot in m_loadedFiles, the index its input carries, by which its
 * entries are removed again. Formatting runs through CCurTopicInfo contexts built over this engine
 * and a stream.
 */
#include "model/formatter/auto_doc.h"

#include "framework/core/error_reporter.h"
#include "framework/core/mem_stream.h"
#include "model/formatter/ad_exception.h"
#include "model/formatter/ad_input.h"
#include "model/formatter/cur_topic_info.h"
#include "model/formatter/formatter_globals.h"
#include "model/formatter/formatter_messages.h"
#include "model/formatter/text_scan.h"
#include "platform/resources/resource_lookup.h"

#include <QDir>
#include <QFileInfo>

#include <new>

namespace {
// Dependencies nested deeper than this are refused: a chain of distinct
// files cannot be that long in a real format.
constexpr int kMaxDependencyDepth = 32;
// Caps ExpandPattern's result: both its loops stop at this length, dropping later elements and
// characters.
constexpr qsizetype kMaxPatternResult = 256;
} // namespace

CAutoDoc::CAutoDoc()
    : m_files(std::make_unique<CFmtListFile>(*this)),
      m_topics(std::make_unique<CFmtListTopic>(*this)),
      m_paras(std::make_unique<CFmtListPara>(*this)),
      m_texts(std::make_unique<CFmtListText>(*this)),
      m_diagrams(std::make_unique<CFmtListDiagram>(*this)),
      m_constants(std::make_unique<CFmtListConst>(*this)),
      m_exts(std::make_unique<CFmtListExt>(*this)),
      m_tokens(std::make_unique<CFmtListToken>(*this)),
      m_deps(std::make_unique<CFmtListDep>(*this)),
      m_hhp(std::make_unique<CFmtListHHP>(*this)),
      m_log(*this)
{
}

CAutoDoc::~CAutoDoc() = default;

// Numbers follow the enum and ReadSectionHeader (1 to 10); ClearFormatLists and unloadFile call
// through each of them, so each must give a list. Other numbers give null.
CFmtList* CAutoDoc::List(int section) const
{
    switch (section) {
    case File: return m_files.get();
    case Topic: return m_topics.get();
    case Paragraph: return m_paras.get();
    case Text: return m_texts.get();
    case Diagram: return m_diagrams.get();
    case Constant: return m_constants.get();
    case Extension: return m_exts.get();
    case Token: return m_tokens.get();
    case Dependencies: return m_deps.get();
    case HHP: return m_hhp.get();
    default: return nullptr;
    }
}

void CAutoDoc::Reset()
{
    formatFiles.clear();
    definedSymbols.clear();
    sourceFilter.clear();
    currentSourceName.clear();
    outputPath.clear();
    m_log.Clear();
    ClearFormatLists();
}

void CAutoDoc::ClearFormatLists()
{
    for (int section = File; section <= HHP; ++section)
        List(section)->Clear();
    m_loadedFiles.clear();
}

// ---- loading ----

bool CAutoDoc::LoadFormatFiles(const QString& folderList)
{
    if (folderList.isEmpty())
        return false;
    // Files load in list order; the first failure stops, files loaded before stay, and the report
    // names only the file.
    for (const QString& name : std::as_const(formatFiles)) {
        if (!LoadFormatFile(folderList, name)) {
            ReportFormatError(name, 0, 0, QString());
            return false;
        }
    }
    return true;
}

bool CAutoDoc::LoadFormatFile(const QString& folderList, const QString& name)
{
    return loadFile(folderList, name, 0);
}

QString CAutoDoc::findFormatFile(const QString& folderList, const QString& nameIn) const
{
    QString name = nameIn.trimmed();
    name.replace(u'\\', u'/');
    if (name.isEmpty())
        return QString();
    // An absolute name counts only as an existing file; the folders are then not searched.
    if (QFileInfo(name).isAbsolute()) {
        const QFileInfo info(name);
        return info.isFile() ? info.absoluteFilePath() : QString();
    }
    const QStringList folders = folderList.split(u';', Qt::SkipEmptyParts);
    // Folders are tried in order, the first hit wins. Only the last component ignores case: for
    // "sub/A.FMT" the folder's sub directory must exist as written, and a file a.fmt there in any
    // case is taken.
    for (const QString& folderName : folders) {
        const QDir folder(folderName.trimmed());
        const QFileInfo exact(folder.filePath(name));
        if (exact.isFile())
            return exact.absoluteFilePath();
        // Names written on another system may differ in case.
        const QFileInfo wanted(folder.filePath(name));
        const QDir parent = wanted.dir();
        const QStringList entries = parent.entryList(QDir::Files);
        for (const QString& entry : entries) {
            if (entry.compare(wanted.fileName(), Qt::CaseInsensitive) == 0)
                return parent.absoluteFilePath(entry);
        }
    }
    return QString();
}

void CAutoDoc::unloadFile(int index)
{
    for (int s = File; s <= HHP; ++s)
        List(s)->RemoveEntriesOfFile(index);
    // The slot is emptied, not erased, so later files' indexes stay valid and the path is read
    // afresh when requested again.
    if (index >= 0 && index < m_loadedFiles.size())
        m_loadedFiles[index].clear();
}

bool CAutoDoc::loadFile(const QString& folderList, const QString& name, int depth)
{
    // depth counts from 0, so at most 33 nested files load.
    if (depth > kMaxDependencyDepth)
        return false;
    const QString path = findFormatFile(folderList, name);
    if (path.isEmpty())
        return false;
    // An already loaded file succeeds without a second read; since the path is listed before its
    // sections are read, this also ends cycles of mutual dependencies.
    if (m_loadedFiles.contains(path, Qt::CaseInsensitive))
        return true;

    const int index = static_cast<int>(m_loadedFiles.size());
    m_loadedFiles.append(path);
    CFmtInput input(index);
    if (input.Open(path) != 0) {
        unloadFile(index);
        return false;
    }
    bool ok = true;
    try {
        bool anySection = false;
        for (;;) {
            int section = 0;
            int rc = input.ReadSectionHeader(section);
            // The file's end comes back as a bad header; after a section that is the normal end,
            // but a file without any section fails.
            if (rc == FmtMsg::BadSectionHeader && input.AtEnd() && anySection)
                break;
            if (rc == 0) {
                anySection = true;
                rc = List(section)->ReadSection(input);
            }
            if (rc) {
                ReportFormatError(path, input.LineNumber(), rc, QString());
                ok = false;
                break;
            }
            if (input.AtEnd())
                break;
        }
    } catch (const CAdException& e) {
        ReportException(e);
        ok = false;
    }
    // Any failure takes the file's entries and slot back out.
    if (!ok) {
        unloadFile(index);
        return false;
    }
    const QStringList dependencies = m_deps->TakeFileNames();
    // Dependencies are searched first in the folder of the file naming them, then in the given
    // folders; they load depth-first after the whole file was read, and the first failure fails
    // this load.
    const QString depFolders = QFileInfo(path).absolutePath() + u';' + folderList;
    for (const QString& dep : dependencies) {
        if (!loadFile(depFolders, dep, depth + 1))
            return false;
    }
    return true;
}

// ---- messages ----

void CAutoDoc::ReportError(int line, int number, const QString& argument)
{
    ReportFormatError(m_log.GetInputName(-1), line, number, argument);
}

void CAutoDoc::ReportException(const CAdException& e)
{
    // Without a message text the number is shown in decimal and as four uppercase hex digits: 300
    // gives "Caught exception. Error code 300 (012Ch)" followed by the argument.
    const auto text = Resources::ResourceLookup::current().string(static_cast<uint32_t>(e.Number()));
    if (text && !text->isEmpty()) {
        GetErrorReporter().Report(QStringLiteral("'%1' %2").arg(*text, e.Argument()));
    } else {
        GetErrorReporter().Report(QStringLiteral("Caught exception. Error code %1 (%2h) %3")
                                      .arg(e.Number())
                                      .arg(QStringLiteral("%1").arg(e.Number(), 4, 16, QLatin1Char('0')).toUpper())
                                      .arg(e.Argument()));
    }
}

// ---- patterns and maps ----

QString CAutoDoc::ExpandPattern(const Pattern& pattern, const CTag* current, const CTag* topicTag, const CTopic* topic)
{
    QString out;
    for (int e = 0; e < pattern.count && out.size() < kMaxPatternResult; ++e) {
        const PatternElement& el = pattern.elements[e];
        QString value;
        switch (el.kind) {
        case PatternElement::Literal:
            value = el.text;
            break;
        case PatternElement::Field:
            value = current ? current->GetFieldText(el.index) : QString();
            break;
        // One character at el.offset; empty when the field is shorter.
        case PatternElement::FieldChar: {
            const QString field = current ? current->GetFieldText(el.index) : QString();
            if (el.offset < field.size())
                value = field[el.offset];
            break;
        }
        case PatternElement::FieldToAngle: {
            value = current ? current->GetFieldText(el.index) : QString();
            const qsizetype lt = value.indexOf(u'<');
            // Cut at the first '<', also dropping a backslash right before it: a\<b> gives a.
            if (lt >= 0)
                value.truncate(lt > 0 && value[lt - 1] == u'\\' ? lt - 1 : lt);
            break;
        }
        case PatternElement::TopicField:
            // Only when the topic tag's name equals the element's text, case ignored; otherwise
            // empty.
            if (topicTag && topicTag->Name().compare(el.text, Qt::CaseInsensitive) == 0)
                value = topicTag->GetFieldText(el.index);
            break;
        case PatternElement::Constant:
            value = m_constants->GetConstantValue(el.text);
            break;
        case PatternElement::Escape: {
            // The escape code is written into a context that collects text, and that text becomes
            // the value.
            CCurTopicInfoString context(*this, topic);
            qsizetype pos = 0;
            context.WriteEscapeCode(el.text, pos, current);
            value = context.Text();
            break;
        }
        default:
            break;
        }
        for (qsizetype i = 0; i < value.size() && out.size() < kMaxPatternResult; ++i) {
            if (value[i] == u'\\' && i + 1 < value.size() && QStringView(u"$<>/.@\\").contains(value[i + 1]))
                ++i;
            out += value[i];
        }
    }
    return out;
}

int CAutoDoc::ApplyMap(const CTag& ownTag, CTag& target, const CTag* secondTag)
{
    // The paragraph entry matching the own tag's name holds a map per target tag name; its element
    // i says where target field i comes from.
    const auto* para = static_cast<const CFmtPara*>(m_paras->FindMatchingEntry(CMatchKey{ownTag.Name()}));
    if (!para)
        return 1;
    const CFmtMap* map = para->FindMap(target.Name());
    if (!map)
        return 1;
    for (int i = 0; i < map->count; ++i) {
        const PatternElement& el = map->elements[i];
        if (el.kind == PatternElement::Field)
            target.SetField(i, ownTag.GetFieldText(el.index));
        else if (el.kind == PatternElement::TopicField)
            target.SetField(i, secondTag ? secondTag->GetFieldText(el.index) : QString());
        else
            return 1;
    }
    return 0;
}

QString CAutoDoc::EscapeValue(QChar, const QString& value) const
{
    return value;
}

// ---- writing ----

bool CAutoDoc::WriteOutputFiles(CMemStream& stream)
{
    CFormatterGlobals::Instance().ResetCounters();
    try {
        CCurTopicInfo context(*this, nullptr, stream);
        const auto& table = m_log.OutputTable();
        CFmtFile* lastFile = nullptr;
        bool anyWritten = false;
        for (size_t i = 0; i < table.size(); ++i) {
            const CTopic* topic = table[i];
            // A topic without a source name passes any filter; a named one must equal it, case
            // ignored.
            if (!sourceFilter.isEmpty() && !topic->sourceName.isEmpty()
                && topic->sourceName.compare(sourceFilter, Qt::CaseInsensitive) != 0)
                continue;
            if (topic->outputKind.compare(u"none", Qt::CaseInsensitive) == 0)
                continue;
            // An empty output kind means the file entry named "file".
            CFmtFile* file = m_files->FindFile(topic->outputKind.isEmpty() ? QStringLiteral("file") : topic->outputKind);
            const CTag* topicTag = topic->GetFirstTag();
            context.SetTopic(topic);
            // Single output: one stream for all topics, the opening part only for table position
            // 0, the closing part once after the loop with the last written topic's entry.
            if (!perTopicFiles) {
                if (i == 0)
                    context.FormatTopicTag(file, CFmtFile::Pre, topicTag);
                context.FormatTopic(*topic, false);
                lastFile = file;
                anyWritten = true;
                continue;
            }
            QString path = outputPath;
            if (!path.isEmpty() && !path.endsWith(u'/') && !path.endsWith(u'\\'))
                path += u'/';
            // One page per topic: output folder, a name from the key with constants expanded, and
            // .html; title is set first so the format can use it.
            path += TextScan::MakeFileNameFromTopic(m_constants->ExpandConstants(topic->key)) + QStringLiteral(".html");
            m_constants->SetConstant(QStringLiteral("title"), topicTag ? topicTag->GetFieldText(1) : QString());
            context.FormatTopicTag(file, CFmtFile::Pre, topicTag);
            context.FormatTopic(*topic, false);
            context.FormatTopicTag(file, CFmtFile::Post, topicTag);
            // A failed save ends the run; pages already saved stay.
            if (!stream.SaveToFile(path, outputCodePage, true))
                return false;
            stream.Rewind();
        }
        if (!perTopicFiles) {
            if (anyWritten)
                context.FormatTopicTag(lastFile, CFmtFile::Post, nullptr);
            // Saved only when an output path is set; otherwise the text stays in the stream.
            if (!outputPath.isEmpty())
                stream.SaveToFile(outputPath, outputCodePage, false);
        }
        return true;
    } catch (const std::bad_alloc&) {
        ReportFormatError(QString(), -1, FmtMsg::OutOfMemory, QString());
    } catch (const CFileException& e) {
        ReportFormatError(outputPath, -1, e.m_cause, QString());
    } catch (const CAdException& e) {
        ReportException(e);
    }
    return false;
}

bool CAutoDoc::FormatToStream(qsizetype position, CMemStream& stream)
{
    const auto& table = m_log.OutputTable();
    if (position < 0 || position >= static_cast<qsizetype>(table.size()))
        return false;
    CFormatterGlobals::Instance().ResetCounters();
    try {
        const CTopic* topic = table[position];
        const CTag* topicTag = topic->GetFirstTag();
        CFmtFile* file = m_files->FindFile(topic->outputKind.isEmpty() ? QStringLiteral("file") : topic->outputKind);
        CCurTopicInfo context(*this, topic, stream);
        // Unlike WriteOutputFiles, neither the source filter nor the "none" kind is checked, and
        // the closing part is written for every topic.
        if (perTopicFiles)
            m_constants->SetConstant(QStringLiteral("title"), topicTag ? topicTag->GetFieldText(1) : QString());
        if (perTopicFiles || position == 0)
            context.FormatTopicTag(file, CFmtFile::Pre, topicTag);
        context.FormatTopic(*topic, false);
        context.FormatTopicTag(file, CFmtFile::Post, topicTag);
        return true;
    } catch (const std::bad_alloc&) {
        ReportFormatError(QString(), -1, FmtMsg::OutOfMemory, QString());
    } catch (const CAdException& e) {
        ReportException(e);
    }
    return false;
}
