/*
 * Writes and reads the translation word list: a UTF-16 file with a header line and one quoted line
 * per distinct translatable text. CollectTexts walks the database through VisitTranslatableTexts,
 * Compose quotes each text with QuoteText, and Write saves the result. Read loads a file, and
 * Parse splits each line into a source and a translation, undoing QuoteText's backslash escapes
 * with UnescapeText.
 */
#include "model/questions/word_list.h"

#include "model/questions/database_qa.h"
#include "model/questions/translatable_texts.h"

#include "framework/core/file_exception.h"
#include "framework/core/line_parser.h"
#include "framework/core/text_file.h"
#include "platform/winapi/code_page.h"

#include <QSet>

namespace {
const QString kHeader = QStringLiteral("Source Text;Translated Text");
const QString kLineEnd = QStringLiteral("\r\n");
} // namespace

namespace WordList {

// Backslash, LF and CR become two-character backslash escapes, and a double quote is doubled. E.g.
// a"b followed by a line break becomes "a""b\n".
QString QuoteText(const QString& text)
{
    QString field;
    field.reserve(text.size() + 2);
    field += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\': field += QLatin1String("\\\\"); break;
        case u'\n': field += QLatin1String("\\n"); break;
        case u'\r': field += QLatin1String("\\r"); break;
        case u'"': field += QLatin1String("\"\""); break;
        default: field += c;
        }
    }
    field += u'"';
    return field;
}

QString UnescapeText(const QString& field)
{
    // Without a backslash there is nothing to undo, so the field is returned unchanged.
    if (!field.contains(u'\\'))
        return field;
    QString text;
    text.reserve(field.size());
    const qsizetype n = field.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = field[i];
        const QChar next = i + 1 < n ? field[i + 1] : QChar();
        // Only \\, \n and \r are escapes; any other backslash, a trailing one included, stays as
        // written, e.g. "\t" stays two characters.
        if (c == u'\\' && (next == u'\\' || next == u'n' || next == u'r')) {
            text += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : QChar(u'\\');
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}

QStringList CollectTexts(const CDatabaseQA& database)
{
    QStringList texts;
    QSet<QString> seen;
    const auto add = [&](const QString& text) {
        // The set drops repeats across questions and group texts while texts keeps first-seen
        // order.
        if (!seen.contains(text)) {
            seen.insert(text);
            texts.append(text);
        }
    };
    VisitTranslatableTexts(
        database,
        [&](CItemQA& question, const XmlNode&) {
            // The question avoids repeats among its own texts.
            QStringList own;
            question.CollectTexts(own);
            for (const QString& text : std::as_const(own))
                add(text);
        },
        [&](QString& text) {
            add(text);
            // False tells the visitor nothing changed, so nothing is written back into the
            // database.
            return false;
        });
    return texts;
}

QString Compose(const QStringList& texts)
{
    QString file = kHeader + kLineEnd;
    for (const QString& text : texts)
        file += QuoteText(text) + kLineEnd;
    return file;
}

bool Write(const CDatabaseQA& database, const QString& path)
{
    CFileException error;
    CTextFile file;
    if (!file.Open(path, FileMode::modeCreate | FileMode::modeWrite | FileMode::shareExclusive, &error)) {
        ReportFileException(error);
        return false;
    }
    // A failed write makes Close fail, and the atomic save then keeps what
    // was there before.
    file.WriteWithBom(Compose(CollectTexts(database)), WinApi::CodePage::Utf16LE);
    if (!file.Close(&error)) {
        ReportFileException(error);
        return false;
    }
    return true;
}

void Parse(const QString& text, QStringList& sources, QStringList& translations)
{
    sources.clear();
    translations.clear();
    bool header = true;
    QChar separator = u';';
    CLineParser fields;
    for (const QStringView line : QStringTokenizer(text, u'\n')) {
        // The first line is the header and is skipped. A tab in it switches every following line
        // to tab separation; otherwise ";" is used, as in the written header.
        if (header) {
            header = false;
            if (line.contains(u'\t'))
                separator = u'\t';
            continue;
        }
        // Lines that do not parse or have fewer than two fields are skipped; fields after the
        // second are ignored.
        if (!fields.ParseQuoted(line.toString(), separator) || fields.size() < 2)
            continue;
        const QString source = UnescapeText(fields.at(0));
        const QString translation = UnescapeText(fields.at(1));
        // Pairs with an empty side are dropped together, so sources and translations stay the same
        // length and index-aligned.
        if (source.isEmpty() || translation.isEmpty())
            continue;
        sources.append(source);
        translations.append(translation);
    }
}

bool Read(const QString& path, QStringList& sources, QStringList& translations, CFileException* error)
{
    QString text;
    // On a read failure the lists are left as they were, since only Parse clears them.
    if (!CTextFile::ReadWholeFile(path, text, error))
        return false;
    Parse(text, sources, translations);
    return true;
}

} // namespace WordList
