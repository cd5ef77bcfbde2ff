// Calls from course pages to the program that shows them. Outside the
// programs (in a plain browser) the calls do nothing; a button that
// evaluates says so with its "data-nohost" text.
function TessalyHost() {
  return window.external || null;
}
function EvalQA(id) {
  var host = TessalyHost();
  try { return host && host.EvalQA ? host.EvalQA(id) : false; } catch (e) { return false; }
}
function EvalQA2(id, database) {
  var host = TessalyHost();
  try { return host && host.EvalQA2 ? host.EvalQA2(id, database) : false; } catch (e) { return false; }
}
function EvalQAButton(button, id, database) {
  var host = TessalyHost();
  if (!host || !(host.EvalQA || host.EvalQA2)) {
    var text = button && button.getAttribute ? button.getAttribute("data-nohost") : "";
    if (text) window.alert(text);
    return false;
  }
  return database ? EvalQA2(id, database) : EvalQA(id);
}
function IsTessalyStandAlone() {
  var host = TessalyHost();
  try { return host && host.IsTessalyStandAlone ? host.IsTessalyStandAlone() : true; } catch (e) { return true; }
}
