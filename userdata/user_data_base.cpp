/*
 * Implements the shared half of the user-data store: the page form-value records with their writer
 * and reader, the base class's default slot bodies, the login dialog and the profile value of the
 * last user. Element ids are lower-cased and sorted into record types by prefix. SaveFormValues
 * writes the version, one record per matching element and the end record; RestoreFormValues reads
 * them back, finding elements through a CElementCollection. Embedded-object records are written
 * and read by the back end's SaveElementObject and RestoreElementObject, and the dialog and
 * settings key come from whichever IUserDataHost is current.
 */
#include "userdata/user_data_base.h"

#include "framework/core/settings_store.h"
#include "userdata/user_data_codec.h"
#include "userdata/user_data_host.h"

#include <QIODevice>

using namespace UserDataCodec;

namespace {

constexpr FormRecordType kEnd = kRecordEnd;
constexpr FormRecordType kText = kRecordText;
constexpr FormRecordType kTextArea = kRecordTextArea;
constexpr FormRecordType kObject = kRecordObject;
constexpr FormRecordType kCheck = kRecordCheck;
constexpr FormRecordType kButton = kRecordButton;
constexpr FormRecordType kSelect = kRecordSelect;

const QString kLastUser = QStringLiteral("LastUser");

// A text record needs an INPUT element of kind text, password or hidden; a text area is recognised
// by its kind alone.
bool isTextInput(const HtmlElement& element)
{
    if (!element.hasTag(QStringLiteral("INPUT")))
        return false;
    const HtmlControlKind kind = element.controlKind();
    return kind == HtmlControlKind::Text || kind == HtmlControlKind::Password || kind == HtmlControlKind::Hidden;
}

bool isTextArea(const HtmlElement& element)
{
    return element.controlKind() == HtmlControlKind::TextArea;
}

bool isCheckOrRadio(const HtmlElement& element)
{
    const HtmlControlKind kind = element.controlKind();
    return kind == HtmlControlKind::CheckBox || kind == HtmlControlKind::Radio;
}

bool isSelect(const HtmlElement& element)
{
    const HtmlControlKind kind = element.controlKind();
    return kind == HtmlControlKind::SelectOne || kind == HtmlControlKind::SelectMultiple;
}

// Push buttons are INPUT elements of kind button, submit or reset, or BUTTON elements; both are
// saved and restored as record type 6.
bool isInputButton(const HtmlElement& element)
{
    if (!element.hasTag(QStringLiteral("INPUT")))
        return false;
    const HtmlControlKind kind = element.controlKind();
    return kind == HtmlControlKind::Button || kind == HtmlControlKind::Submit || kind == HtmlControlKind::Reset;
}

bool isButtonElement(const HtmlElement& element)
{
    return element.hasTag(QStringLiteral("BUTTON"));
}

bool isDisabled(const HtmlElement& element)
{
    return element.hasAttribute(QStringLiteral("disabled"));
}

// The attribute is set to "disabled" or removed, and isDisabled reads it back by its presence
// only.
void setDisabled(HtmlElement element, bool disabled)
{
    if (disabled)
        element.setAttribute(QStringLiteral("disabled"), QStringLiteral("disabled"));
    else
        element.removeAttribute(QStringLiteral("disabled"));
}

// The prefixes in the order they are tested, with the record they stand for
// (0: counts for HasFormElements only; -1: an embedded object).
struct Prefix
{
    QString text;
    int32_t record;
};

// The first prefix that matches wins, so "txta" has to come before "txt": "txtarea1" becomes a
// text-area record and "txtname" a text record. "htmledit" and "svg" map to the end type, which
// makes a page count as having form elements without writing any record for them.
const Prefix kPrefixes[] = {
    {QStringLiteral("txta"), kTextArea}, {QStringLiteral("txt"), kText},     {QStringLiteral("opt"), kCheck},
    {QStringLiteral("btn"), kButton},    {QStringLiteral("pict"), kObject},  {QStringLiteral("table"), kObject},
    {QStringLiteral("select"), kSelect}, {QStringLiteral("htmledit"), kEnd}, {QStringLiteral("svg"), kEnd},
};

const Prefix* prefixOf(const QString& lowerId)
{
    for (const Prefix& prefix : kPrefixes) {
        if (lowerId.startsWith(prefix.text))
            return &prefix;
    }
    return nullptr;
}

// The && stops at the first failed write, so no name follows a type that could not be written.
bool writeNamed(QIODevice& stream, int32_t type, const QString& name)
{
    return WriteInt32(stream, type) && WriteString(stream, name);
}

} // namespace

IListTarget::~IListTarget() = default;

