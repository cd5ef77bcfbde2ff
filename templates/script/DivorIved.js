// The script of layout pages written by Gridwright's Create HTML. The page
// holds four arrays: aCellInfo (the cells a learner may fill: id, type T,
// number format F, value V), aCellFormat (the number formats), and for pages
// with a chart aAxesInfo and aModelInfo (the chart's axes and curve groups).
// The script switches between the table and the chart and keeps each
// cell's value in aCellInfo, so a course's own script can read the answers.

var oDivorIved = null;

function divorIvedCell(id) {
  if (typeof aCellInfo === "undefined")
    return null;
  for (var i = 0; i < aCellInfo.length; i++) {
    if (aCellInfo[i].id === id)
      return aCellInfo[i];
  }
  return null;
}

// A number as the cell's format shows it: "%lg" plainly, "% w.dlf" with d
// decimals; anything else as typed.
function divorIvedFormat(info, text) {
  if (info.T !== 2 || typeof aCellFormat === "undefined")
    return text;
  var value = parseFloat(String(text).replace(",", "."));
  if (isNaN(value))
    return "";
  var format = aCellFormat[info.F] || "%lg";
  var match = /\.(\d+)l?f/.exec(format);
  return match ? value.toFixed(parseInt(match[1], 10)) : String(value);
}

function divorIvedBind(tableId) {
  var table = document.getElementById(tableId);
  oDivorIved = { table: table, tableId: tableId };
  if (!table)
    return;
  var inputs = table.getElementsByTagName("input");
  for (var i = 0; i < inputs.length; i++) {
    var input = inputs[i];
    var info = divorIvedCell(input.id);
    if (!info)
      continue;
    info.V = input.value;
    input.onchange = (function (cell, field) {
      return function () {
        var shown = divorIvedFormat(cell, field.value);
        field.className = shown === "" && field.value !== "" ? "tvInvalid" : "";
        cell.V = shown === "" ? field.value : shown;
        if (shown !== "")
          field.value = shown;
      };
    })(info, input);
  }
}

function divorIvedShow(tableVisible) {
  var table = document.getElementById("tab1");
  var chart = document.getElementById("chart1");
  if (table)
    table.className = tableVisible ? "tvTableActive" : "tvTableInactive";
  if (chart)
    chart.className = tableVisible ? "tvChartInactive" : "tvChartActive";
}

function showTable() { divorIvedShow(true); }
function showChart() { divorIvedShow(false); }

function divorIvedInit(tableId) {
  divorIvedBind(tableId);
  showTable();
}

function divorIvedInitSBS(tableId) { divorIvedBind(tableId); }
function divorIvedInitTable(tableId) { divorIvedBind(tableId); }

function divorIvedFinish() { oDivorIved = null; }
