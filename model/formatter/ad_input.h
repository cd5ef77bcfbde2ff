#pragma once

#include <QString>

#include <vector>

// The line reader of format files and "@"-tagged inputs: a file read whole
// at Open(), and texts pushed on top of it, each read line by line. A pushed
// text that is used up gives way to the source it suspended. Lines grow as
// needed; the line feed is dropped (for files also the CR before it).
class CAdInput
{
public:
    virtual ~CAdInput() = default;

    // Reads the file whole through the framework's text files (encoding by
    // byte-order mark, else ANSI); 0 or the file error's cause number.
    int Open(const QString& path);
    void PushText(const QString& text, const QString& name, const QString& contextName = {});

    // Reads the next line; 0 or a message number. Test AtEnd() afterwards.
    int ReadLine();
    bool AtEnd() const { return m_atEnd; }
    const QString& Line() const { return m_line; }
    QString& Line() { return m_line; }

    // The current line is delivered once more by the next ReadLine().
    void DeliverAgain() { m_deliverAgain = true; }
    // The next line is joined behind the current one.
    void AppendNext() { m_append = true; }

    int LineNumber() const { return m_lineNumber; }
    const QString& SourceName() const { return m_sourceName; }
    const QString& Path() const { return m_path; }

private:
    struct Source
    {
        QString text;
        qsizetype pos = 0;
        QString name;
        QString contextName;
        int line = 0;
        bool stripCr = false;
        int savedLine = 0;
        QString savedName;
    };

    std::vector<Source> m_sources; // the last one is active
    QString m_line;
    QString m_sourceName;
    QString m_path;
    int m_lineNumber = 0;
    bool m_deliverAgain = false;
    bool m_append = false;
    bool m_atEnd = false;
};

// The input of one format file; it knows the file's index in the formatter's
// list of loaded files.
class CFmtInput : public CAdInput
{
public:
    explicit CFmtInput(int fileIndex) : m_fileIndex(fileIndex) {}
    int FileIndex() const { return m_fileIndex; }

    // Reads up to the next section header; 0 with the section number (1 to
    // 10) or a message number (28235, 28227; 28227 also at the end of the file).
    int ReadSectionHeader(int& section);

private:
    int m_fileIndex;
};