CElementCollection::CElementCollection(const HtmlElementList& elements)
{
    m_byKey.reserve(elements.size());
    for (const HtmlElement& element : elements) {
        // Both the id and the name of an element become keys, lower-cased; empty ones are skipped.
        for (const QString& key : {element.id(), element.name()}) {
            if (key.isEmpty())
                continue;
            const QString lower = key.toLower();
            // The first element holding a key keeps it, so a later element in the list with the
            // same id or name cannot be found by that key.
            if (!m_byKey.contains(lower))
                m_byKey.insert(lower, element);
        }
    }
}

HtmlElement CElementCollection::Find(const QString& nameOrId) const
{
    // A missing key yields a default HtmlElement, which every caller tests with isNull.
    return m_byKey.value(nameOrId.toLower());
}

CUserDataBase::CUserDataBase()
{
    // A visit that ends before any page was restored starts when the store does.
    StartVisit();
}

CUserDataBase::~CUserDataBase() = default;

// Default slot bodies for back ends without these features: queries report nothing found and
// writes report failure.
bool CUserDataBase::LoadScore(const QString&, CDatabaseQA&) { return false; }
bool CUserDataBase::SaveScore(const QString&, CDatabaseQA&) { return false; }
bool CUserDataBase::RestoreCourseFormData(const QString&, const HtmlDocument&) { return false; }
QString CUserDataBase::GetHistoryXml(const QString&) { return {}; }
bool CUserDataBase::HasScore(const QString&) { return false; }
void CUserDataBase::LoadHistorySummary(CUserResults&) {}
void CUserDataBase::CollectCourseScores(CCourseScoreMap&) {}
bool CUserDataBase::LoadCourseScore(const QString&, CCourseScore&) { return false; }
QString CUserDataBase::GetLastBook() const { return m_user.m_strLastBook; }
bool CUserDataBase::WriteTextStream(const QString&, const QString&, const QString&) { return false; }
bool CUserDataBase::ReadTextStream(const QString&, const QString&, QString&) { return false; }

bool CUserDataBase::HasFormElements(const HtmlDocument& document)
{
    const HtmlElement body = document.body();
    if (body.isNull())
        return false;
    for (const HtmlElement& element : body.allElements()) {
        const QString id = element.id();
        if (!id.isEmpty() && prefixOf(id.toLower()))
            return true;
    }
    return false;
}

bool CUserDataBase::SaveFormValues(QIODevice& stream, const HtmlDocument& document)
{
    // The individual writes are not checked; the result reflects only the final end record.
    WriteInt32(stream, kFormVersion);
    const HtmlElement body = document.body();
    const HtmlElementList elements = body.isNull() ? HtmlElementList() : body.allElements();
    for (const HtmlElement& element : elements) {
        const QString id = element.id();
        if (id.isEmpty())
            continue;
        const QString name = id.toLower();
        const Prefix* prefix = prefixOf(name);
        // Ids without one of the prefixes are skipped, and so are elements whose kind does not fit
        // their prefix, with no record written.
        if (!prefix)
            continue;
        switch (prefix->record) {
        case kTextArea:
            if (isTextArea(element))
                writeNamed(stream, kTextArea, name) && WriteString(stream, element.value());
            break;
        case kText:
            if (isTextInput(element))
                writeNamed(stream, kText, name) && WriteString(stream, element.value());
            break;
        case kCheck:
            if (isCheckOrRadio(element))
                writeNamed(stream, kCheck, name) && WriteVariantBool(stream, element.checked());
            break;
        case kButton:
            // Buttons and embedded objects check the element kind themselves; the content of an
            // object record is entirely the back end's.
            SaveButtonState(name, element, stream);
            break;
        case kObject:
            SaveElementObject(name, element, stream);
            break;
        case kSelect:
            if (isSelect(element))
                writeNamed(stream, kSelect, name) && WriteInt32(stream, element.selectedIndex());
            break;
        // The "htmledit" and "svg" prefixes arrive here and write nothing.
        default:
            break;
        }
    }
    return WriteInt32(stream, kEnd);
}

bool CUserDataBase::SaveButtonState(const QString& name, const HtmlElement& element, QIODevice& stream)
{
    // A non-button writes nothing and returns false, and SaveFormValues simply moves on to the
    // next element.
    if (!isInputButton(element) && !isButtonElement(element))
        return false;
    return writeNamed(stream, kButton, name) && WriteVariantInt32(stream, 1)
        && WriteVariantBool(stream, isDisabled(element));
}

bool CUserDataBase::RestoreFormElement(const CElementCollection& elements, QIODevice& stream)
{
    QString name;
    Variant kind;
    Variant disabled;
    // All three values are read before the lookup, so the stream ends after this record even when
    // the button is missing.
    if (!ReadString(stream, name) || !ReadVariant(stream, kind) || !ReadVariant(stream, disabled))
        return false;
    HtmlElement button = elements.Find(name);
    // A missing or non-button element still counts as success: only a read failure stops the
    // restore.
    if (button.isNull() || (!isButtonElement(button) && !isInputButton(button)))
        return true;
    // WriteVariantBool stores true as -1; any nonzero value restores as disabled, and the
    // attribute is touched only when it differs.
    const bool stored = disabled.Value16() != 0;
    if (isDisabled(button) != stored)
        setDisabled(button, stored);
    return true;
}

