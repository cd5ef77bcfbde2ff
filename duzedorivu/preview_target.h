#pragma once

// Where the question tree shows the preview of its selection: the main
// view's preview tab. The tree only builds the formatter source; the target
// formats and shows it.

#include <QString>

class CFormatterQA;

class IPreviewTarget
{
public:
    virtual ~IPreviewTarget() = default;
    // Formats the source with the formatter and shows the page.
    virtual void ShowSource(CFormatterQA& formatter, const QString& source) = 0;
    // Shows an empty page.
    virtual void NavigateBlank() = 0;
    // True while a page is still loading: the selection must not change then.
    virtual bool IsBusy() const = 0;
};
