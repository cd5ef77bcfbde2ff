/*
 * Parses one language's resource XML into LanguageResources, checking it strictly in a single
 * pass. Parser walks the QXmlStreamReader depth-first. parseDocument finds the single <resources>
 * root, and parseResources hands each child to a parser for that kind. Those parsers step through
 * children with nextChild and reject stray text, unknown attributes, duplicate ids and document
 * type declarations. fail keeps the first error and raises it on the stream, which ends every
 * loop, and run turns it into a ReadResult. read parses into a scratch object and gives it to the
 * caller only on success.
 */
#include "platform/resources/resource_xml_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>

#include <initializer_list>

namespace Resources {

QString ReadResult::describe(const QString& fileName) const
{
    return QStringLiteral("%1:%2:%3: %4").arg(fileName).arg(line).arg(column).arg(message);
}

namespace {

// Menus nest popups; a deeper tree than this is a broken file, not a menu.
constexpr int MaxMenuDepth = 16;

class Parser
{
public:
    Parser(QIODevice& device, const QString& baseDir, LanguageResources& out, bool checkFiles)
        : m_xml(&device), m_baseDir(baseDir), m_out(out), m_checkFiles(checkFiles)
    {
    }

    ReadResult run()
    {
        // Starts from empty, so nothing already in the target survives the parse.
        m_out = LanguageResources{};
        parseDocument();
        ReadResult r;
        if (!m_error.isEmpty() || m_xml.hasError()) {
            r.ok = false;
            r.message = m_error.isEmpty() ? m_xml.errorString() : m_error;
            // An error from fail uses the position saved when it was raised; an error found by the
            // stream itself uses the reader's position.
            r.line = m_errorLine ? m_errorLine : m_xml.lineNumber();
            r.column = m_errorLine ? m_errorColumn : m_xml.columnNumber();
        }
        return r;
    }

private:
    bool failed() const { return !m_error.isEmpty() || m_xml.hasError(); }

    void fail(const QString& message)
    {
        // Only the first message is kept, so callers that fail again while unwinding cannot
        // overwrite the real cause.
        if (!m_error.isEmpty())
            return;
        m_error = message;
        m_errorLine = m_xml.lineNumber();
        m_errorColumn = m_xml.columnNumber();
        // Raising on the stream makes hasError true. failed() and nextChild then stop every
        // enclosing loop at once.
        m_xml.raiseError(message);
    }

    QString where() const { return QStringLiteral("<%1>").arg(m_xml.name()); }

    // Only the listed attributes are allowed; the required ones must be there.
    bool checkAttributes(std::initializer_list<QLatin1StringView> allowed,
                         std::initializer_list<QLatin1StringView> required)
    {
        const QXmlStreamAttributes attrs = m_xml.attributes();
        for (const QXmlStreamAttribute& a : attrs) {
            bool known = false;
            for (QLatin1StringView n : allowed)
                known = known || a.name() == n;
            // An attribute in a namespace is rejected even when its local name is allowed.
            if (!known || !a.namespaceUri().isEmpty()) {
                fail(QStringLiteral("unknown attribute \"%1\" on %2").arg(a.qualifiedName(), where()));
                return false;
            }
        }
        for (QLatin1StringView n : required) {
            if (!attrs.hasAttribute(n)) {
                fail(QStringLiteral("%1 needs the attribute \"%2\"").arg(where(), n));
                return false;
            }
        }
        return true;
    }

    // A number in decimal within [min, max]; "-1" is accepted where min is -1.
    bool number(QLatin1StringView attr, qint64 min, qint64 max, qint64& value)
    {
        const QStringView text = m_xml.attributes().value(attr);
        bool ok = false;
        const qlonglong v = text.toLongLong(&ok, 10);
        // A missing attribute gives empty text, which fails to convert. The trimmed comparison
        // rejects padded values such as " 12". Example: width "300" against the maximum 256 fails.
        if (!ok || v < min || v > max || text.trimmed() != text) {
            fail(QStringLiteral("%1 \"%2\" of %3 is not a number from %4 to %5")
                     .arg(attr).arg(text).arg(where()).arg(min).arg(max));
            return false;
        }
        value = v;
        return true;
    }

    bool id(QLatin1StringView attr, uint32_t& out, qint64 min = 0)
    {
        qint64 v = 0;
        if (!number(attr, min, 0xFFFF, v))
            return false;
        // With the default minimum of 0, ids range from 0 to 65535.
        out = uint32_t(v < 0 ? 0xFFFF : v); // -1, the id of static texts, is 0xFFFF
        return true;
    }

