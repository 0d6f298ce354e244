// The page's code. Every rule is the core's (tavrelo.wasm, through
// Emscripten's loader tavrelo.js): which key a field takes, where Enter sends
// the focus, what a command shows, what an error says and the decimal
// separator for the browser's language. This file only turns browser events
// into the core's terms and copies its answers onto the page.

const $ = (id) => document.getElementById(id);
const root = document.documentElement;
const fields = [$("edtSumma"), $("edtStavka")];
const dialogs = [$("dlgError"), $("dlgHelp"), $("dlgAbout")];

// Where the core comes from and what keeps the page offline: on the site,
// the module beside this file and a service worker; tavrelo.html, the page in
// one file, holds the module itself and is offline by nature, and
// web/make_one_file.mjs writes its own shell in place of this one.
const shell = {
  core: (options) => import("./tavrelo.js").then(({ default: createTavrelo }) => createTavrelo(options)),
  offline: () => navigator.serviceWorker.register("sw.js"),
};

let core = null;  // the module, once loaded
let ui = null;    // its names and numbers (web/core_api.h UiJson)
let actionName = [];
let separator = ".".charCodeAt(0);

// Until the core has loaded nothing is typed: no key goes unjudged.
for (const field of fields) {
  field.addEventListener("keydown", (e) => core ? onFieldKey(e) : e.preventDefault());
  field.addEventListener("beforeinput", (e) => core ? onBeforeInput(e) : e.preventDefault());
  field.addEventListener("compositionstart", onCompositionStart);
  field.addEventListener("compositionend", onCompositionEnd);
}

function fail() {
  $("fallback").hidden = false;
  root.dataset.ready = "failed";
}

// Texts go to the core as UTF-8 in its two slots, every character kept (a
// pasted NUL included); answers come back as UTF-8.
function put(slot, text) {
  const bytes = core.lengthBytesUTF8(text);
  core.stringToUTF8(text, core._tavrelo_text(slot, bytes), bytes + 1);
}
const answer = (pointer) => core.UTF8ToString(pointer);

// The browser's decimal point, for the language it asks pages for.
function decimalPoint() {
  try {
    const part = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find((p) => p.type === "decimal");
    if (part) return part.value;
  } catch (e) {
    // An unknown language tag: the core's default.
  }
  return "";
}

// The separator the core makes of it.
function readSeparator(point = decimalPoint()) {
  put(0, point);
  separator = core._tavrelo_separator();
  root.dataset.separator = String.fromCharCode(separator);
}

// A key press in the core's terms (calc::KeyPress). AltGr types a character
// as Shift does; the Windows, Command or Meta key counts as Alt.
function pressOf(e) {
  const altGr = e.getModifierState && e.getModifierState("AltGraph");
  const keys = ui.keys;
  const press = {
    kind: keys.Other,
    letter: 0,
    ctrl: e.ctrlKey && !altGr,
    alt: (e.altKey || e.metaKey) && !altGr,
    text: [...e.key].length === 1 ? e.key.codePointAt(0) : 0,
  };
  if (e.key === "Enter") press.kind = keys.Enter;
  else if (e.key === "Tab") press.kind = keys.Tab;
  else if (e.key === "Backspace") press.kind = keys.Backspace;
  else if (e.key === "Escape") press.kind = keys.Escape;
  else if (/^Key[A-Z]$/.test(e.code)) {
    // The letter of the key, whatever the layout types (Ctrl+V in a
    // Russian layout types "м").
    press.kind = keys.Letter;
    press.letter = e.code.charCodeAt(3);
  }
  return press;
}

function judge(field, press) {
  put(0, field.value);
  const v = core._tavrelo_judge_key(press.kind, press.letter, press.ctrl, press.alt, press.text, separator);
  return { action: actionName[Math.floor(v / ui.actionUnit)], character: v % ui.actionUnit };
}

const BACKSPACE = 8;

// What the field takes, put where the caret is, over the selection, as an
// edit of the browser's own, so that the field's Undo takes it back as it
// takes back typing on the desktop.
let taking = false;
function take(field, character) {
  let start = field.selectionStart;
  const end = field.selectionEnd;
  if (character === BACKSPACE && start === end) {
    if (start === 0) return;
    const low = field.value.charCodeAt(start - 1);
    start -= low >= 0xdc00 && low <= 0xdfff && start >= 2 ? 2 : 1;
  }
  const text = character === BACKSPACE ? "" : String.fromCodePoint(character);
  field.setSelectionRange(start, end);
  taking = true;
  try {
    if (document.activeElement === field && document.execCommand(text ? "insertText" : "delete", false, text)) return;
  } finally {
    taking = false;
  }
  field.setRangeText(text, start, end, "end");
}

