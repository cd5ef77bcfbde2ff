#pragma once

// The methods a view offers page scripts as window.external. A view sets its
// table (CHtmlView::SetExternalMethods); only documents of the origins the
// program itself navigated the view to see the methods.

#include "platform/html/html_dom.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class CHtmlView;

enum class ExternalArg { Text, Number, Document };
enum class ExternalResult { Bool, Text, None };

struct ExternalCall
{
    CHtmlView* view = nullptr;
    // One entry per declared argument: a QString, a double or (for a
    // document argument) invalid, with the document in `documents`.
    QList<QVariant> arguments;
    QList<HtmlDocument> documents; // by argument index; null for others
    // The top-level page as a live document, for methods that work on it.
    HtmlDocument page;

    QString text(int index) const { return arguments.value(index).toString(); }
    double number(int index) const { return arguments.value(index).toDouble(); }
};

struct ExternalMethod
{
    QString name;
    QList<ExternalArg> arguments;
    ExternalResult result = ExternalResult::None;
    // Whether the call gets the page as a live document (its changes reach
    // the page after the call).
    bool worksOnPage = false;
    // The result: a bool, a QString, or nothing. A handler that throws fails
    // the call with the method's failure result (false, an empty text).
    std::function<QVariant(ExternalCall&)> handler;
};
