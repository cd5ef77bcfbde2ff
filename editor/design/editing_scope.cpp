/*
 * Turns the DesignSelection that a mirror was taken with into the range that commands use. A type
 * other than 1 or 2 gives none, and so does a selection missing the element that its type needs.
 */
#include "editor/design/editing_scope.h"


std::optional<DesignSelectionRange> HtmlGetSelectionRange(const DesignSelection& selection)
{
    DesignSelectionRange range;
    switch (selection.type) {
    // A control selection fills only the control; the text ends stay null and the offsets stay 0.
    case 2:
        if (!selection.control)
            return std::nullopt;
        range.isControl = true;
        range.control = selection.control;
        return range;
    case 1:
        if (!selection.startElement || !selection.endElement)
            return std::nullopt;
        range.startElement = selection.startElement;
        range.startOffset = selection.startOffset;
        range.endElement = selection.endElement;
        range.endOffset = selection.endOffset;
        return range;
    default:
        return std::nullopt;
    }
}
