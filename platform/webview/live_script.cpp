/*
 * Holds three page scripts as UTF-16 raw string literals and hands them out as QString. The
 * library defines window.__tsyLive, which serialises a document with every element numbered and
 * applies journals of changes back to those numbered elements. The bridge turns each method of a
 * JSON list into a window.external method. That method passes its arguments to the host through
 * window.prompt and applies the journals of the reply. The file-link script reports clicks on
 * file: links through window.prompt and keeps the user's last link click for the host to take;
 * bridge() always puts the library in front of the bridge.
 */
#include "platform/webview/live_script.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Snapshot: the document serialised with the live state of every form
// control, each element numbered (1, 2, ... in document order) in a private
// attribute, the host's own elements left out; plus the selection.
// Journal: entries {o: operation, n: number, t: tag, k: name, v: value};
// every target is checked first, then all entries are applied.
const char16_t kLibrary[] = uR"JS(
(function () {
if (window.__tsyLive) return;
var NUM = 'data-tsy-n', HOST = 'data-tessaly-host';
var VOID = {area:1, base:1, br:1, col:1, embed:1, hr:1, img:1, input:1, link:1, meta:1, param:1,
            source:1, track:1, wbr:1, basefont:1, bgsound:1, frame:1, keygen:1};
var RAW = {script:1, style:1, xmp:1, iframe:1, noembed:1, noframes:1};
var NAME = /^[^\s"'>\/=\u0000-\u001f]+$/;
function escText(s) {
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/\u00a0/g, '&nbsp;');
}
function escAttr(s) {
  return s.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/\u00a0/g, '&nbsp;');
}
// The first option a drop-down shows because the page marks none: the
// engine's choice, which the markup without a mark says already.
function shownUnmarked(option) {
  var list = option.parentNode;
  while (list && list.localName !== 'select') list = list.parentNode;
  if (!list || list.multiple || list.size > 1 || list.options[0] !== option) return false;
  for (var i = 0; i < list.options.length; i++) if (list.options[i].defaultSelected) return false;
  return true;
}
function attrs(el, tag) {
  var live = {}, done = {}, s = '';
  if (tag === 'input') {
    var type = (el.type || '').toLowerCase();
    if (type === 'checkbox' || type === 'radio') live.checked = el.checked;
    else if (type !== 'file' && (el.hasAttribute('value') || el.value !== '')) live.value = el.value;
  } else if (tag === 'option') {
    live.selected = el.selected && !shownUnmarked(el);
  }
  var a = el.attributes;
  for (var i = 0; i < a.length; i++) {
    var n = a[i].name, l = n.toLowerCase();
    if (l === NUM) continue;
    if (l in live) {
      done[l] = true;
      if (l === 'value') s += ' ' + n + '="' + escAttr(live.value) + '"';
      else if (live[l]) s += ' ' + n + '="' + escAttr(a[i].value) + '"';
      continue;
    }
    s += ' ' + n + '="' + escAttr(a[i].value) + '"';
  }
  if ('value' in live && !done.value) s += ' value="' + escAttr(live.value) + '"';
  if (live.checked && !done.checked) s += ' checked';
  if (live.selected && !done.selected) s += ' selected';
  return s;
}
function serialise(doc, nodes, map) {
  var out = [];
  function walk(node, raw) {
    for (var c = node.firstChild; c; c = c.nextSibling) {
      switch (c.nodeType) {
      case 1: {
        if (c.hasAttribute(HOST)) break;
        var tag = c.localName, n = nodes.length;
        nodes.push(c);
        map.set(c, n);
        out.push('<' + tag + attrs(c, tag) + ' ' + NUM + '="' + n + '">');
        if (VOID[tag]) break;
        if (tag === 'textarea') out.push(escText(c.value));
        else if (tag === 'template') out.push(c.innerHTML);
        else walk(c, RAW[tag] === 1);
        out.push('</' + tag + '>');
        break;
      }
      case 3: out.push(raw ? c.data : escText(c.data)); break;
      case 4: out.push(escText(c.data)); break;
      case 8: out.push('<!--' + c.data + '-->'); break;
      case 10:
        out.push('<!DOCTYPE ' + c.name + (c.publicId ? ' PUBLIC "' + c.publicId + '"' + (c.systemId ? ' "' + c.systemId + '"' : '')
                 : (c.systemId ? ' SYSTEM "' + c.systemId + '"' : '')) + '>');
        break;
      }
    }
  }
  walk(doc, false);
  return out.join('');
}
function selection(doc, map) {
  var r = {type: 'None'};
  var win = doc.defaultView, sel = win && win.getSelection ? win.getSelection() : null;
  if (!sel || !sel.rangeCount) return r;
  var range = sel.getRangeAt(0);
  function point(container, offset) {
    var el = container;
    while (el && !(el.nodeType === 1 && map.has(el))) el = el.parentNode;
    if (!el) return [0, 0];
    var part = doc.createRange();
    part.setStart(el, 0);
    part.setEnd(container, offset);
    return [map.get(el), part.toString().length];
  }
  if (!range.collapsed) {
    r.type = 'Text';
    var sc = range.startContainer;
    if (sc === range.endContainer && sc.nodeType === 1 && range.endOffset === range.startOffset + 1) {
      var one = sc.childNodes[range.startOffset];
      if (one && one.nodeType === 1 && /^(img|input|select|textarea|button|object|embed|table|hr|iframe)$/.test(one.localName)) {
        r.type = 'Control';
        r.control = map.get(one) || 0;
      }
    }
  }
  r.start = point(range.startContainer, range.startOffset);
  r.end = point(range.endContainer, range.endOffset);
  return r;
}
function snapshot(doc) {
  var nodes = [null], map = new Map();
  var html = serialise(doc, nodes, map);
  return {nodes: nodes, data: {html: html, url: doc.URL, charset: doc.characterSet,
                               count: nodes.length - 1, sel: selection(doc, map)}};
}
function register(root, nodes) {
  var list = root.querySelectorAll('[' + NUM + ']');
  for (var k = 0; k < list.length; k++) {
    nodes[+list[k].getAttribute(NUM)] = list[k];
    list[k].removeAttribute(NUM);
  }
}
function apply(nodes, journal) {
  if (!Array.isArray(journal)) return false;
  for (var i = 0; i < journal.length; i++) {
    var e = journal[i], el = nodes[e.n];
    if (!el || !el.isConnected || el.tagName.toUpperCase() !== e.t) return false;
    if ((e.o === 'a' || e.o === 'r') && !NAME.test(e.k)) return false;
  }
  try {
    for (var j = 0; j < journal.length; j++) {
      var f = journal[j], t = nodes[f.n];
      switch (f.o) {
      case 'a': t.setAttribute(f.k, f.v); break;
      case 'r': t.removeAttribute(f.k); break;
      case 'v': t.value = f.v; break;
      case 'c': t.checked = !!f.v; break;
      case 's': t.selectedIndex = f.v; break;
      case 'x': t.remove(); break;
      case 'h': t.innerHTML = f.v; register(t, nodes); break;
      }
    }
  } catch (x) {
    return false;
  }
  return true;
}
var last = null, generation = 0;
window.__tsyLive = {
  snapshot: snapshot,
  apply: apply,
  take: function () {
    var s = snapshot(document);
    last = {gen: ++generation, nodes: s.nodes};
    s.data.gen = last.gen;
    return JSON.stringify(s.data);
  },
  applyTo: function (gen, journal) {
    return !!last && last.gen === gen && apply(last.nodes, journal);
  }
};
})();
)JS";

