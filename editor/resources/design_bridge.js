// The design view's bridge, run in the host's own world of every document of
// the design view (page scripts are off there). It switches the document's
// editing on and off, reports to the host what the person does (edits,
// grouped; the state of the formatting commands, the current element) over
// the web channel, refuses the engine's own undo, selects images, rules,
// frames and embedded objects as a whole, and shows design-time outlines in
// style sheets of its own, never in the page's markup.
(function () {
'use strict';
if (window.__tsyDesign) return;
var HOST = 'data-tessaly-host';
var STATES = ['bold', 'italic', 'underline', 'subscript', 'superscript', 'insertUnorderedList',
              'insertOrderedList', 'justifyLeft', 'justifyCenter', 'justifyRight'];
var ENABLED = STATES.concat(['indent', 'outdent', 'removeFormat', 'formatBlock', 'insertHorizontalRule',
                             'insertHTML', 'insertParagraph']);
var CONTROLS = /^(img|hr|iframe|object|embed|table)$/;
// Form controls a right click selects; a left click leaves them to the engine.
var FORM_CONTROLS = /^(input|select|textarea|button)$/;
var host = null, group = '', groupTimer = 0, stateTimer = 0, held = false, designOn = false;
var zeroBorders = true, respectVisibility = false, glyphCss = '', glyphSheet = null, sheets = null, executing = false, connecting = false;

function send(method, arg) {
  if (host && !held) host[method](arg);
}
function kindOf(type) {
  if (type === 'insertFromPaste' || type === 'insertFromPasteAsQuotation') return 'paste';
  if (type === 'deleteByCut') return 'cut';
  if (type === 'insertFromDrop' || type === 'deleteByDrag') return 'drag';
  if (type.indexOf('format') === 0) return 'format';
  return 'typing';
}
// Closes the open edit group; `quiet`: the caller takes its kind itself.
function closeGroup(quiet) {
  if (groupTimer) clearTimeout(groupTimer);
  groupTimer = 0;
  var kind = group;
  group = '';
  if (kind && !quiet) send('editClosed', kind);
  return kind;
}
function state() {
  var s = {states: {}, enabled: {}, element: ''};
  if (!designOn) return s;
  STATES.forEach(function (c) {
    try { s.states[c] = document.queryCommandState(c); } catch (x) { s.states[c] = false; }
  });
  ENABLED.forEach(function (c) {
    try { s.enabled[c] = document.queryCommandEnabled(c); } catch (x) { s.enabled[c] = false; }
  });
  var sel = getSelection(), range = sel && sel.rangeCount ? sel.getRangeAt(0) : null;
  var node = range ? range.startContainer : null;
  // A control selection names the control itself.
  if (range && node.nodeType === 1 && range.endContainer === node && range.endOffset === range.startOffset + 1 &&
      node.childNodes[range.startOffset].nodeType === 1)
    node = node.childNodes[range.startOffset];
  while (node && node.nodeType !== 1) node = node.parentNode;
  s.element = node ? node.localName : '';
  // A caret inside a form control: nothing can be inserted there.
  s.inFormControl = !!(node && node.closest('input,textarea,select,option,optgroup,button'));
  return s;
}
function reportSoon() {
  if (stateTimer) clearTimeout(stateTimer);
  stateTimer = setTimeout(function () { stateTimer = 0; send('state', JSON.stringify(state())); }, 60);
}
function decor(on) {
  if (!sheets) {
    sheets = [];
    try {
      var borders = new CSSStyleSheet();
      borders.replaceSync('table:not([border]), table[border="0"], table:not([border]) td, table[border="0"] td,' +
                          'table:not([border]) th, table[border="0"] th { outline: 1px dotted #a0a0a0; }');
      var glyphs = new CSSStyleSheet();
      // Embedded objects never run here: each shows as its placeholder.
      glyphs.replaceSync('[' + HOST + '] { user-select: none; }\n' +
                         'object, embed, applet { display: none !important; }\n' +
                         '[' + HOST + '="object"] { display: inline-block; box-sizing: border-box; overflow: hidden;' +
                         ' vertical-align: bottom; border: 1px dashed #808080; background: #f4f4f4; }\n' +
                         '[' + HOST + '="object"]::before { content: "<" attr(data-tag) ">"; font: 9px sans-serif;' +
                         ' color: #404040; }');
      // Hidden elements show while the page is designed, unless the
      // person asks the view to respect their visibility.
      var hidden = new CSSStyleSheet();
      hidden.replaceSync('*:not([' + HOST + ']) { visibility: visible !important; }');
      sheets = [borders, glyphs, hidden];
    } catch (x) {
      sheets = [];
    }
  }
  var shown = (document.adoptedStyleSheets || []).filter(function (s) {
    return sheets.indexOf(s) < 0 && s !== glyphSheet;
  });
  if (on) {
    if (zeroBorders && sheets[0]) shown.push(sheets[0]);
    if (sheets[1]) shown.push(sheets[1]);
    if (!respectVisibility && sheets[2]) shown.push(sheets[2]);
    if (glyphCss) {
      try {
        if (!glyphSheet) glyphSheet = new CSSStyleSheet();
        glyphSheet.replaceSync(glyphCss);
        shown.push(glyphSheet);
      } catch (x) {}
    }
  }
  try { document.adoptedStyleSheets = shown; } catch (x) {}
}

// The page's elements as the host's snapshots number them: document order,
// the host's own elements (and what they hold) left out.
function numbered() {
  var list = [null];
  (function walk(node) {
    for (var c = node.firstChild; c; c = c.nextSibling) {
      if (c.nodeType !== 1 || c.hasAttribute(HOST)) continue;
      list.push(c);
      if (!/^(area|base|br|col|embed|hr|img|input|link|meta|param|source|track|wbr|basefont|bgsound|frame|keygen|textarea|template)$/.test(c.localName))
        walk(c);
    }
  })(document);
  return list;
}
// The place `offset` characters into the element's text.
function pointIn(el, offset) {
  var walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT), t, last = null;
  while ((t = walker.nextNode())) {
    if (offset <= t.data.length) return [t, Math.max(0, offset)];
    offset -= t.data.length;
    last = t;
  }
  return last ? [last, last.data.length] : [el, offset > 0 ? el.childNodes.length : 0];
}
function placeCaret(start, startOffset, end, endOffset, control) {
  var els = numbered(), r = document.createRange();
  if (control && els[control] && els[control].parentNode) {
    r.selectNode(els[control]);
  } else {
    var s = els[start];
    if (!s) return false;
    var e = els[end] || s, a = pointIn(s, startOffset), b = pointIn(e, endOffset);
    r.setStart(a[0], a[1]);
    try { r.setEnd(b[0], b[1]); } catch (x) { r.collapse(true); }
  }
  var sel = getSelection();
  sel.removeAllRanges();
  sel.addRange(r);
  return true;
}

// Placeholders: empty elements of the host's own before what a style sheet
// cannot mark (comments, line breaks) and in place of embedded objects. They
// hold no text, so no selection offset counts them, and snapshots leave
// them out. Whatever changes the page (a journal replacing an element's
// content, an edit of the engine) has them put back or taken away.
var PLACED = {comment: 1, br: 1, object: 1};
var NO_PLACE = /^(table|thead|tbody|tfoot|tr|colgroup|select|optgroup|option|textarea|title|head|html)$/;
function placeholderFits(p) {
  var kind = p.getAttribute(HOST), next = p.nextSibling;
  if (!next) return false;
  if (kind === 'comment') return next.nodeType === 8;
  if (kind === 'br') return next.nodeType === 1 && next.localName === 'br';
  return next.nodeType === 1 && /^(object|embed|applet)$/.test(next.localName) && p.getAttribute('data-tag') === next.localName;
}
function placeBefore(node, kind) {
  var prev = node.previousSibling;
  if (prev && prev.nodeType === 1 && prev.getAttribute(HOST) === kind) return;
  var p = document.createElement('span');
  p.setAttribute(HOST, kind);
  p.setAttribute('contenteditable', 'false');
  if (kind === 'object') {
    p.setAttribute('data-tag', node.localName);
    var w = parseInt(node.getAttribute('width'), 10), h = parseInt(node.getAttribute('height'), 10);
    p.style.width = (w > 0 ? w : 32) + 'px';
    p.style.height = (h > 0 ? h : 32) + 'px';
  }
  node.parentNode.insertBefore(p, node);
}
function placeholders() {
  var old = document.querySelectorAll('[' + HOST + ']');
  for (var i = 0; i < old.length; i++) {
    if (PLACED[old[i].getAttribute(HOST)] === 1 && !placeholderFits(old[i])) old[i].remove();
  }
  if (!designOn || !document.body) return;
  var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_COMMENT), c, comments = [];
  while ((c = walker.nextNode())) comments.push(c);
  comments.forEach(function (n) {
    if (n.parentNode && !NO_PLACE.test(n.parentNode.localName || '')) placeBefore(n, 'comment');
  });
  var list = document.body.querySelectorAll('br, object, embed, applet');
  for (var k = 0; k < list.length; k++) {
    var el = list[k];
    if (el.hasAttribute(HOST) || NO_PLACE.test(el.parentNode.localName)) continue;
    if (el.localName === 'br') placeBefore(el, 'br');
    else if (!el.parentNode.closest('object, embed, applet')) placeBefore(el, 'object');
  }
}
function removePlaceholders() {
  var old = document.querySelectorAll('[' + HOST + ']');
  for (var i = 0; i < old.length; i++) {
    if (PLACED[old[i].getAttribute(HOST)] === 1) old[i].remove();
  }
}
var watcher = new MutationObserver(function () {
  if (!designOn) return;
  placeholders();
  watcher.takeRecords();
});