function moveFocus(field) {
  put(0, field.id);
  const to = $(answer(core._tavrelo_enter_target()));
  to.focus();
  // A field entered from the keyboard has its whole text selected.
  if (to instanceof HTMLInputElement) to.select();
}

function onFieldKey(e) {
  // A key that composes (an input method, a phone's keyboard: key code 229)
  // arrives as beforeinput.
  if (e.isComposing || e.keyCode === 229) return;
  const field = e.currentTarget;
  const verdict = judge(field, pressOf(e));
  switch (verdict.action) {
    case "Own":
      return;
    case "MoveFocus":
      e.preventDefault();
      moveFocus(field);
      return;
    case "Take":
    case "TakeAs":
      e.preventDefault();
      take(field, verdict.character);
      return;
    default:
      e.preventDefault();
  }
}

// On-screen keyboards type by insertText (often with no key press to see):
// each character is judged as a key press that types it. A paste, a drop,
// a deletion, an undo or a redo is the field's own, as the core says
// (ui.inputs), and so is what the page itself puts in the field.
function onBeforeInput(e) {
  if (taking || e.isComposing) return;
  const action = ui.inputs[e.inputType] ?? "Own";
  if (action === "Own") return;
  const data = e.data ?? (e.dataTransfer ? e.dataTransfer.getData("text/plain") : "");
  e.preventDefault();
  typeAll(e.currentTarget, data);
}

function typeAll(field, data) {
  for (const c of data) {
    const verdict = judge(field, { kind: ui.keys.Other, letter: 0, ctrl: false, alt: false, text: c.codePointAt(0) });
    if (verdict.action === "Take" || verdict.action === "TakeAs") take(field, verdict.character);
  }
}

// What an input method composes cannot be refused while it is composed: once
// it is done, the field goes back to what it held before, and the composed
// characters are judged one by one as typed keys.
function onCompositionStart(e) {
  const field = e.currentTarget;
  field.beforeComposition = { value: field.value, start: field.selectionStart, end: field.selectionEnd };
}

function onCompositionEnd(e) {
  const field = e.currentTarget;
  const before = field.beforeComposition;
  field.beforeComposition = null;
  if (!before) return;
  field.value = before.value;
  field.setSelectionRange(before.start, before.end);
  if (core) typeAll(field, e.data || "");
}

// The live region says each result once, even when it is the same again.
function announce(text) {
  const region = $("announce");
  region.textContent = region.textContent === text ? text + "\u00a0" : text;
}

// A modal dialog; closing it gives the focus back to where it was.
// A field gets its caret and selection back too: Chromium, closing a dialog
// from a mouse click, gives the focus back with the caret at the start and
// the field's own keys (End, the arrows) dead until it is set again.
function showDialog(dialog, focus) {
  const back = document.activeElement;
  const range = back instanceof HTMLInputElement ? [back.selectionStart, back.selectionEnd, back.selectionDirection]
                                                 : null;
  dialog.showModal();
  if (focus) focus.focus();
  dialog.addEventListener("close", () => {
    dialog.lastFocus = dialog.contains(document.activeElement) ? document.activeElement : null;
    // The close event comes a task after the dialog has closed: the browser
    // may have given the focus back already, and a key pressed in between
    // (Shift+Tab) may have moved it on. Only a focus left nowhere, or in the
    // closed dialog, is brought back.
    const now = document.activeElement;
    if (back && back.focus && (!now || now === document.body || dialog.contains(now))) back.focus();
    if (range && document.activeElement === back) back.setSelectionRange(...range);
  }, { once: true });
}

// The error box's text is shortened by the core to its width in pixels,
// measured here in the box's own font.
let measureContext = null;
function textWidth(text) {
  if (!measureContext) measureContext = document.createElement("canvas").getContext("2d");
  const style = getComputedStyle($("dlgErrorText"));
  measureContext.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
  return Math.ceil(measureContext.measureText(text).width);
}

function runCommand(button) {
  put(0, $("edtSumma").value);
  put(1, $("edtStavka").value);
  const result = JSON.parse(answer(core._tavrelo_run(ui.commands[button.id], separator)));
  if (!result.ok) {
    // Nothing on the page changes: the box says why.
    $("dlgErrorTitle").textContent = result.title;
    $("dlgErrorText").textContent = result.message;
    $("dlgErrorOk").textContent = result.button;
    showDialog($("dlgError"), $("dlgErrorOk"));
    return;
  }
  for (const [id, text] of Object.entries(result.texts)) {
    const control = $(id);
    if (control instanceof HTMLTextAreaElement) control.value = text;
    else control.textContent = text;
  }
  for (const [id, name] of Object.entries(result.names)) $(id).setAttribute("aria-label", name);
  for (const [id, description] of Object.entries(result.descriptions)) $(id).title = description;
  showPhrase(result.phrase, result.phraseUnavailable);  // and fits the boxes to the new texts
  announce(result.announce);
}

