#pragma once

// Page operations for printing, exporting and cleaning: head and meta
// handling, removal of buttons, elements and class names, HTML escaping, and
// the print transform that freezes a page's form fields into plain text.

#include "framework/html/html_helpers.h"
#include "platform/html/html_dom.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

HtmlElement HtmlGetHead(const HtmlDocument& document);
// The first META whose "http-equiv" equals the name (case ignored). With
// create, a missing one is made (META elements named so by "name" are
// removed first) and put first into the head, which is made when missing.
HtmlElement HtmlGetMetaHttpEquiv(HtmlDocument& document, const QString& name, bool create);
// Makes sure of the META "X-UA-Compatible" with content "IE=edge"; true when
// it exists afterwards.
bool HtmlSetIeEdgeMeta(HtmlDocument& document);
// Removes every INPUT of type "button", then every BUTTON.
void HtmlRemoveButtons(HtmlDocument& document);
// Removes every META whose "name" equals the name (case ignored); true when
// one was removed.
bool HtmlRemoveMetaByName(HtmlDocument& document, const QString& name);
// Removes the elements of the tag whose class equals (case ignored) one of
// the ";"-separated names; all elements of the tag without a list.
void HtmlRemoveByClassName(HtmlDocument& document, const QString& tag, const QString& classList = QString());
// For every element of the tag (every element without a tag) whose class
// equals the class name (case ignored): the class becomes the replacement,
// or without one the class attribute is removed.
void HtmlRemoveClassName(HtmlDocument& document, const QString& tag, const QString& className,
                         const std::optional<QString>& replacement = std::nullopt);

// Invoke flags of a late-bound call.
namespace DispatchFlags {
inline constexpr uint16_t Method = 1;
inline constexpr uint16_t PropertyGet = 2;
inline constexpr uint16_t PropertyPut = 4;
} // namespace DispatchFlags

// A late-bound call by member name on an automation object. Off-screen
// pages have no automation objects: a null object gives InvalidArg, any
// other call UnknownName (the member is not found).
HRESULT DispInvokeByName(QObject* object, uint16_t flags, QVariant* result, const QString& member,
                         const QVariantList& arguments = {});

// "&", "<" and ">" as character entities; nothing else changes.
QString HtmlEscape(const QString& text);

// The print transform: text areas, text fields and selection lists become the
// text they show, buttons go, and layout controls get their table before
// them (when a layout table source is registered).
void HtmlFreezeFormFields(HtmlDocument& document);