document.addEventListener('beforeinput', function (e) {
  if (e.inputType === 'historyUndo' || e.inputType === 'historyRedo') e.preventDefault();
}, true);
document.addEventListener('input', function (e) {
  // A command the host runs is its own step; the host closes it itself.
  if (!designOn || executing) return;
  var kind = kindOf(e.inputType || '');
  if (group && (group !== kind || kind !== 'typing')) closeGroup(false);
  if (!group) {
    group = kind;
    send('editStarted', kind);
  }
  if (groupTimer) clearTimeout(groupTimer);
  groupTimer = held ? 0 : setTimeout(function () { closeGroup(false); }, kind === 'typing' ? 800 : 0);
  reportSoon();
}, true);
document.addEventListener('keydown', function (e) {
  if (!designOn) return;
  var key = (e.key || '').toLowerCase();
  var undo = (e.ctrlKey && !e.shiftKey && key === 'z') || (e.altKey && key === 'backspace');
  var redo = e.ctrlKey && key === 'y';
  if (undo || redo) {
    e.preventDefault();
    e.stopPropagation();
    send('command', undo ? 'undo' : 'redo');
  }
}, true);
// The element an event came from: an object's placeholder stands for the
// object, a text node for its element; a key goes to where the caret is.
function sourceOf(e) {
  var t = e.target;
  if (/^key/.test(e.type)) {
    var sel = getSelection();
    t = sel && sel.rangeCount ? sel.getRangeAt(0).startContainer : null;
  }
  if (t && t.nodeType === 1 && t.getAttribute(HOST) === 'object' && placeholderFits(t)) t = t.nextSibling;
  while (t && t.nodeType !== 1) t = t.parentNode;
  return t && t.nodeType === 1 && t !== document.documentElement ? t : null;
}
// The current element: the source of the last event that was not a mouse
// move, over or out. The host reads it when it shows a context menu.
var current = null;
['mousedown', 'mouseup', 'click', 'dblclick', 'contextmenu', 'keydown', 'keyup'].forEach(function (name) {
  document.addEventListener(name, function (e) { if (designOn) current = sourceOf(e); }, true);
});
function numberOf(el) {
  return el && el.isConnected ? Math.max(0, numbered().indexOf(el)) : 0;
}
document.addEventListener('dblclick', function (e) {
  if (!designOn) return;
  var n = numberOf(sourceOf(e));
  if (n) send('doubleClicked', n);
}, true);
document.addEventListener('mousedown', function (e) {
  // A right click selects a control as a left click does, so the commands
  // of its context menu work on it.
  if (!designOn || (e.button !== 0 && e.button !== 2)) return;
  var t = e.target;
  // An object's placeholder stands for the object.
  if (t && t.nodeType === 1 && t.getAttribute(HOST) === 'object' && placeholderFits(t)) t = t.nextSibling;
  if (t && t.nodeType === 1 && (CONTROLS.test(t.localName) || (e.button === 2 && FORM_CONTROLS.test(t.localName)))) {
    e.preventDefault();
    var r = document.createRange();
    r.selectNode(t);
    var sel = getSelection();
    sel.removeAllRanges();
    sel.addRange(r);
    reportSoon();
  }
}, true);
['selectionchange', 'keyup', 'mouseup', 'focus', 'contextmenu'].forEach(function (name) {
  document.addEventListener(name, function () { if (designOn) reportSoon(); }, true);
});

