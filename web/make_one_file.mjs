// Writes tavrelo.html, the page in one file, from the built site: its markup,
// its styles, the core's module (the loader and the WebAssembly), the page's
// script and its pictures, all within. Browsers run no module script and
// fetch nothing from a page opened from a disk (file://), so the site's
// folder cannot work there; this file can, and from any web server too. It
// asks for nothing, not even a service worker: what it needs it holds. Its
// Content-Security-Policy names its one script and its one style by their
// hashes, so nothing else, inline or not, can run in it.
//   node make_one_file.mjs SITE_DIR OUT
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error("usage: make_one_file.mjs SITE_DIR OUT");
  process.exit(2);
}
const text = (name) => readFileSync(join(site, name), "utf8");
const base64 = (name) => readFileSync(join(site, name)).toString("base64");

// Each change must find exactly what it changes: a site that has moved on
// stops the build here rather than making a file that quietly differs.
function replaceOnce(where, what, from, to) {
  const at = where.indexOf(from);
  if (at < 0 || where.indexOf(from, at + 1) >= 0) {
    console.error(`make_one_file: ${what}: expected exactly one ${JSON.stringify(from.slice(0, 60))}`);
    process.exit(1);
  }
  return where.slice(0, at) + to + where.slice(at + from.length);
}
function replaceBetween(where, what, start, end, to) {
  const from = where.indexOf(start);
  const till = from < 0 ? -1 : where.indexOf(end, from);
  if (from < 0 || till < 0) {
    console.error(`make_one_file: ${what}: no ${JSON.stringify(start)} ... ${JSON.stringify(end)}`);
    process.exit(1);
  }
  return replaceOnce(where, what, where.slice(from, till + end.length), to);
}

// The loader is an ES module exporting createTavrelo; in one module script
// with the page's code it is a declaration of that script.
const loader = replaceOnce(text("tavrelo.js"), "tavrelo.js", "export default createTavrelo;", "");
const shell = `const shell = {
  core: (options) => createTavrelo({
    ...options,
    wasmBinary: Uint8Array.from(atob("${base64("tavrelo.wasm")}"), (c) => c.charCodeAt(0)),
  }),
  offline: null,
};`;
const app = replaceBetween(text("app.js"), "app.js", "const shell = {", "\n};", shell);
const script = `${loader}\n${app}`;
const style = text("style.css");
for (const [name, body, end] of [["script", script, "</script"], ["style", style, "</style"]]) {
  if (body.toLowerCase().includes(end) || body.includes("<!--")) {
    console.error(`make_one_file: the ${name} holds ${end} or <!--, which would end it early`);
    process.exit(1);
  }
}
const hash = (body) => `'sha256-${createHash("sha256").update(body, "utf8").digest("base64")}'`;

const jpeg = `data:image/jpeg;base64,${base64("about.jpg")}`;
const icon = `data:image/png;base64,${base64("icons/favicon-32.png")}`;
let html = text("index.html");
html = html.replace(/<meta http-equiv="Content-Security-Policy" content="[^"]*">/,
                    `<meta http-equiv="Content-Security-Policy" content="default-src 'none'; script-src ${hash(script)} ` +
                    `'wasm-unsafe-eval'; style-src ${hash(style)}; img-src data:; base-uri 'none'; form-action 'none'">`);
if (!html.includes(hash(script))) {
  console.error("make_one_file: index.html has no Content-Security-Policy to replace");
  process.exit(1);
}
html = replaceOnce(html, "index.html", '<link rel="stylesheet" href="style.css">', `<style>${style}</style>`);
html = replaceOnce(html, "index.html", '<link rel="manifest" href="manifest.webmanifest">\n', "");
html = replaceOnce(html, "index.html", 'href="icons/favicon-32.png"', `href="${icon}"`);
html = replaceOnce(html, "index.html", '<link rel="apple-touch-icon" href="icons/icon-192.png">\n', "");
html = replaceOnce(html, "index.html", '<link rel="modulepreload" href="tavrelo.js">\n', "");
html = html.replace(/<link rel="preload" href="tavrelo.wasm"[^>]*>\n/, "");
html = replaceOnce(html, "index.html", '<script type="module" src="app.js"></script>',
                   `<script type="module">${script}</script>`);
// What the site says when opened from a disk is not this file's to say.
html = html.replace(/<script src="disk.js"[^>]*><\/script>\n/, "");
html = replaceBetween(html, "index.html", '<p id="fromDisk"', "</p>\n", "");
html = html.replaceAll('src="icons/favicon-32.png"', `src="${icon}"`);
html = replaceOnce(html, "index.html", 'src="about.jpg"', `src="${jpeg}"`);
const left = html.match(/\b(?:src|href)="(?!data:)[^"]*"/g);
if (left) {
  console.error(`make_one_file: still refers to files: ${left.join(" ")}`);
  process.exit(1);
}
writeFileSync(out, html);
