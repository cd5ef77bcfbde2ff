#pragma once

// The frame size of a Flash movie (".swf"), read from its header: the
// signature "FWS" (plain) or "CWS" (zlib body), the movie length, and the
// frame rectangle at the start of the body in twips (20 to a pixel).

#include <QSize>
#include <QString>

#include <optional>

class QIODevice;

// The frame's width and height in pixels, (max - min) / 20 each. None for a
// file that cannot be read, has another signature, or whose header is cut
// short or broken (a length field too small for the rectangle, a body that
// does not inflate). Only the rectangle is read, whatever the length field
// claims.
std::optional<QSize> ReadSwfFrameSize(QIODevice& device);
std::optional<QSize> ReadSwfFrameSize(const QString& path);
