/*
 * Runs an XSLT stylesheet over the whole document a node belongs to with libxslt and returns the
 * serialised result as text. XmlTransformNode compiles a copy of the stylesheet document, applies
 * it under restricted security preferences, and decodes the saved result in the stylesheet's
 * output encoding. The messages libxslt emits during the run are captured into the reason of the
 * XmlParseError it fills. The unique_ptr holders with their deleters free stylesheet, context and
 * result on every return path.
 */
#include "framework/xml/xml_transform.h"

#include "framework/xml/xml_dom_p.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <libxml/tree.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <memory>

namespace {

// libxslt reports through a process-wide callback; the messages of one
// compile or transform are gathered here while it runs (main thread only).
void collectMessage(void* context, const char* format, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, format);
    // A message longer than the buffer is cut short rather than overflowing it.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    static_cast<QString*>(context)->append(QString::fromUtf8(buffer));
}

class MessageCapture
{
public:
    // The collector is installed for the object's lifetime and cleared on destruction, so no later
    // message is appended to a string that no longer exists.
    MessageCapture() { xsltSetGenericErrorFunc(&m_text, collectMessage); }
    ~MessageCapture() { xsltSetGenericErrorFunc(nullptr, nullptr); }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;
    QString text() const { return m_text.trimmed(); }

private:
    QString m_text;
};

// A stylesheet may read local documents but never write a file, make a
// folder or touch the network, also through xsl:import and document().
xsltSecurityPrefsPtr restrictedPrefs()
{
    // Built once on first use and kept for the process; making it the default also governs every
    // other stylesheet compiled in the process.
    static xsltSecurityPrefsPtr prefs = [] {
        xsltSecurityPrefsPtr p = xsltNewSecurityPrefs();
        xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
        xsltSetSecurityPrefs(p, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
        xsltSetSecurityPrefs(p, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
        xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
        // Compiling (xsl:import, xsl:include) checks the default preferences.
        xsltSetDefaultSecurityPrefs(p);
        return p;
    }();
    return prefs;
}

struct StylesheetDeleter
{
    void operator()(xsltStylesheetPtr s) const { xsltFreeStylesheet(s); }
};
struct TransformContextDeleter
{
    void operator()(xsltTransformContextPtr c) const { xsltFreeTransformContext(c); }
};
struct DocDeleter
{
    void operator()(xmlDocPtr d) const { xmlFreeDoc(d); }
};

bool fail(XmlParseError* error, const QString& reason, const QString& url)
{
    if (error) {
        *error = XmlParseError();
        error->errorCode = -1;
        error->reason = reason;
        error->url = url;
        static const QRegularExpression lineRe(QStringLiteral("\\bline (\\d+)"));
        const QRegularExpressionMatch m = lineRe.match(reason);
        if (m.hasMatch())
            error->line = m.captured(1).toInt();
    }
    return false;
}

} // namespace

bool XmlTransformNode(const XmlNode& source, const XmlDocument& stylesheet, QString* output, XmlParseError* error)
{
    // Output and error are cleared first, so a failure never leaves text from an earlier call.
    if (output)
        output->clear();
    if (error)
        *error = XmlParseError();
    const xmlNodePtr sourceNode = XmlDomAccess::ptr(source);
    const xmlNodePtr styleNode = XmlDomAccess::ptr(stylesheet);
    const QString url = stylesheet.isNull() ? QString() : stylesheet.url();
    if (!sourceNode || !sourceNode->doc || !styleNode || !styleNode->doc || !xmlDocGetRootElement(styleNode->doc))
        return fail(error, QStringLiteral("No document to transform or no stylesheet."), url);

    const xsltSecurityPrefsPtr prefs = restrictedPrefs();
    MessageCapture messages;

    // Compiling takes the document over; our document stays as it was.
    xmlDocPtr copy = xmlCopyDoc(styleNode->doc, 1);
    if (!copy)
        return fail(error, QStringLiteral("Out of memory."), url);
    // On success the compiled stylesheet owns the copy and frees it with itself; a null result
    // leaves the copy ours, hence the explicit free.
    std::unique_ptr<xsltStylesheet, StylesheetDeleter> style(xsltParseStylesheetDoc(copy));
    if (!style || style->errors > 0) {
        if (!style)
            xmlFreeDoc(copy);
        const QString text = messages.text();
        return fail(error, text.isEmpty() ? QStringLiteral("The document is not a stylesheet.") : text, url);
    }

    std::unique_ptr<xsltTransformContext, TransformContextDeleter> context(
        xsltNewTransformContext(style.get(), sourceNode->doc));
    // Security preferences are also set on this context, since the transform consults the
    // context's own preferences.
    if (!context || xsltSetCtxtSecurityPrefs(prefs, context.get()) != 0)
        return fail(error, QStringLiteral("The transform cannot be prepared."), url);
    std::unique_ptr<xmlDoc, DocDeleter> result(
        xsltApplyStylesheetUser(style.get(), sourceNode->doc, nullptr, nullptr, nullptr, context.get()));
    // A result document can still come back when the run ended in an error state, so the state is
    // checked as well.
    if (!result || context->state != XSLT_STATE_OK) {
        const QString text = messages.text();
        return fail(error, text.isEmpty() ? QStringLiteral("The transform failed.") : text, url);
    }

    xmlChar* bytes = nullptr;
    int length = 0;
    // Serialisation follows the stylesheet's output settings, including its encoding.
    if (xsltSaveResultToString(&bytes, &length, result.get(), style.get()) != 0)
        return fail(error, QStringLiteral("The result cannot be written."), url);
    // An empty result may give no buffer; the bytes are copied before libxml's buffer is freed.
    const QByteArray data(reinterpret_cast<const char*>(bytes), bytes ? length : 0);
    xmlFree(bytes);
    if (output) {
        // The result is written in the encoding the stylesheet's output names.
        const QByteArray encoding = style->encoding ? QByteArray(reinterpret_cast<const char*>(style->encoding))
                                                    : QByteArrayLiteral("UTF-8");
        // An encoding name the decoder does not know falls back to reading the bytes as UTF-8.
        QStringDecoder decoder(encoding.constData());
        *output = decoder.isValid() ? decoder.decode(data) : QString::fromUtf8(data);
    }
    return true;
}
