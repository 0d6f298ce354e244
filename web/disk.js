// Opened from a disk (file://) the site's folder cannot work: browsers run
// no module script there and fetch nothing, so the calculator would look
// alive and do nothing. A classic script still runs; it says what to do
// instead and takes the controls away, so that nothing invites typing.
if (location.protocol === "file:") {
  document.getElementById("fromDisk").hidden = false;
  for (const control of document.querySelectorAll("#frmGlav input, #frmGlav textarea, #frmGlav button, .menu button")) {
    control.disabled = true;
  }
  document.documentElement.dataset.ready = "disk";
}
