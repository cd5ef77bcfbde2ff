// The picture view of a course page's frame. Its query is
// "id,address[,type]": the address is taken relative to this page's folder,
// so "PictView.svg" is the placeholder beside it and "../pictures/a.svg" a
// picture beside the course page. Only relative addresses are shown; any
// other shows the placeholder.
(function () {
  "use strict";

  function decode(text) {
    try {
      return decodeURIComponent(text);
    } catch (e) {
      return text;
    }
  }

  // The query's parts; a third part is the picture's type.
  function parseQuery(query) {
    var parts = query.replace(/^\?/, "").split(",");
    var view = { id: decode(parts[0] || ""), address: "", type: "" };
    if (parts.length >= 3) {
      view.type = decode(parts.pop());
    }
    view.address = decode(parts.slice(1).join(","));
    return view;
  }

  // A reference that stays relative: no scheme, no leading slash.
  function isRelative(address) {
    return address !== "" && !/^[a-z][a-z0-9+.\-]*:/i.test(address) && !/^[\/\\]/.test(address);
  }

  window.PictViewQuery = parseQuery;
  window.PictViewIsRelative = isRelative;

  document.addEventListener("DOMContentLoaded", function () {
    var view = parseQuery(window.location.search);
    var picture = document.getElementById("picture");
    if (!picture) return;
    if (view.id) picture.setAttribute("data-view", view.id);
    if (view.type) picture.setAttribute("data-type", view.type);
    if (isRelative(view.address)) picture.setAttribute("src", view.address);
  });
})();
