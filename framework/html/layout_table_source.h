#pragma once

// The layout control that course pages embed as an OBJECT (class id
// "CLSID:1D036673-51F3-4649-BD0E-3B0A9D81E0FD") can render its layout as an
// HTML table for printing. The program that owns that control registers its
// implementation here; without one, objects are left as they are.

#include "platform/html/html_dom.h"

#include <QString>

#include <cstdint>
#include <optional>

class ILayoutTableSource
{
public:
    virtual ~ILayoutTableSource() = default;
    // The control's "GetReadyState": 4 once its table can be made.
    virtual int32_t GetReadyState(const HtmlElement& object) = 0;
    // The control's "CreateHtml": the layout as one HTML text; nullopt when
    // it cannot be made.
    virtual std::optional<QString> CreateHtml(const HtmlElement& object) = 0;
};

// The class id of the layout control's OBJECT elements.
inline constexpr char kLayoutControlClassId[] = "CLSID:1D036673-51F3-4649-BD0E-3B0A9D81E0FD";
// The type of the question pages' layout objects, which name their layout
// file in "data".
inline constexpr char kLayoutObjectType[] = "application/x-tessaly-layout";

// Whether the OBJECT element shows a layout: the layout control or a
// question page's layout object.
bool IsLayoutObject(const HtmlElement& object);

// Process-wide; none until a program registers one. Null unregisters.
ILayoutTableSource* GetLayoutTableSource();
void SetLayoutTableSource(ILayoutTableSource* source);
