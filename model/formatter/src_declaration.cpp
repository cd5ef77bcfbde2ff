// Filling tags from the declaration line that follows their block.
#include "model/formatter/src_input.h"

#include "model/formatter/formatter_messages.h"
#include "model/formatter/text_scan.h"

#include <QRegularExpression>

using namespace TextScan;

namespace {

// A name found while scanning, together with the position where it starts; the text between the
// first and the last name's start becomes the type field.
struct Name
{
    qsizetype start;
    QString text;
};

// A name can start with a letter or an underscore, never with a digit.
bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

// A C name; "::" inside joins scoped names.
qsizetype readCName(QStringView t, qsizetype p)
{
    // Example: in "A::B x" the scan reads A, sees "::" followed by a name start, goes on through B
    // and returns the position after B; a "::" with no name after it ends the name before it.
    while (p < t.size()) {
        if (t[p].isLetterOrNumber() || t[p] == u'_')
            ++p;
        else if (t[p] == u':' && p + 2 < t.size() && t[p + 1] == u':' && isNameStart(t[p + 2]))
            p += 2;
        else
            break;
    }
    return p;
}

bool startsWithWord(QStringView t, qsizetype p, QStringView word, bool ignoreCase = false)
{
    if (!t.mid(p).startsWith(word, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive))
        return false;
    const qsizetype after = p + word.size();
    // A word that ends in a blank matches whatever follows it; any other word must not run into a
    // further letter, digit or underscore, so "constant" does not match "const".
    return after >= t.size() || !(t[after].isLetterOrNumber() || t[after] == u'_') || word.back() == u' ';
}

QString oneBlank(QString s)
{
    static const QRegularExpression runs(QStringLiteral("[ \\t]+"));
    // Each run of blanks and tabs becomes a single blank.
    return s.replace(runs, QStringLiteral(" "));
}

// Passes over "template <...>"; 28276 when the list is not closed.
int skipTemplate(QStringView t, qsizetype& p)
{
    // pos is moved past leading blanks even when no template prefix follows.
    p = SkipBlanks(t, p);
    if (!startsWithWord(t, p, u"template"))
        return 0;
    // A negative result means no "<" follows "template", and parsing goes on as if there were no
    // prefix.
    const qsizetype lt = ExpectChar(t, p + 8, u'<');
    if (lt < 0)
        return 0;
    const qsizetype gt = FindClosing(t, lt, u'>', true);
    // An unclosed argument list stops the whole declaration with DeclNoName.
    if (gt >= t.size())
        return FmtMsg::DeclNoName;
    p = SkipBlanks(t, gt + 1);
    return 0;
}

// "operator" forms: "operator()" or "operator" + blank + the rest.
qsizetype readOperator(QStringView t, qsizetype p, QString& text)
{
    // 8 is the length of "operator".
    qsizetype q = SkipBlanks(t, p + 8);
    if (t.mid(q).startsWith(u"()")) {
        text = QStringLiteral("operator()");
        return q + 2;
    }
    qsizetype end = q;
    if (q < t.size() && isNameStart(t[q])) {
        end = readCName(t, q);
        if (end < t.size() && t[end] == u'<') {
            const qsizetype gt = FindClosing(t, end, u'>', true);
            // A template argument list after a conversion name is taken only when it is closed.
            end = gt < t.size() ? gt + 1 : end;
        }
    } else {
        // Symbol operators take every following character in the set, so "operator<<=(" yields
        // "operator <<=" and stops at "(".
        while (end < t.size() && QStringView(u"+-*/%^&|~!=<>[],").contains(t[end]))
            ++end;
    }
    text = QStringLiteral("operator ") + t.mid(q, end - q).toString();
    return end;
}

void fill(CTag& tag, const QStringList& pieces)
{
    // A tag whose fields are already present keeps them, yet the caller still reports success and
    // moves pos.
    if (!tag.MissingFields())
        return;
    tag.InsertEmptyFields(0, pieces.size());
    for (qsizetype i = 0; i < pieces.size(); ++i)
        tag.AddEscapedField(i, pieces[i]);
    tag.SetMissingFields(false);
}

int parseFunction(CTag& tag, QStringView t, qsizetype& pos)
{
    // An opening brace before the declaration is passed over.
    qsizetype p = SkipBlanks(t, pos);
    if (p < t.size() && t[p] == u'{')
        ++p;
    std::vector<Name> names;
    QString params;
    qsizetype paramPos = -1;
    // The scan reads names, a bracketed parameter list and pointer or reference marks until it
    // reaches a line end, "/", "=", ";", "{" or any character it does not handle; the last
    // parenthesised list it sees is kept as the parameters.
    while (true) {
        p = SkipBlanks(t, p);
        if (p >= t.size())
            return FmtMsg::DeclIncomplete;
        const QChar c = t[p];
        if (QStringView(u"\r\n/=;{").contains(c))
            break;
        if (isNameStart(c) || c == u'~') {
            const qsizetype start = p;
            if (startsWithWord(t, p, u"operator")) {
                QString op;
                p = readOperator(t, p, op);
                names.push_back({start, op});
            } else {
                // A destructor's "~" stays in the name text, because the text is taken from start.
                p = readCName(t, c == u'~' ? p + 1 : p);
                names.push_back({start, t.mid(start, p - start).toString()});
            }
        } else if (c == u'(') {
            const qsizetype close = FindClosing(t, p, u')', true);
            if (close >= t.size())
                return FmtMsg::DeclIncomplete;
            paramPos = p;
            params = t.mid(p, close - p + 1).toString();
            p = SkipBlanks(t, close + 1);
            // A trailing "const" becomes part of the parameter field.
            if (startsWithWord(t, p, u"const")) {
                params += QStringLiteral(" const");
                p += 5;
            }
        } else if (c == u'<' || c == u'[') {
            const qsizetype close = FindClosing(t, p, c == u'<' ? u'>' : u']', true);
            if (close >= t.size())
                return FmtMsg::DeclIncomplete;
            p = close + 1;
        } else if (c == u'*' || c == u'&' || c == u',') {
            ++p;
        } else {
            break;
        }
    }
    // The scan must have stopped at ";", "{", "=" or ":"; stopping at a line end, a comment or an
    // unknown character means the declaration is not complete on this text.
    if (p >= t.size() || !QStringView(u";{=:").contains(t[p]))
        return FmtMsg::DeclIncomplete;
    // A type and a function name are both needed, so "foo();" on its own fails.
    if (names.size() < 2)
        return FmtMsg::DeclNoName;
    const Name& last = names.back();
    // Example: "static int Get(int a);" gives the names static, int and Get; the type is the text
    // from "static" up to "Get", trimmed to "static int", and the fields are "static int", "Get"
    // and "(int a)".
    const QString type = t.mid(names.front().start, last.start - names.front().start).trimmed().toString();
    fill(tag, {type, last.text, oneBlank(params)});
    // pos is left at the "(" of the parameter list when one was seen, otherwise where the scan
    // stopped.
    pos = paramPos >= 0 ? paramPos : p;
    return 0;
}

int parseDeclarator(CTag& tag, QStringView t, qsizetype& pos, int kind, bool currentLine)
{
    qsizetype p = SkipBlanks(t, pos);
    if (p < t.size() && QStringView(u",({").contains(t[p]))
        ++p;
    std::vector<Name> names;
    QString defaultValue;
    while (true) {
        p = SkipBlanks(t, p);
        if (p >= t.size())
            break;
        const QChar c = t[p];
        if (isNameStart(c)) {
            const qsizetype start = p;
            p = readCName(t, p);
            names.push_back({start, t.mid(start, p - start).toString()});
        } else if (c == u'[' || c == u'<') {
            const qsizetype close = FindClosing(t, p, c == u'[' ? u']' : u'>', true);
            if (close >= t.size())
                return FmtMsg::DeclIncomplete;
            p = close + 1;
        } else if (c == u'(') {
            const qsizetype close = FindClosing(t, p, u')', true);
            if (close >= t.size())
                return FmtMsg::DeclIncomplete;
            const qsizetype after = SkipBlanks(t, close + 1);
            // A ")" followed by a name or "(" is read as a function-pointer declarator and the
            // scan goes on; otherwise the "(" ends the declarator.
            if (after < t.size() && (isNameStart(t[after]) || t[after] == u'('))
                p = close + 1; // a function-pointer form
            else
                break;
        } else if (kind == 2 && c == u':') {
            // For kind 2, a ":" and the word after it are passed over without being stored.
            p = SkipBlanks(t, p + 1);
            while (p < t.size() && (t[p].isLetterOrNumber() || t[p] == u'_'))
                ++p;
        } else if (kind == 4 && c == u'=') {
            // For kind 4, the value after "=" is made of letters, digits, "_", "." or "-": "= 1.5"
            // gives "1.5", while "= (1)" fails as incomplete.
            p = SkipBlanks(t, p + 1);
            const qsizetype start = p;
            while (p < t.size() && (t[p].isLetterOrNumber() || t[p] == u'_' || t[p] == u'.' || t[p] == u'-'))
                ++p;
            if (p == start)
                return FmtMsg::DeclIncomplete;
            defaultValue = t.mid(start, p - start).toString();
        } else if (c == u'*' || c == u'&') {
            ++p;
        } else {
            break;
        }
    }
    // On the current line the declarator must end at ",", ";", "(" or ")"; when currentLine is
    // false it may stop anywhere.
    if (currentLine && (p >= t.size() || !QStringView(u",;()").contains(t[p])))
        return FmtMsg::DeclIncomplete;
    if (names.empty())
        return FmtMsg::DeclNoName;
    const Name& last = names.back();
    // With a single name the type is empty: "x," gives the fields "" and "x".
    const QString type = t.mid(names.front().start, last.start - names.front().start).trimmed().toString();
    QStringList pieces{type, last.text};
    // Only kind 4 gets a third field, which is empty when no "=" was found.
    if (kind == 4)
        pieces.append(defaultValue);
    fill(tag, pieces);
    pos = p;
    return 0;
}

// A keyword (after an optional "typedef ") and a name.
int parseKeywordName(CTag& tag, QStringView t, qsizetype& pos, QStringView keyword)
{
    // Example: "typedef struct Point {" with the keyword "struct" fills the single field "Point".
    qsizetype p = SkipBlanks(t, pos);
    if (startsWithWord(t, p, u"typedef"))
        p = SkipBlanks(t, p + 7);
    if (!startsWithWord(t, p, keyword))
        return FmtMsg::DeclWrongKind;
    p = SkipBlanks(t, p + keyword.size());
    if (p >= t.size() || !isNameStart(t[p]))
        return FmtMsg::DeclNoName;
    const qsizetype end = readCName(t, p);
    fill(tag, {t.mid(p, end - p).toString()});
    pos = end;
    return 0;
}

int parseClass(CTag& tag, QStringView t, qsizetype& pos)
{
    qsizetype p = SkipBlanks(t, pos);
    // "class" must be followed by exactly one blank or tab, and those 6 characters are skipped.
    if (!(t.mid(p).startsWith(u"class ") || t.mid(p).startsWith(u"class\t")))
        return FmtMsg::DeclWrongKind;
    p += 6;
    QString last;
    // The last name before ",", "{", "/" or ":" is kept, so "class API Widget : public Base" gives
    // "Widget".
    while (p < t.size() && !QStringView(u",{/:").contains(t[p])) {
        if (isNameStart(t[p])) {
            const qsizetype end = readCName(t, p);
            last = t.mid(p, end - p).toString();
            p = end;
        } else {
            ++p;
        }
    }
    if (last.isEmpty())
        return FmtMsg::DeclNoName;
    fill(tag, {last});
    pos = p;
    return 0;
}

int parseConstant(CTag& tag, QStringView t, qsizetype& pos)
{
    qsizetype p = SkipBlanks(t, pos);
    // A "#define" line gives the fields "#define" and the macro name; the macro's value is not
    // read.
    if (t.mid(p).startsWith(u"#define")) {
        p = SkipBlanks(t, p + 7);
        if (p >= t.size() || !isNameStart(t[p]))
            return FmtMsg::DeclNoName;
        const qsizetype end = readCName(t, p);
        fill(tag, {QStringLiteral("#define"), t.mid(p, end - p).toString()});
        pos = end;
        return 0;
    }
    if (!startsWithWord(t, p, u"const"))
        return FmtMsg::DeclWrongKind;
    p = SkipBlanks(t, p + 5);
    std::vector<Name> names;
    // Names are collected up to "=", ";", a line end or "/"; the last is the constant's name and
    // the text before it, trimmed, is its type, so "const int kMax = 3;" gives "int" and "kMax".
    while (p < t.size() && !QStringView(u"=;\r\n/").contains(t[p])) {
        if (isNameStart(t[p])) {
            const qsizetype start = p;
            p = readCName(t, p);
            names.push_back({start, t.mid(start, p - start).toString()});
        } else {
            ++p;
        }
    }
    if (names.empty())
        return FmtMsg::DeclNoName;
    const Name& last = names.back();
    fill(tag, {t.mid(names.front().start, last.start - names.front().start).trimmed().toString(), last.text});
    pos = p;
    return 0;
}

int parseMemberFunction(CTag& tag, QStringView t, qsizetype& pos)
{
    const qsizetype start = SkipBlanks(t, pos);
    // When there are two "::", the second is taken as the separator, so in "void ns::Cls::Run()"
    // the class is Cls and the first field is "void ns::"; a third "::" is not looked for.
    const qsizetype first = t.indexOf(u"::", start);
    if (first < 0)
        return FmtMsg::DeclIncomplete;
    const qsizetype second = t.indexOf(u"::", first + 2);
    const qsizetype sep = second >= 0 ? second : first;
    // The class name before the separator, with its template arguments.
    qsizetype classEnd = sep;
    qsizetype q = classEnd;
    // A class name that ends in ">" has its argument list walked backwards to the balancing "<" by
    // counting depth, so "Box<T>::Get" gives the class "Box<T>".
    if (q > start && t[q - 1] == u'>') {
        int depth = 0;
        while (q > start) {
            --q;
            if (t[q] == u'>')
                ++depth;
            else if (t[q] == u'<' && --depth == 0)
                break;
        }
        // Running out of text before reaching the balancing "<" means the declaration is
        // incomplete.
        if (depth != 0)
            return FmtMsg::DeclIncomplete;
    }
    qsizetype classStart = q;
    while (classStart > start && (t[classStart - 1].isLetterOrNumber() || t[classStart - 1] == u'_'))
        --classStart;
    // There is no name before the separator, or before its "<".
    if (classStart == q)
        return FmtMsg::DeclIncomplete;
    qsizetype p = SkipBlanks(t, sep + 2);
    QString name;
    if (startsWithWord(t, p, u"operator")) {
        p = readOperator(t, p, name);
    } else {
        const qsizetype nameStart = p;
        if (p < t.size() && t[p] == u'~')
            ++p;
        p = readCName(t, p);
        name = t.mid(nameStart, p - nameStart).toString();
    }
    const qsizetype open = ExpectChar(t, p, u'(');
    if (name.isEmpty() || open < 0)
        return FmtMsg::DeclNoName;
    const qsizetype close = FindClosing(t, open, u')', true);
    if (close >= t.size())
        return FmtMsg::DeclIncomplete;
    qsizetype end = close + 1;
    // Whatever follows the ")" up to "{", ";", "/" or a line end, such as "const", becomes the
    // fourth field.
    while (end < t.size() && !QStringView(u"{;/\r\n").contains(t[end]))
        ++end;
    fill(tag, {t.mid(start, classStart - start).trimmed().toString(), t.mid(classStart, classEnd - classStart).toString(),
               name, t.mid(close + 1, end - close - 1).trimmed().toString()});
    // pos is left at the "(" of the parameters.
    pos = open;
    return 0;
}

// ---- Basic ----

qsizetype readBasicName(QStringView t, qsizetype p)
{
    // After its first character, a Basic name may also contain "%" and "$".
    if (p >= t.size() || !isNameStart(t[p]))
        return p;
    ++p;
    while (p < t.size() && (t[p].isLetterOrNumber() || t[p] == u'_' || t[p] == u'%' || t[p] == u'$'))
        ++p;
    return p;
}

// Keywords of a list, in any number; their texts joined by blanks.
QString readKeywords(QStringView t, qsizetype& p, std::initializer_list<QStringView> words)
{
    QStringList found;
    // Each pass takes the first listed keyword that matches ignoring case and then starts again,
    // until a pass finds no match; the listed spelling is stored, so "public static " gives
    // "Public Static".
    for (bool more = true; more;) {
        more = false;
        p = SkipBlanks(t, p);
        for (QStringView w : words) {
            if (t.mid(p).startsWith(w, Qt::CaseInsensitive)) {
                found.append(w.trimmed().toString());
                p += w.size();
                more = true;
                break;
            }
        }
    }
    return found.join(u' ');
}

// Optional brackets: "( contents )"; p moves past them.
QString readBrackets(QStringView t, qsizetype& p)
{
    const qsizetype open = ExpectChar(t, p, u'(');
    if (open < 0)
        return QString();
    const qsizetype close = FindClosing(t, open, u')', true);
    // An unclosed bracket gives an empty result and leaves p unchanged.
    if (close >= t.size())
        return QString();
    p = close + 1;
    // The contents are trimmed and set between "( " and " )": "(a,b )" gives "( a,b )".
    return QStringLiteral("( ") + t.mid(open + 1, close - open - 1).trimmed().toString() + QStringLiteral(" )");
}

// "As " and a type name; empty when missing.
QString readAsType(QStringView t, qsizetype p)
{
    p = SkipBlanks(t, p);
    // "As" must be followed by exactly one blank.
    if (!t.mid(p).startsWith(u"As ", Qt::CaseInsensitive))
        return QString();
    p = SkipBlanks(t, p + 3);
    const qsizetype end = readBasicName(t, p);
    return t.mid(p, end - p).toString();
}

int parseBasic(CTag& tag, QStringView t, qsizetype& pos, int kind)
{
    qsizetype p = SkipBlanks(t, pos);
    QString keywords;
    QString which;
    // Kind 8 must start at "," or "(" and reads parameter keywords; kind 9 reads no keywords and
    // no declaration word.
    if (kind == 8) {
        if (p >= t.size() || (t[p] != u',' && t[p] != u'('))
            return FmtMsg::DeclWrongKind;
        ++p;
        keywords = readKeywords(t, p, {u"Optional ", u"ByVal ", u"ByRef ", u"ParamArray "});
    } else if (kind != 9) {
        keywords = readKeywords(t, p, {u"Private ", u"Public ", u"Static ", u"Friend "});
        if (kind == 10) {
            if (!t.mid(p).startsWith(u"Property ", Qt::CaseInsensitive))
                return FmtMsg::DeclNoName;
            p = SkipBlanks(t, p + 9);
            // which takes the Get, Let or Set word, stored without its blank.
            for (QStringView w : {QStringView(u"Get "), QStringView(u"Let "), QStringView(u"Set ")}) {
                if (t.mid(p).startsWith(w, Qt::CaseInsensitive)) {
                    which = w.trimmed().toString();
                    p += w.size();
                }
            }
            if (which.isEmpty())
                return FmtMsg::DeclNoName;
        } else {
            bool found = false;
            for (QStringView w : {QStringView(u"Function "), QStringView(u"Sub "), QStringView(u"Type ")}) {
                if (t.mid(p).startsWith(w, Qt::CaseInsensitive)) {
                    p += w.size();
                    found = true;
                    break;
                }
            }
            if (!found)
                return FmtMsg::DeclNoName;
        }
    }
    p = SkipBlanks(t, p);
    const qsizetype nameEnd = readBasicName(t, p);
    if (nameEnd == p)
        return FmtMsg::DeclNoName;
    const QString name = t.mid(p, nameEnd - p).toString();
    p = nameEnd;
    const QString brackets = readBrackets(t, p);
    const QString type = readAsType(t, p);
    // Kinds 8, 9, 10 and 207 need an "As" type; the other kinds ignore any type that is found.
    const bool needsType = kind == 8 || kind == 9 || kind == 10 || kind == 207;
    if (needsType && type.isEmpty())
        return FmtMsg::DeclNoName;
    // Example: the name "Item" with the brackets "( i )" becomes "Item ( i )".
    const QString nameWithBrackets = brackets.isEmpty() ? name : name + u' ' + brackets;
    // Kind 10 keeps the name and the brackets apart, kinds 9 and 8 join them, and the default
    // case, which covers 206 and 209, stores only the keywords and the name.
    switch (kind) {
    case 9: fill(tag, {nameWithBrackets, type}); break;
    case 8: fill(tag, {keywords, nameWithBrackets, type}); break;
    case 10: fill(tag, {keywords, which, name, brackets, type}); break;
    case 207: fill(tag, {keywords, name, type}); break;
    default: fill(tag, {keywords, name}); break;
    }
    // pos moves past the brackets but not past the type, because readAsType takes p by value.
    pos = p;
    return 0;
}

} // namespace