window.__tsyDesign = {
  enter: function (borders, glyphs, respect) {
    zeroBorders = !!borders;
    respectVisibility = !!respect;
    glyphCss = glyphs || '';
    designOn = true;
    document.designMode = 'on';
    decor(true);
    placeholders();
    watcher.observe(document, {childList: true, subtree: true});
    reportSoon();
    return true;
  },
  leave: function () {
    closeGroup(false);
    designOn = false;
    document.designMode = 'off';
    decor(false);
    watcher.disconnect();
    removePlaceholders();
    return true;
  },
  // The Details: zero-border frames, the tag glyphs' style sheet and whether
  // hidden elements stay hidden.
  details: function (borders, glyphs, respect) {
    zeroBorders = !!borders;
    respectVisibility = !!respect;
    glyphCss = glyphs || '';
    decor(designOn);
    return true;
  },
  // The caret (or the selection) by the snapshots' element numbers and
  // character offsets; a control number selects that control whole.
  caret: function (start, startOffset, end, endOffset, control) {
    var done = designOn && placeCaret(start, startOffset, end, endOffset, control);
    if (done) reportSoon();
    return done;
  },
  // The element of that snapshot number scrolled to the top of the view.
  reveal: function (n) {
    var el = numbered()[n];
    if (el) el.scrollIntoView(true);
    return !!el;
  },
  // Design-time style sheets off while the page prints, on after.
  decor: function (on) { decor(on && designOn); return true; },
  // Input held by the host: nothing is reported, no group closes by itself.
  hold: function (on) {
    held = !!on;
    if (held && groupTimer) { clearTimeout(groupTimer); groupTimer = 0; }
    return true;
  },
  // Everything held back, at once: the open edit group and the state.
  flush: function () {
    if (stateTimer) { clearTimeout(stateTimer); stateTimer = 0; }
    return JSON.stringify({edit: closeGroup(true), state: state(), current: numberOf(current)});
  },
  // The block format at the selection (the engine's name, "p", "h1", ...;
  // empty for none).
  blockFormat: function () {
    try { return String(document.queryCommandValue('formatBlock') || ''); } catch (x) { return ''; }
  },
  // The selector texts of the page's style rules, sheet by sheet in order,
  // each sheet's imported sheets (one level) after it; a sheet the page may
  // not read (another origin) gives none. Rules of @media and the like are
  // not style rules and give none either.
  selectors: function () {
    var out = [];
    function rulesOf(sheet) {
      try { return sheet.cssRules || []; } catch (x) { return []; }
    }
    function collect(sheet) {
      var rules = rulesOf(sheet);
      for (var i = 0; i < rules.length; i++) {
        if (rules[i].type === 1) out.push(rules[i].selectorText);
      }
    }
    var sheets = document.styleSheets;
    for (var i = 0; i < sheets.length; i++) {
      collect(sheets[i]);
      var rules = rulesOf(sheets[i]);
      for (var k = 0; k < rules.length; k++) {
        if (rules[k].type === 3 && rules[k].styleSheet) collect(rules[k].styleSheet);
      }
    }
    return JSON.stringify(out);
  },
  // Engine commands, as one edit: [[name, argument], ...]. A link on a
  // collapsed selection inserts its address as its text.
  exec: function (commands) {
    if (!designOn) return false;
    closeGroup(false);
    var done = true;
    executing = true;
    try {
      commands.forEach(function (c) {
        var name = c[0], argument = c[1];
        if (name === 'createLink' && getSelection().isCollapsed) {
          var a = document.createElement('a');
          a.href = argument;
          a.textContent = argument;
          name = 'insertHTML';
          argument = a.outerHTML;
        }
        done = document.execCommand(name, false, argument) && done;
      });
    } catch (x) {
      done = false;
    }
    executing = false;
    reportSoon();
    return done;
  }
};

function connect() {
  if (host || connecting || typeof QWebChannel === 'undefined' || typeof qt === 'undefined') return;
  connecting = true;
  new QWebChannel(qt.webChannelTransport, function (channel) { host = channel.objects.tsyDesign; });
}
connect();
if (!connecting) document.addEventListener('DOMContentLoaded', connect);
})();
