/*
 * Stores the text slots of format entries and gives each entry kind its behaviour: matching a tag
 * entry against a key, finding a paragraph's named map, checking extension and token entries when
 * they are closed, and choosing token replacements. Slots are bounds-checked throughout. SetText
 * marks a slot and refuses a second write, while ReplaceText overwrites without the mark.
 * CFmtTag::Matches rewrites slot 0 from its conditional texts on every call with a log key, so
 * what that slot holds depends on the last such match.
 */
#include "model/formatter/fmt_entry.h"

#include "framework/core/error_reporter.h"
#include "model/formatter/ad_exception.h"
#include "model/formatter/formatter_messages.h"

QString CFmtBase::GetText(int slot) const
{
    // A slot index outside the list gives an empty text, not an error.
    return (slot >= 0 && slot < m_slots.size()) ? m_slots[slot] : QString();
}

void CFmtBase::SetText(int slot, const QString& text)
{
    if (slot < 0 || slot >= m_slots.size())
        return;
    // The exception carries at most the first 64 characters of the rejected text.
    if (m_set[slot])
        throw CAdException(FmtMsg::TextSetTwice, text.left(64));
    m_slots[slot] = text;
    m_set[slot] = true;
}

void CFmtBase::ReplaceText(int slot, const QString& text)
{
    if (slot >= 0 && slot < m_slots.size())
        m_slots[slot] = text;
}

bool CFmtBase::Matches(const CMatchKey&)
{
    return false;
}

bool CFmtBase::CallFormatter(QString&, const QString&)
{
    // Loading a library because a data file names it would run foreign code.
    if (!m_libraryReported) {
        // The flag is set before reporting, so each entry reports at most once however often it is
        // called.
        m_libraryReported = true;
        GetErrorReporter().Report(
            QStringLiteral("Formatter library \"%1\" is not loaded: external formatter libraries are not supported.")
                .arg(formatterLibrary));
    }
    return false;
}

bool CFmtTag::Matches(const CMatchKey& key)
{
    // Names compare without regard to case; a key field count of -1 accepts any count.
    if (tagName.compare(key.name, Qt::CaseInsensitive) != 0)
        return false;
    if (key.fieldCount != -1 && key.fieldCount != fieldCount)
        return false;
    // Without the log flag, only name and field count decide: no condition is evaluated and slot 0
    // is left untouched.
    if (!key.log)
        return true;
    if (!outIfs.empty()) {
        // Slot 0 receives the chosen texts; keep what the file gave it.
        if (!m_baseSaved) {
            m_baseFormat = GetText(0);
            m_baseSaved = true;
        }
        QString result;
        bool taken = false;
        // True conditional texts are joined in order. An unconditional text is taken only if
        // nothing was collected yet, and it ends the loop. With [A true, plain X, B true] the
        // result is A+B; with [A false, plain X, B true] it is X, and B is never evaluated.
        for (const COutIf& o : outIfs) {
            if (o.condition) {
                if (o.condition->EvalTopic(key)) {
                    result += o.text;
                    taken = true;
                }
            } else if (result.isEmpty()) {
                result = o.text;
                taken = true;
                break;
            }
        }
        // If nothing was taken, the saved base text goes back into slot 0 so an earlier match's
        // choice does not remain. A taken text matches without the entry's own condition.
        ReplaceText(0, taken ? result : m_baseFormat);
        if (taken)
            return true;
    }
    return !condition || condition->EvalTopic(key);
}

const CFmtMap* CFmtPara::FindMap(const QString& name) const
{
    for (const CFmtMap& m : maps) {
        if (m.name.compare(name, Qt::CaseInsensitive) == 0)
            return &m;
    }
    return nullptr;
}

int CFmtExt::Validate()
{
    // A generic extension needs a comment delimiter; a null QChar means none was given.
    return (kind == Generic && commentChar.isNull()) ? FmtMsg::GenericWithoutDelim : 0;
}

int CFmtToken::Validate()
{
    // The set is rebuilt from the records, each character once, so IsSpecial follows the current
    // record list.
    m_special.clear();
    for (const CTokenRecord& r : records) {
        if (!m_special.contains(r.character))
            m_special += r.character;
    }
    return 0;
}

QString CFmtToken::GetReplacement(QChar c, int context) const
{
    // Pass 0 looks for the exact context and pass 1 for context 0. With context 0 only one pass
    // runs. For context 1, a context-1 record wins over a context-0 record for the same character.
    for (int pass = 0; pass < 2; ++pass) {
        const int wanted = pass == 0 ? context : 0;
        for (const CTokenRecord& r : records) {
            if (r.character == c && r.context == wanted)
                return r.replacement;
        }
        if (context == 0)
            break;
    }
    // Reported with no name and line -1; the caller receives an empty text.
    ReportFormatError(QString(), -1, FmtMsg::NoTokenReplacement, QString(c));
    return QString();
}
