// Debian's Firefox for the browser tests (tests/web/browser.py), which are
// Python: Debian has no geckodriver, so puppeteer-core (package-lock.json)
// drives Firefox over WebDriver BiDi, and this bridge hands its calls on.
// One JSON request a line on standard input, {id, op, ...}; one answer a
// line on standard output, {id, value} or {id, error}.
//   node firefox_bridge.mjs FIREFOX PROFILE_DIR LANGUAGE PROXY_PORT CLOSED_PORT
import { createInterface } from "node:readline";
import puppeteer from "puppeteer-core";

const [firefox, profile, language, proxyPort, closedPort] = process.argv.slice(2);

// Firefox asks its own services for updates, blocklists, telemetry, captive
// portals and more unless told not to. Those are turned off, and whatever
// might still try goes to a proxy on this machine that the tests listen to
// (and that answers nothing): no test lets anything leave the machine. The
// tests' own server on 127.0.0.1 is not proxied (Firefox never proxies
// localhost by default).
const quiet = {
  "network.proxy.type": 1,
  "network.proxy.http": "127.0.0.1",
  "network.proxy.http_port": Number(proxyPort),
  "network.proxy.ssl": "127.0.0.1",
  "network.proxy.ssl_port": Number(proxyPort),
  "network.proxy.share_proxy_settings": true,
  "network.proxy.no_proxies_on": "",
  "network.proxy.allow_hijacking_localhost": false,
  "network.trr.mode": 5,
  // Remote settings (blocklists, search engines, experiments) fetch at the
  // first use whatever is turned off; from a port here that refuses them.
  "services.settings.server": `http://127.0.0.1:${closedPort}/v1`,
  "network.dns.disablePrefetch": true,
  "network.prefetch-next": false,
  "network.predictor.enabled": false,
  "network.captive-portal-service.enabled": false,
  "network.connectivity-service.enabled": false,
  "app.update.auto": false,
  "app.update.enabled": false,
  "app.normandy.enabled": false,
  "browser.ping-centre.telemetry": false,
  "browser.region.network.url": "",
  "browser.region.update.enabled": false,
  "browser.safebrowsing.provider.mozilla.updateURL": "",
  "browser.newtabpage.activity-stream.feeds.telemetry": false,
  "browser.newtabpage.activity-stream.telemetry": false,
  "browser.discovery.enabled": false,
  "datareporting.healthreport.uploadEnabled": false,
  "datareporting.policy.dataSubmissionEnabled": false,
  "toolkit.telemetry.enabled": false,
  "toolkit.telemetry.unified": false,
  "toolkit.telemetry.server": "",
  "toolkit.telemetry.archive.enabled": false,
  "dom.push.enabled": false,
  "dom.push.serverURL": "",
  "extensions.blocklist.enabled": false,
  "extensions.systemAddon.update.enabled": false,
  "identity.fxaccounts.enabled": false,
  "media.gmp-gmpopenh264.enabled": false,
  "messaging-system.rsexperimentloader.enabled": false,
  "app.shield.optoutstudies.enabled": false,
  "browser.topsites.contile.enabled": false,
  "geo.enabled": false,
  "services.sync.enabled": false,
  // What a user's profile has and puppeteer's own changes: a document
  // from a disk reads no other file.
  "security.fileuri.strict_origin_policy": true,
  // The page's copy buttons are read back through the async clipboard,
  // which Firefox gives web content only in tests.
  "dom.events.testing.asyncClipboard": true,
  "dom.events.asyncClipboard.readText": true,
  // The light colour scheme, whatever the system's: the only one the
  // tests ask of Firefox (puppeteer emulates media over DevTools only).
  "layout.css.prefers-color-scheme.content-override": 1,
  "intl.accept_languages": language,
  "intl.locale.requested": language,
};

const browser = await puppeteer.launch({
  browser: "firefox",
  executablePath: firefox,
  headless: true,
  userDataDir: profile,
  extraPrefsFirefox: quiet,
  // Firefox honours services.settings.server only when told it may.
  env: { ...process.env, MOZ_REMOTE_SETTINGS_DEVTOOLS: "1", LANG: `${language.replace("-", "_")}.UTF-8`, LC_ALL: `${language.replace("-", "_")}.UTF-8` },
});
const [page] = await browser.pages();
const consoleLines = [];
page.on("console", (m) => consoleLines.push({ level: m.type() === "error" ? "SEVERE" : m.type(), message: m.text() }));
page.on("pageerror", (e) => consoleLines.push({ level: "SEVERE", message: String(e) }));
const requests = [];
page.on("request", (r) => requests.push(r.url()));

// Selenium's execute_script in the page: a function body over `arguments`,
// evaluated by the automation (not subject to the page's policy).
const call = (body, args) => `(function () { ${body}\n}).apply(null, ${JSON.stringify(args)})`;
const callAsync = (body, args) =>
  `new Promise((done) => (function () { ${body}\n}).apply(null, ${JSON.stringify(args)}.concat([done])))`;

const ops = {
  get: async ({ url }) => { await page.goto(url, { waitUntil: "load" }); },
  title: () => page.title(),
  url: () => page.url(),
  js: ({ script, args }) => page.evaluate(call(script, args)),
  js_async: ({ script, args }) => page.evaluate(callAsync(script, args)),
  down: ({ key }) => page.keyboard.down(key),
  up: ({ key }) => page.keyboard.up(key),
  click: async ({ x, y }) => { await page.mouse.click(x, y); },
  viewport: ({ width, height, scale }) => page.setViewport({ width, height, deviceScaleFactor: scale }),
  screenshot: async () => Buffer.from(await page.screenshot({ type: "png" })).toString("base64"),
  log: () => consoleLines.splice(0),
  requests: () => requests.splice(0),
  quit: async () => { await browser.close(); },
};

const lines = createInterface({ input: process.stdin });
for await (const line of lines) {
  const request = JSON.parse(line);
  let answer;
  try {
    const value = await ops[request.op](request);
    answer = { id: request.id, value: value === undefined ? null : value };
  } catch (error) {
    answer = { id: request.id, error: String(error && error.stack || error) };
  }
  process.stdout.write(JSON.stringify(answer) + "\n");
  if (request.op === "quit") break;
}
process.exit(0);