bool CUserDataBase::RestoreFormValues(QIODevice& stream, const HtmlDocument& document)
{
    return RestoreFormValues(stream, document.allElements());
}

bool CUserDataBase::RestoreFormValues(QIODevice& stream, const HtmlElementList& scope)
{
    int32_t version = 0;
    // An unreadable version or one newer than the writer's fails; this is the only false result,
    // since every later problem ends with true.
    if (!ReadInt32(stream, version) || version > kFormVersion)
        return false;
    // Version 1 data carries 16 more bytes; when they cannot be skipped nothing is restored, yet
    // the result is true.
    if (version == 1 && !Skip(stream, 16))
        return true;
    // Lookups cover only the given scope, so records naming elements outside it change nothing.
    const CElementCollection elements(scope);
    for (;;) {
        int32_t type = kEnd;
        // A failed type read is treated as the end record, so data cut off before its end record
        // still restores every record before the cut.
        if (!ReadInt32(stream, type))
            type = kEnd;
        switch (type) {
        case kText:
        case kTextArea: {
            QString name;
            QString value;
            if (!ReadString(stream, name) || !ReadString(stream, value))
                return true;
            HtmlElement element = elements.Find(name);
            // The record type has to match the element: a text record fills only a text-style
            // INPUT, a text-area record only a text area.
            if (!element.isNull() && (type == kText ? isTextInput(element) : isTextArea(element)))
                element.setValue(value);
            break;
        }
        case kObject: {
            // The record is read again here, whatever the back end read of
            // it, so that the records after it stay aligned.
            const qint64 start = stream.pos();
            RestoreElementObject(elements, stream);
            QString name;
            if (!stream.seek(start) || !ReadString(stream, name) || !Skip(stream, 16))
                return true;
            break;
        }
        case kCheck: {
            QString name;
            Variant value;
            if (!ReadString(stream, name) || !ReadVariant(stream, value))
                return true;
            HtmlElement element = elements.Find(name);
            const bool stored = value.Value16() != 0;
            // The checked state is set only when it differs from the stored one.
            if (!element.isNull() && isCheckOrRadio(element) && element.checked() != stored)
                element.setChecked(stored);
            break;
        }
        case kButton:
            if (!RestoreFormElement(elements, stream))
                return true;
            break;
        case kSelect: {
            QString name;
            int32_t index = 0;
            if (!ReadString(stream, name) || !ReadInt32(stream, index))
                return true;
            HtmlElement element = elements.Find(name);
            if (!element.isNull() && isSelect(element))
                element.setSelectedIndex(index);
            break;
        }
        default:
            return true;
        }
    }
}

bool CUserDataBase::ShowLogInDialog(QString& loginName, QString& password, bool useLastUser)
{
    // With useLastUser false the dialog opens with an empty name.
    QString name = useLastUser ? ReadLastUser() : QString();
    QString secret;
    if (!IUserDataHost::current().RunLogInDialog(name, secret))
        return false;
    loginName = name;
    password = secret;
    return true;
}

void CUserDataBase::StartVisit()
{
    m_visitStart = FileTimeNow();
}

bool CUserDataBase::RestoreObjectWithoutPersistence(const CElementCollection& elements, QIODevice& stream)
{
    QString name;
    if (!ReadString(stream, name) || !Skip(stream, 16))
        return false;
    // The name and the 16 bytes are consumed before the lookup, so a missing element still leaves
    // the stream after the record.
    const HtmlElement element = elements.Find(name);
    if (element.isNull())
        return false;
    WaitUntilReady(element);
    return false;
}

bool CUserDataBase::WaitUntilReady(const HtmlElement&)
{
    return true;
}

QString CUserDataBase::ReadLastUser()
{
    const QString key = IUserDataHost::current().SettingsKey();
    if (key.isEmpty())
        return {};
    // A missing key or a missing value gives an empty name, never an error.
    CSettingsStore store(0, true);
    if (!store.Open(key))
        return {};
    return store.ReadString(kLastUser).value_or(QString());
}

void CUserDataBase::WriteLastUser(const QString& loginName)
{
    const QString key = IUserDataHost::current().SettingsKey();
    if (key.isEmpty())
        return;
    CSettingsStore store(0, false);
    // The value is written only when the key could be created; a failure is not reported.
    if (store.CreateKey(key))
        store.Write(kLastUser, loginName);
}
