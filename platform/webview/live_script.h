#pragma once

// The scripts the host runs in pages: the snapshot and journal library
// (usable in the main and in the application world) and the main-world
// bridge that defines window.external's methods.

#include <QString>
#include <QStringList>

namespace LiveScript {

// The attribute that carries each element's number in a snapshot, and the
// one that marks the host's own elements (never numbered nor serialised).
inline constexpr char16_t kNumberAttribute[] = u"data-tsy-n";
inline constexpr char16_t kHostMarker[] = u"data-tessaly-host";
// The message of a bridge prompt (its default text carries the payload).
inline constexpr char16_t kPromptMarker[] = u"\u0001tsy-host\u0001";
// The message of a prompt announcing a click on a file: link (the default
// text is the address).
inline constexpr char16_t kFileLinkMarker[] = u"\u0001tsy-file\u0001";

// Hands clicks on links to file: addresses to the host (the engine itself
// never lets a page open them) and records the user's last click on a link
// (window.__tsyClicks.take()); runs in the application world.
QString fileLinks();
// Defines window.__tsyLive in the world it runs in (once).
QString library();
// The bridge for documents of the trusted origins: every method of the
// JSON list (objects with n: name, k: argument kinds "t"/"n"/"d", p: works
// on the page, f: failure result) becomes a method of window.external.
QString bridge(const QString& methodsJson, const QStringList& trustedOrigins);

} // namespace LiveScript