    bool flag(QLatin1StringView attr, bool& out)
    {
        const QStringView v = m_xml.attributes().value(attr);
        // An absent attribute leaves out unchanged, so the field keeps its default.
        if (v.isNull())
            return true;
        if (v == u"true" || v == u"false") {
            out = v == u"true";
            return true;
        }
        fail(QStringLiteral("%1 \"%2\" of %3 must be true or false").arg(attr).arg(v).arg(where()));
        return false;
    }

    QString text(QLatin1StringView attr) const { return m_xml.attributes().value(attr).toString(); }

    template<typename T>
    bool unique(QHash<uint32_t, T>& map, uint32_t key, const QString& kind)
    {
        // The check runs as soon as the id is read, before the element's body is parsed.
        if (map.contains(key)) {
            fail(QStringLiteral("%1 %2 is defined twice").arg(kind).arg(key));
            return false;
        }
        return true;
    }

    void unexpected()
    {
        fail(QStringLiteral("unexpected %1").arg(where()));
    }

    // No text between elements except white space.
    bool onlyWhitespace()
    {
        if (m_xml.isCharacters() && !m_xml.isWhitespace()) {
            fail(QStringLiteral("unexpected text \"%1\"").arg(m_xml.text().trimmed()));
            return false;
        }
        return true;
    }

    // Steps to the next child element of the current one; false at its end.
    bool nextChild()
    {
        // Comments and processing instructions are skipped, and white-space text is allowed. A
        // false return means either the current element closed or a failure happened; callers tell
        // the two apart with failed().
        while (!failed()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::EndDocument:
            case QXmlStreamReader::Invalid:
                return false;
            case QXmlStreamReader::Characters:
                if (!onlyWhitespace())
                    return false;
                break;
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::EntityReference:
                fail(QStringLiteral("document type declarations and entities are not allowed"));
                return false;
            default:
                break;
            }
        }
        return false;
    }

    void parseDocument()
    {
        // Tokens before the root, such as the XML declaration and comments, are skipped.
        while (!failed() && !m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::DTD) {
                fail(QStringLiteral("document type declarations are not allowed"));
                return;
            }
            if (token == QXmlStreamReader::StartElement) {
                if (m_xml.name() != u"resources") {
                    fail(QStringLiteral("the root element must be <resources>, not %1").arg(where()));
                    return;
                }
                parseResources();
                // The rest of the document is left to the check below.
                break;
            }
        }
        // Catches a document that has no element at all.
        if (!failed() && !m_seenRoot)
            fail(QStringLiteral("no <resources> element"));
        // Anything after the root must be well-formed too.
        while (!failed() && !m_xml.atEnd()) {
            // Reading on to the end lets the stream report malformed XML after the root. A second
            // start element is rejected.
            if (m_xml.readNext() == QXmlStreamReader::StartElement)
                fail(QStringLiteral("only one <resources> element is allowed"));
        }
    }

    void parseResources()
    {
        m_seenRoot = true;
        if (!checkAttributes({QLatin1StringView("language")}, {QLatin1StringView("language")}))
            return;
        uint32_t lang = 0;
        if (!id(QLatin1StringView("language"), lang))
            return;
        // id limits the value to 65535, so the cast keeps it whole.
        m_out.language = uint16_t(lang);
        while (nextChild()) {
            const QStringView n = m_xml.name();
            if (n == u"strings")
                parseStrings();
            else if (n == u"menu")
                parseMenu();
            else if (n == u"accelerators")
                parseAccelerators();
            else if (n == u"toolbar")
                parseToolbar();
            else if (n == u"dialog")
                parseDialog();
            else if (n == u"custom")
                parseCustom();
            else
                unexpected();
        }
    }

    void parseStrings()
    {
        if (!checkAttributes({}, {}))
            return;
        while (nextChild()) {
            if (m_xml.name() != u"string") {
                unexpected();
                return;
            }
            uint32_t sid = 0;
            if (!checkAttributes({QLatin1StringView("id")}, {QLatin1StringView("id")}) || !id(QLatin1StringView("id"), sid)
                || !unique(m_out.strings, sid, QStringLiteral("string")))
                return;
            // The text is taken as written, white space included; tabs and line
            // breaks are written as "&#9;" and "&#10;".
            const QString value = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (failed())
                return;
            m_out.strings.insert(sid, value);
        }
    }

