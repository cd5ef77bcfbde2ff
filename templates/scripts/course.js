// Calls from course pages to the program that shows them. Outside the
// programs (in a plain browser) the calls do nothing.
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
function IsTessalyStandAlone() {
  var host = TessalyHost();
  try { return host && host.IsTessalyStandAlone ? host.IsTessalyStandAlone() : true; } catch (e) { return true; }
}
