/*
 * Serializes one LanguageResources into the resources XML: a root element carrying the language
 * number, then a strings block, menus, accelerator tables, toolbars, dialogs and custom entries,
 * in that order. Each group is emitted in ascending id, and custom entries by type then name, so
 * equal data always gives equal bytes. Menu items recurse through popups, and text containing
 * carriage returns is written with character references. The file overload wraps the device
 * overload in a SafeSave::SaveFile: it cancels when the XML write fails and commits only after
 * success, so the target file is replaced only by complete output.
 */
#include "platform/resources/resource_xml_writer.h"

#include "platform/save/safe_save.h"

#include <QXmlStreamWriter>

#include <algorithm>

namespace Resources {

namespace {

// QHash iteration order is unspecified, so the keys are sorted to keep the output stable from run
// to run.
template<typename T>
QList<uint32_t> sortedKeys(const QHash<uint32_t, T>& map)
{
    QList<uint32_t> keys = map.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

QString number(uint32_t v)
{
    return QString::number(v);
}

// Recurses into popup children, so XML nesting mirrors the menu tree. The checked and grayed
// attributes are written only when true, so a missing attribute stands for false.
void writeItems(QXmlStreamWriter& xml, const QList<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::Kind::Separator:
            xml.writeEmptyElement(QStringLiteral("separator"));
            break;
        case MenuItem::Kind::Command:
            xml.writeEmptyElement(QStringLiteral("item"));
            xml.writeAttribute(QStringLiteral("id"), number(item.id));
            xml.writeAttribute(QStringLiteral("text"), item.text);
            if (item.checked)
                xml.writeAttribute(QStringLiteral("checked"), QStringLiteral("true"));
            if (item.grayed)
                xml.writeAttribute(QStringLiteral("grayed"), QStringLiteral("true"));
            break;
        case MenuItem::Kind::Popup:
            xml.writeStartElement(QStringLiteral("popup"));
            xml.writeAttribute(QStringLiteral("text"), item.text);
            if (item.grayed)
                xml.writeAttribute(QStringLiteral("grayed"), QStringLiteral("true"));
            writeItems(xml, item.children);
            xml.writeEndElement();
            break;
        }
    }
}

// Character data with carriage returns written as references: a reader
// turns a literal CR LF into LF, which would change the text.
void writeText(QXmlStreamWriter& xml, const QString& text)
{
    // Example: for "a\r\nb" it writes "a", then &#13;, sets from to 2, finds no further CR and
    // writes "\nb".
    qsizetype from = 0;
    for (qsizetype cr = text.indexOf(u'\r'); cr >= 0; cr = text.indexOf(u'\r', from)) {
        xml.writeCharacters(text.mid(from, cr - from));
        xml.writeEntityReference(QStringLiteral("#13"));
        from = cr + 1;
    }
    xml.writeCharacters(text.mid(from));
}

} // namespace

bool ResourceXmlWriter::write(QIODevice& device, const LanguageResources& res, QString* error) const
{
    QXmlStreamWriter xml(&device);
    // Indents one space per level; the same input still gives the same bytes.
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("resources"));
    xml.writeAttribute(QStringLiteral("language"), number(res.language));

    // Only strings get a wrapper element, and it is left out when empty; every other group writes
    // one element per id with no wrapper.
    if (!res.strings.isEmpty()) {
        xml.writeStartElement(QStringLiteral("strings"));
        for (uint32_t id : sortedKeys(res.strings)) {
            xml.writeStartElement(QStringLiteral("string"));
            xml.writeAttribute(QStringLiteral("id"), number(id));
            writeText(xml, res.strings.value(id));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    for (uint32_t id : sortedKeys(res.menus)) {
        xml.writeStartElement(QStringLiteral("menu"));
        xml.writeAttribute(QStringLiteral("id"), number(id));
        writeItems(xml, res.menus.value(id).items);
        xml.writeEndElement();
    }
    for (uint32_t id : sortedKeys(res.accelerators)) {
        xml.writeStartElement(QStringLiteral("accelerators"));
        xml.writeAttribute(QStringLiteral("id"), number(id));
        for (const Accelerator& a : res.accelerators.value(id).entries) {
            xml.writeEmptyElement(QStringLiteral("accel"));
            xml.writeAttribute(QStringLiteral("key"), a.key);
            xml.writeAttribute(QStringLiteral("command"), number(a.command));
        }
        xml.writeEndElement();
    }
    for (uint32_t id : sortedKeys(res.toolbars)) {
        const Toolbar& bar = res.toolbars[id];
        xml.writeStartElement(QStringLiteral("toolbar"));
        xml.writeAttribute(QStringLiteral("id"), number(id));
        xml.writeAttribute(QStringLiteral("bitmap"), number(bar.bitmap));
        xml.writeAttribute(QStringLiteral("width"), QString::number(bar.buttonWidth));
        xml.writeAttribute(QStringLiteral("height"), QString::number(bar.buttonHeight));
        for (uint32_t command : bar.buttons) {
            // A command id of 0 in the button list stands for a separator, so it is written
            // without an id.
            if (command == 0) {
                xml.writeEmptyElement(QStringLiteral("separator"));
            } else {
                xml.writeEmptyElement(QStringLiteral("button"));
                xml.writeAttribute(QStringLiteral("id"), number(command));
            }
        }
        xml.writeEndElement();
    }
    for (uint32_t id : sortedKeys(res.dialogs)) {
        const Dialog& dlg = res.dialogs[id];
        xml.writeStartElement(QStringLiteral("dialog"));
        xml.writeAttribute(QStringLiteral("id"), number(id));
        // A null caption leaves the attribute out, while an empty but non-null caption writes
        // caption="", so the two states survive a round trip.
        if (!dlg.caption.isNull())
            xml.writeAttribute(QStringLiteral("caption"), dlg.caption);
        for (const DialogControl& c : dlg.controls) {
            xml.writeEmptyElement(QStringLiteral("control"));
            // The 16-bit value 0xFFFF is written as "-1" rather than 65535.
            xml.writeAttribute(QStringLiteral("id"), c.id == 0xFFFF ? QStringLiteral("-1") : number(c.id));
            xml.writeAttribute(QStringLiteral("text"), c.text);
        }
        xml.writeEndElement();
    }
    QList<CustomKey> customs = res.customFiles.keys();
    // Orders by type first and then by name, e.g. (B,a) before (B,b) before (C,a).
    std::sort(customs.begin(), customs.end(), [](const CustomKey& a, const CustomKey& b) {
        return a.type != b.type ? a.type < b.type : a.name < b.name;
    });
    for (const CustomKey& key : customs) {
        xml.writeEmptyElement(QStringLiteral("custom"));
        xml.writeAttribute(QStringLiteral("type"), key.type);
        xml.writeAttribute(QStringLiteral("name"), key.name);
        xml.writeAttribute(QStringLiteral("file"), res.customFiles.value(key));
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // The stream writer flags an error when the device refuses bytes; the device's own message is
    // preferred, with a generic one when it has none.
    if (xml.hasError()) {
        if (error)
            *error = device.errorString().isEmpty() ? QStringLiteral("write error") : device.errorString();
        return false;
    }
    return true;
}

bool ResourceXmlWriter::write(const QString& fileName, const LanguageResources& resources, QString* error) const
{
    SafeSave::SaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Cancelling marks the save as failed, so the temporary output is discarded and the existing
    // file stays untouched. *error already holds the reason from the device overload.
    if (!write(file, resources, error)) {
        file.cancelWriting();
        return false;
    }
    // Commit's failure text comes from SaveFile, which stores its error description as the device
    // error string.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace Resources