    // The menu's own list is depth 1 and each popup adds one. Example: the list of the 16th nested
    // popup is at depth 17 and fails.
    bool parseMenuItems(QList<MenuItem>& items, int depth)
    {
        if (depth > MaxMenuDepth) {
            fail(QStringLiteral("menus nest deeper than %1 levels").arg(MaxMenuDepth));
            return false;
        }
        while (nextChild()) {
            const QStringView n = m_xml.name();
            MenuItem item;
            if (n == u"separator") {
                if (!checkAttributes({}, {}))
                    return false;
                item.kind = MenuItem::Kind::Separator;
                // A leaf must have no children. This call also consumes the leaf's end tag, so the
                // loop goes on at the parent's level.
                if (nextChild()) {
                    unexpected();
                    return false;
                }
            } else if (n == u"item") {
                if (!checkAttributes({QLatin1StringView("id"), QLatin1StringView("text"), QLatin1StringView("checked"),
                                      QLatin1StringView("grayed")},
                                     {QLatin1StringView("id"), QLatin1StringView("text")})
                    || !id(QLatin1StringView("id"), item.id) || !flag(QLatin1StringView("checked"), item.checked)
                    || !flag(QLatin1StringView("grayed"), item.grayed))
                    return false;
                item.text = text(QLatin1StringView("text"));
                if (nextChild()) {
                    unexpected();
                    return false;
                }
            } else if (n == u"popup") {
                if (!checkAttributes({QLatin1StringView("text"), QLatin1StringView("grayed")}, {QLatin1StringView("text")})
                    || !flag(QLatin1StringView("grayed"), item.grayed))
                    return false;
                item.kind = MenuItem::Kind::Popup;
                item.text = text(QLatin1StringView("text"));
                // The recursion returns on the popup's end tag, so its siblings follow in this
                // loop.
                if (!parseMenuItems(item.children, depth + 1))
                    return false;
            } else {
                unexpected();
                return false;
            }
            // nextChild returns false both at an end tag and on failure, so failed() decides which
            // one happened.
            if (failed())
                return false;
            items.append(item);
        }
        return !failed();
    }

    void parseMenu()
    {
        Menu menu;
        if (!checkAttributes({QLatin1StringView("id")}, {QLatin1StringView("id")}) || !id(QLatin1StringView("id"), menu.id)
            || !unique(m_out.menus, menu.id, QStringLiteral("menu")))
            return;
        // The menu is stored only when its whole item tree parsed.
        if (parseMenuItems(menu.items, 1))
            m_out.menus.insert(menu.id, menu);
    }

    void parseAccelerators()
    {
        AcceleratorTable table;
        if (!checkAttributes({QLatin1StringView("id")}, {QLatin1StringView("id")}) || !id(QLatin1StringView("id"), table.id)
            || !unique(m_out.accelerators, table.id, QStringLiteral("accelerator table")))
            return;
        while (nextChild()) {
            if (m_xml.name() != u"accel") {
                unexpected();
                return;
            }
            Accelerator a;
            if (!checkAttributes({QLatin1StringView("key"), QLatin1StringView("command")},
                                 {QLatin1StringView("key"), QLatin1StringView("command")})
                || !id(QLatin1StringView("command"), a.command))
                return;
            a.key = text(QLatin1StringView("key"));
            // A key of only white space is rejected, but the key is stored as written.
            if (a.key.trimmed().isEmpty()) {
                fail(QStringLiteral("<accel> needs a key"));
                return;
            }
            if (nextChild()) {
                unexpected();
                return;
            }
            table.entries.append(a);
        }
        if (!failed())
            m_out.accelerators.insert(table.id, table);
    }

    void parseToolbar()
    {
        Toolbar bar;
        if (!checkAttributes({QLatin1StringView("id"), QLatin1StringView("bitmap"), QLatin1StringView("width"),
                              QLatin1StringView("height")},
                             {QLatin1StringView("id")})
            || !id(QLatin1StringView("id"), bar.id) || !unique(m_out.toolbars, bar.id, QStringLiteral("toolbar")))
            return;
        // Without a bitmap attribute, the bitmap id is the toolbar's own id.
        bar.bitmap = bar.id;
        qint64 v = 0;
        if (m_xml.attributes().hasAttribute(QLatin1StringView("bitmap")) && !id(QLatin1StringView("bitmap"), bar.bitmap))
            return;
        if (m_xml.attributes().hasAttribute(QLatin1StringView("width"))) {
            if (!number(QLatin1StringView("width"), 1, 256, v))
                return;
            bar.buttonWidth = int(v);
        }
        if (m_xml.attributes().hasAttribute(QLatin1StringView("height"))) {
            if (!number(QLatin1StringView("height"), 1, 256, v))
                return;
            bar.buttonHeight = int(v);
        }
        while (nextChild()) {
            uint32_t command = 0;
            if (m_xml.name() == u"button") {
                // Button ids start at 1 because separators are stored as command 0.
                if (!checkAttributes({QLatin1StringView("id")}, {QLatin1StringView("id")})
                    || !id(QLatin1StringView("id"), command, 1))
                    return;
            } else if (m_xml.name() == u"separator") {
                if (!checkAttributes({}, {}))
                    return;
            } else {
                unexpected();
                return;
            }
            if (nextChild()) {
                unexpected();
                return;
            }
            bar.buttons.append(command);
        }
        if (!failed())
            m_out.toolbars.insert(bar.id, bar);
    }