int CSrcInput::ParseDeclaration(CTag& tag, QStringView text, qsizetype& pos, int kind, bool currentLine)
{
    // The template prefix is passed over for every kind before the switch, and an unclosed one
    // returns its message at once.
    if (int rc = skipTemplate(text, pos))
        return rc;
    switch (kind) {
    case 1: case 6: return parseFunction(tag, text, pos);
    case 2: case 3: case 4: case 201: return parseDeclarator(tag, text, pos, kind, currentLine);
    case 5: {
        // Kind 5 takes the first name, after an optional "{", as its single field.
        qsizetype p = SkipBlanks(text, pos);
        if (p < text.size() && text[p] == u'{')
            p = SkipBlanks(text, p + 1);
        if (p >= text.size() || !isNameStart(text[p]))
            return FmtMsg::DeclNoName;
        const qsizetype end = readCName(text, p);
        fill(tag, {text.mid(p, end - p).toString()});
        pos = end;
        return 0;
    }
    case 7: return parseKeywordName(tag, text, pos, u"friend");
    case 8: case 9: case 10: case 206: case 207: case 209: return parseBasic(tag, text, pos, kind);
    case 202: return parseMemberFunction(tag, text, pos);
    case 203: return parseClass(tag, text, pos);
    case 204: return parseKeywordName(tag, text, pos, u"enum");
    case 205: return parseConstant(tag, text, pos);
    case 208: return parseKeywordName(tag, text, pos, u"struct");
    case 210: return parseKeywordName(tag, text, pos, u"union");
    default: return FmtMsg::UnknownSourceKind;
    }
}