// Filled in by bridge(): %1 becomes the method list and %2 the trusted origins as a JSON array;
// pages of any other origin, or an empty list, get no window.external. Each argument is converted
// by its kind: 'd' takes a document, or an object with a document, and sends its snapshot
// (anything else returns the failure value f); 'n' becomes a Number; the rest become strings, with
// undefined and null as ''. The reply is JSON: r is the result (null gives undefined), j a journal
// for the top page, d journals keyed by argument index; a cancelled prompt parses to null and
// returns f.
const char16_t kBridge[] = uR"JS(
(function () {
var METHODS = %1, TRUSTED = %2, MARK = '\u0001tsy-host\u0001';
if (TRUSTED.indexOf(location.origin) < 0 || !METHODS.length) return;
var L = window.__tsyLive;
var ext = {};
METHODS.forEach(function (m) {
  ext[m.n] = function () {
    var args = [], docs = [];
    for (var i = 0; i < m.k.length; i++) {
      var v = arguments[i];
      if (m.k[i] === 'd') {
        var d = v && v.nodeType === 9 ? v : (v && v.document && v.document.nodeType === 9 ? v.document : null);
        if (!d) return m.f;
        var ds = L.snapshot(d);
        docs.push([i, ds.nodes]);
        args.push(ds.data);
      } else if (m.k[i] === 'n') {
        args.push(Number(v));
      } else {
        args.push(v === undefined || v === null ? '' : String(v));
      }
    }
    var top = null;
    if (m.p) {
      try { top = L.snapshot(window.top.document); } catch (x) { return m.f; }
    }
    var text = window.prompt(MARK, JSON.stringify({m: m.n, a: args, s: top ? top.data : null}));
    var r;
    try { r = JSON.parse(text); } catch (x) { return m.f; }
    if (!r || typeof r !== 'object') return m.f;
    if (top && r.j !== undefined && !L.apply(top.nodes, r.j)) console.warn('The host\'s changes did not fit the page');
    if (r.d) {
      docs.forEach(function (entry) {
        var j = r.d[String(entry[0])];
        if (j !== undefined && !L.apply(entry[1], j)) console.warn('The host\'s changes did not fit the document');
      });
    }
    return r.r === null ? undefined : r.r;
  };
});
try {
  Object.defineProperty(window, 'external', {value: ext, configurable: true, writable: false});
} catch (x) {
  window.external = ext;
}
})();
)JS";