    void parseDialog()
    {
        Dialog dlg;
        if (!checkAttributes({QLatin1StringView("id"), QLatin1StringView("caption")}, {QLatin1StringView("id")})
            || !id(QLatin1StringView("id"), dlg.id) || !unique(m_out.dialogs, dlg.id, QStringLiteral("dialog")))
            return;
        dlg.caption = text(QLatin1StringView("caption"));
        // Tracks control ids within this one dialog only.
        QSet<uint32_t> seen;
        while (nextChild()) {
            if (m_xml.name() != u"control") {
                unexpected();
                return;
            }
            DialogControl c;
            if (!checkAttributes({QLatin1StringView("id"), QLatin1StringView("text")},
                                 {QLatin1StringView("id"), QLatin1StringView("text")})
                || !id(QLatin1StringView("id"), c.id, -1))
                return;
            // Static texts share the id -1; any other id names one control.
            if (c.id != 0xFFFF && seen.contains(c.id)) {
                fail(QStringLiteral("control %1 of dialog %2 is defined twice").arg(c.id).arg(dlg.id));
                return;
            }
            seen.insert(c.id);
            c.text = text(QLatin1StringView("text"));
            if (nextChild()) {
                unexpected();
                return;
            }
            dlg.controls.append(c);
        }
        if (!failed())
            m_out.dialogs.insert(dlg.id, dlg);
    }

    void parseCustom()
    {
        if (!checkAttributes({QLatin1StringView("type"), QLatin1StringView("name"), QLatin1StringView("file")},
                             {QLatin1StringView("type"), QLatin1StringView("name"), QLatin1StringView("file")}))
            return;
        const QString type = text(QLatin1StringView("type"));
        const QString name = text(QLatin1StringView("name"));
        const QString file = text(QLatin1StringView("file"));
        if (type.isEmpty() || name.isEmpty() || file.isEmpty()) {
            fail(QStringLiteral("<custom> needs a type, a name and a file"));
            return;
        }
        // The path is later resolved under the bundle root by QDir::filePath, so it must be
        // relative and use "/".
        if (QDir::isAbsolutePath(file) || file.contains(u'\\')) {
            fail(QStringLiteral("the file \"%1\" must be a relative path with \"/\"").arg(file));
            return;
        }
        const CustomKey key = CustomKey::make(type, name);
        if (m_out.customFiles.contains(key)) {
            fail(QStringLiteral("custom resource %1 of type %2 is defined twice").arg(name, type));
            return;
        }
        // Existence is checked against baseDir, the folder of the XML file.
        if (m_checkFiles && !QFileInfo(QDir(m_baseDir).filePath(file)).isFile()) {
            fail(QStringLiteral("the file \"%1\" of custom resource %2 does not exist").arg(file, name));
            return;
        }
        if (nextChild()) {
            unexpected();
            return;
        }
        m_out.customFiles.insert(key, file);
    }

    QXmlStreamReader m_xml;
    QString m_baseDir;
    // Refers to the scratch object that read hands in, not the caller's target.
    LanguageResources& m_out;
    bool m_checkFiles;
    bool m_seenRoot = false;
    QString m_error;
    qint64 m_errorLine = 0;
    qint64 m_errorColumn = 0;
};

} // namespace

ReadResult ResourceXmlReader::read(QIODevice& device, const QString& baseDir, LanguageResources& out,
                                   bool checkFiles) const
{
    LanguageResources parsed;
    const ReadResult r = Parser(device, baseDir, parsed, checkFiles).run();
    if (r.ok)
        out = std::move(parsed); // nothing half-read reaches the caller
    return r;
}

ReadResult ResourceXmlReader::read(const QString& fileName, LanguageResources& out, bool checkFiles) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ReadResult r;
        r.ok = false;
        r.message = QStringLiteral("cannot open: %1").arg(file.errorString());
        return r;
    }
    // The XML file's folder is the base, which for a bundle is its root, the same place
    // ResourceModule::custom resolves files from.
    return read(file, QFileInfo(fileName).absolutePath(), out, checkFiles);
}

} // namespace Resources