// The phrase in its box, or, where the core has none, its reason instead
// and nothing to copy.
function showPhrase(phrase, reason) {
  $("phrase").value = phrase;
  $("phrase").hidden = !phrase;
  $("phraseReason").textContent = reason;
  $("phraseReason").hidden = !reason;
  $("copy-phrase").disabled = !phrase;
  fitHeights();
}

// The styles mark the boxes that grow with their text (--grows) and make
// them do so by field-sizing: content; where the browser lacks it (WebKit),
// their height follows their text here instead, so that nothing of it is
// cut off or left to scroll within the box.
const sizesItself = typeof CSS === "object" && CSS.supports("field-sizing", "content");
function fitHeights() {
  if (sizesItself) return;
  for (const box of document.querySelectorAll("textarea")) {
    if (getComputedStyle(box).getPropertyValue("--grows").trim() !== "1") {
      box.style.removeProperty("height");
      continue;
    }
    box.style.height = "auto";
    const style = getComputedStyle(box);
    const borders = parseFloat(style.borderTopWidth) + parseFloat(style.borderBottomWidth);
    box.style.height = `${box.scrollHeight + borders}px`;
  }
}

async function copyWords(memo) {
  try {
    await navigator.clipboard.writeText(memo.value);
  } catch (e) {
    // No Clipboard API (an insecure origin, an older browser): the box's
    // own selection and the browser's copy.
    memo.focus();
    memo.select();
    document.execCommand("copy");
  }
  announce(ui.copiedPrefix + memo.getAttribute("aria-label"));
}

function wire() {
  // A press on a dialog's backdrop (the window behind it) or its bare frame
  // leaves the focus where it is, as a modal window on the desktop does,
  // instead of handing it to the dialog itself.
  for (const dialog of dialogs) {
    dialog.addEventListener("mousedown", (e) => {
      if (e.target === dialog) e.preventDefault();
    });
  }
  for (const id of Object.keys(ui.commands)) $(id).addEventListener("click", (e) => runCommand(e.currentTarget));
  for (const memo of document.querySelectorAll("#pnlRez textarea")) {
    $("copy-" + memo.id).addEventListener("click", () => copyWords(memo));
  }
  $("copy-phrase").addEventListener("click", () => copyWords($("phrase")));
  const help = () => showDialog($("dlgHelp"), $("dlgHelp").lastFocus || $("help-Memo1"));
  const about = () => showDialog($("dlgAbout"), $("dlgAbout").lastFocus || $("dlgAboutClose"));
  $("mnuHelp").addEventListener("click", help);
  $("mnuAbout").addEventListener("click", about);
  $("dlgErrorOk").addEventListener("click", () => $("dlgError").close());
  $("dlgHelpClose").addEventListener("click", () => $("dlgHelp").close());
  $("dlgAboutClose").addEventListener("click", () => $("dlgAbout").close());
  // The menu's keys, bare (with Shift, Ctrl or Alt they do nothing), and
  // not while a dialog is up: the window behind it takes no keys.
  const shortcuts = {
    [$("mnuHelp").getAttribute("aria-keyshortcuts")]: help,
    [$("mnuAbout").getAttribute("aria-keyshortcuts")]: about,
  };
  document.addEventListener("keydown", (e) => {
    const command = shortcuts[e.key];
    if (!command) return;
    e.preventDefault();
    if (e.shiftKey || e.ctrlKey || e.altKey || e.metaKey) return;
    if (dialogs.some((d) => d.open)) return;
    command();
  });
  addEventListener("languagechange", () => readSeparator());
  // The layout changes with the width: which boxes grow, and how wide.
  addEventListener("resize", fitHeights);
}

async function start() {
  if (typeof WebAssembly !== "object") {
    fail();
    return;
  }
  // The module loads and compiles off the main thread; meanwhile the
  // browser's first number format (its locale data, tens of milliseconds
  // the first time) is made here rather than after.
  const loading = shell.core({ textWidth, onAbort: fail, printErr: () => {} });
  const point = decimalPoint();
  try {
    core = await loading;
  } catch (e) {
    core = null;
    fail();
    return;
  }
  ui = JSON.parse(answer(core._tavrelo_ui()));
  for (const [name, number] of Object.entries(ui.actions)) actionName[number] = name;
  readSeparator(point);
  wire();
  $("edtSumma").focus();
  root.dataset.ready = "1";
  // The moment in the navigation's own clock, which every engine keeps alike:
  // bench/web_bench.py reads it to time the page.
  performance.mark("tavrelo-ready");
  // Offline after the first visit. A service worker needs HTTPS, or
  // localhost; elsewhere the page still works, online.
  if (shell.offline && "serviceWorker" in navigator && window.isSecureContext) {
    shell.offline().catch(() => {});
  }
}

start();