// The listener runs in the capture phase on the document, ahead of handlers on the link itself,
// and looks for the nearest a element with an href from the target up. A click that a script
// dispatched clears the recorded one. take() returns the recorded address only within 2000 ms of
// the click and clears it either way, so one click is taken at most once. A file: link's
// navigation is cancelled and its address goes out as the prompt's default text.
const char16_t kFileLinks[] = uR"JS(
(function () {
if (window.__tsyFileLinks) return;
window.__tsyFileLinks = true;
// The user's last click on a link (never a script's): the host opens a web
// address on the desktop only when it was clicked.
var last = null;
window.__tsyClicks = {
  take: function () {
    var c = last;
    last = null;
    return c && Date.now() - c.t < 2000 ? c.href : '';
  }
};
document.addEventListener('click', function (e) {
  for (var a = e.target; a; a = a.parentNode) {
    if (a.nodeType === 1 && a.localName === 'a' && a.href) {
      last = e.isTrusted ? {href: a.href, t: Date.now()} : null;
      if (a.protocol === 'file:') {
        e.preventDefault();
        window.prompt('\u0001tsy-file\u0001', a.href);
      }
      return;
    }
  }
}, true);
})();
)JS";

} // namespace

namespace LiveScript {

// Returns the file-link script as it stands; the script guards itself with window.__tsyFileLinks,
// so running it twice in one world adds one listener.
QString fileLinks()
{
    return QString::fromUtf16(kFileLinks);
}

// Snapshots number elements from 1 in document order, index 0 being null: for
// <html><head></head><body><p>hi</p></body></html>, html is 1, head 2, body 3, p 4, and count is
// 4. Live values replace the markup's: checked boxes, typed input values (not of file inputs),
// textarea text, and selected options, save the first option of a single drop-down that marks
// none. A selection point is [element number, characters from that element's start], or [0, 0]
// outside numbered elements. take() stamps a generation and applyTo refuses a journal for any
// other; apply checks every entry before changing anything.
QString library()
{
    return QString::fromUtf16(kLibrary);
}

QString bridge(const QString& methodsJson, const QStringList& trustedOrigins)
{
    // The origins become a compact JSON array; methodsJson goes in as it stands, so it must
    // already be a JavaScript array literal of method objects.
    const QByteArray origins = QJsonDocument(QJsonArray::fromStringList(trustedOrigins)).toJson(QJsonDocument::Compact);
    // One arg call with two strings replaces %1 and %2 in a single pass, so a % sequence inside
    // the method list is not replaced again; the library comes first so window.__tsyLive exists
    // when the bridge reads it.
    return library() + QString::fromUtf16(kBridge).arg(methodsJson, QString::fromUtf8(origins));
}

} // namespace LiveScript
