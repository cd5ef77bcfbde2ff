// Picture views: a click on a picture of a view shows it in full size; a
// second click (or Escape) shows it in the page again.
function PictViewToggle(img) {
  img.classList.toggle("pictview-full");
  return false;
}
document.addEventListener("keydown", function (event) {
  if (event.key === "Escape") {
    var open = document.querySelectorAll("img.pictview-full");
    for (var k = 0; k < open.length; k++) open[k].classList.remove("pictview-full");
  }
});
