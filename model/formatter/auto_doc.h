#pragma once

#include "model/formatter/fmt_list.h"
#include "model/formatter/topic_log.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class CAdException;
class CMemStream;
class CSrcInput;
struct CSrcItem;

// The "@"-tag document formatter: loads format files, reads "@"-tagged
// texts into topics and writes the topics through the format entries.
class CAutoDoc
{
public:
    enum Section { File = 1, Topic, Paragraph, Text, Diagram, Constant, Extension, Token, Dependencies, HHP };

    CAutoDoc();
    virtual ~CAutoDoc();
    CAutoDoc(const CAutoDoc&) = delete;
    CAutoDoc& operator=(const CAutoDoc&) = delete;

    // Settings of a run.
    bool perTopicFiles = false;
    bool replaceDuplicates = false;
    QString sourceFilter;
    QString currentSourceName;
    QStringList formatFiles;
    QStringList definedSymbols;
    QString outputPath;
    uint32_t outputCodePage = 0;

    // Loads every file of formatFiles, searched in the folder list (folders
    // separated by ";"). False at the first failure (reported), or at once
    // for an empty folder list.
    bool LoadFormatFiles(const QString& folderList);
    // Loads one format file and its dependencies; true on success. Only the
    // given folders are searched. A file that fails is taken out of the
    // loaded-file list with its entries, so a later request reads it again.
    bool LoadFormatFile(const QString& folderList, const QString& name);
    const QStringList& LoadedFiles() const { return m_loadedFiles; }
    // Back to the state before any format file was loaded: the lists of
    // format files, symbols and loaded files emptied, the run's names and
    // output path cleared, the topic log and every format list emptied. The
    // run's switches and the output code page keep their values. A later
    // load reads the files afresh, as a new engine would.
    void Reset();
    // Empties the ten format lists (file, topic, paragraph, text, diagram,
    // constant, extension, token, dependency, help project) and the list of
    // loaded files, whose entries they refer to.
    void ClearFormatLists();

    void ParseString(const QString& text);
    void ParseStringInput(const QString& text, const QString& inputName);
    // Reads lines until one topic is complete (true) or the input ends (false).
    bool ParseInput(CSrcInput& input);
    // Lets a derived formatter take a tag inside a topic; true: handled.
    virtual bool OnTag(CSrcInput& input, const QString& tagName, const QString& rest);

    // Writes every topic of the output table; false when writing failed.
    bool WriteOutputFiles(CMemStream& stream);
    // Writes the one topic at a position of the output table; nothing is saved.
    bool FormatToStream(qsizetype position, CMemStream& stream);

    CTopicLog& Log() { return m_log; }
    const CTopicLog& Log() const { return m_log; }
    CFmtList* List(int section) const;
    CFmtListFile& Files() const { return *m_files; }
    CFmtListTopic& Topics() const { return *m_topics; }
    CFmtListPara& Paragraphs() const { return *m_paras; }
    CFmtListText& Texts() const { return *m_texts; }
    CFmtListDiagram& Diagrams() const { return *m_diagrams; }
    CFmtListConst& Constants() const { return *m_constants; }
    CFmtListExt& Extensions() const { return *m_exts; }
    CFmtListToken& Tokens() const { return *m_tokens; }
    CFmtListDep& Deps() const { return *m_deps; }
    CFmtListHHP& HelpProject() const { return *m_hhp; }

    bool IsKnownTag(const QString& name) const { return m_topics->HasTag(name); }

    // A pattern expanded over a tag (at most 256 characters).
    QString ExpandPattern(const Pattern& pattern, const CTag* current, const CTag* topicTag, const CTopic* topic);
    // Fills the item's target tag from the map of its own tag's paragraph
    // entry; 0, or 1 when no map applies.
    int ApplyMap(const CTag& ownTag, CTag& target, const CTag* secondTag);

    // The value of the escape codes "$!v(...)" (a value written into an
    // attribute) and "$!s(...)" (a value written into a script string), kind
    // being "v" or "s": the expanded text made safe for that place. The
    // engine writes no markup of its own, so it keeps the text; a formatter
    // for a markup language does the escaping.
    virtual QString EscapeValue(QChar kind, const QString& value) const;

    // Reports at a line of the current input.
    virtual void ReportError(int line, int number, const QString& argument);
    void ReportException(const CAdException& e);

    // Evaluates a tag condition ":(...)" at pos (after the tag name). Returns
    // false when there is none; skip and the condition text are set when
    // there is one. Throws CAdException for a bad expression, returns
    // 28279 through *error when "(" or ")" is missing.
    bool ParseTagCondition(QStringView text, qsizetype& pos, bool& skip, QString& conditionText, int* error);

private:
    friend class CSrcInput;
    void CreateTopic(TagList& tags, CSrcInput& input);
    void FinishTag(CSrcInput& input);
    void CompleteImpliedTopic(CSrcInput& input);
    void ParseTemplateDeclaration(CSrcInput& input, const QString& line, bool currentLine);
    bool loadFile(const QString& folderList, const QString& name, int depth);
    QString findFormatFile(const QString& folderList, const QString& name) const;
    void unloadFile(int index);

    std::unique_ptr<CFmtListFile> m_files;
    std::unique_ptr<CFmtListTopic> m_topics;
    std::unique_ptr<CFmtListPara> m_paras;
    std::unique_ptr<CFmtListText> m_texts;
    std::unique_ptr<CFmtListDiagram> m_diagrams;
    std::unique_ptr<CFmtListConst> m_constants;
    std::unique_ptr<CFmtListExt> m_exts;
    std::unique_ptr<CFmtListToken> m_tokens;
    std::unique_ptr<CFmtListDep> m_deps;
    std::unique_ptr<CFmtListHHP> m_hhp;
    QStringList m_loadedFiles; // a failed file leaves an empty slot, so indexes stay
    CTopicLog m_log;
};
