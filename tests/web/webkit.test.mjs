// The page in WebKitGTK (Debian's webkit2gtk-driver: WebKitWebDriver and
// its MiniBrowser), driven over classic WebDriver by the small client below
// on node's own fetch, on a display of the test's own (Xvfb): the dialogue,
// the drawing, the sliders and the lever rule, the files offered, a line of
// a megabyte, the keyboard's focus ring, a phone held either way, and
// axe-core before and after a run. Its pictures are kept among the
// artefacts.
//
//   DISOL_PAGE, DISOL_STANDARD_TABLE, DISOL_ARTEFACTS

import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { createServer } from "node:net";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { setTimeout as sleep } from "node:timers/promises";
import { contrast } from "./contrast.mjs";

const page_url = pathToFileURL(process.env.DISOL_PAGE).href;
const axe_source = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
const mini_browser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const keys = { enter: "\uE007", home: "\uE011", up: "\uE013" };

let display;
let driver;
let base;
let session;

// A free port on this machine for the driver.
function free_port() {
  return new Promise((resolve) => {
    const server = createServer().listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// One WebDriver command; its value, or a failure with the driver's words.
async function command(method, path, body) {
  const response = await fetch(base + path, {
    method, headers: { "content-type": "application/json" }, body: body && JSON.stringify(body) });
  const { value } = await response.json();
  if (!response.ok) throw new Error(`${method} ${path}: ${value.error}: ${value.message}`);
  return value;
}

const run = (script, ...args) => command("POST", `/session/${session}/execute/sync`, { script, args });

// Waits until `script` returns something true, and returns it.
async function until(script, ...args) {
  for (const deadline = Date.now() + 30000; Date.now() < deadline; await sleep(50)) {
    const value = await run(script, ...args);
    if (value) return value;
  }
  throw new Error("waited in vain for: " + script);
}

async function type_into(selector, text) {
  const { ["element-6066-11e4-a52e-4f735466cecf"]: element } =
    await command("POST", `/session/${session}/element`, { using: "css selector", value: selector });
  await command("POST", `/session/${session}/element/${element}/value`, { text });
}

const console_text = "return document.getElementById('console').textContent";
const ends_with = (end) => until(`return document.getElementById('console').textContent.endsWith(arguments[0])`, end);

async function open_page() {
  await command("POST", `/session/${session}/url`, { url: page_url });
  await ends_with("(dar T1<T2 en K): ");
}

before(async () => {
  // Xvfb picks a free display and says which.
  display = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                  { stdio: ["ignore", "ignore", "ignore", "pipe"] });
  const number = await new Promise((resolve) => display.stdio[3].once("data", (data) => resolve(String(data).trim())));
  const port = await free_port();
  driver = spawn("WebKitWebDriver", [`--port=${port}`], { env: { ...process.env, DISPLAY: ":" + number }, stdio: "ignore" });
  base = `http://127.0.0.1:${port}`;
  for (let tries = 0; ; tries++) {
    try {
      await fetch(base + "/status");
      break;
    } catch (error) {
      if (tries > 100) throw error;
      await sleep(50);
    }
  }
  ({ sessionId: session } = await command("POST", "/session", { capabilities: { alwaysMatch: {
    "webkitgtk:browserOptions": { binary: mini_browser, args: ["--automation"] } } } }));
  await command("POST", `/session/${session}/window/rect`, { width: 1100, height: 900 });
});

after(async () => {
  if (session) await command("DELETE", `/session/${session}`).catch(() => {});
  driver?.kill();
  display?.kill();
});

test("the dialogue, the drawing, the sliders and the files, in WebKit", async () => {
  await open_page();
  assert.equal(await run("return document.activeElement.id"), "answer");
  const question = () => run("return document.getElementById('answer').getAttribute('aria-label')");
  assert.equal(await question(), "Temperaturas de ebullición T1, T2 (dar T1<T2 en K)");
  await type_into("#answer", "350 380" + keys.enter);
  await ends_with("L2/R (K): ");
  assert.equal(await question(), "Calores latentes L1/R, L2/R (K)");
  await type_into("#answer", "3500 4000" + keys.enter);
  await until("return !document.getElementById('again').hidden");
  assert.match(await run("return document.getElementById('status').textContent"), /estado 0/);
  // An Enter too many, or two, keeps the result.
  assert.equal(await run("return document.activeElement.id"), "result-heading");
  await type_into("#result-heading", keys.enter + keys.enter);
  await sleep(200);
  assert.equal(await run("return document.getElementById('result').hidden"), false);
  // The table offered is the standard one, byte for byte.
  const table = await command("POST", `/session/${session}/execute/async`, { args: [], script: `
    const done = arguments[arguments.length - 1];
    const link = [...document.querySelectorAll('#downloads a')].find((a) => a.download === 'Disol_ideal.dat');
    fetch(link.href).then((r) => r.text()).then(done);` });
  assert.equal(table, readFileSync(process.env.DISOL_STANDARD_TABLE, "utf8"));
  assert.match(await run("return document.getElementById('drawing').textContent"),
               /Diagrama de ebullición de una disolución ideal/);
  // The sliders read a row of the table, and the lever rule.
  await type_into("#temperature", keys.home + keys.up.repeat(10));
  const [, xl, xg] = readFileSync(process.env.DISOL_STANDARD_TABLE, "utf8").split("\n")
    .find((line) => line.startsWith("353.00 ")).split(" ").map(Number);
  assert.equal(await run("return document.getElementById('readout').textContent"),
               `A 353.00 K: líquido xl = ${xl.toFixed(4)}, vapor xg = ${xg.toFixed(4)}.`);
  assert.match(await run("return document.getElementById('lever').textContent"), /^Una mezcla de x = /);
  // The keyboard's ring around the slider, of 3:1 or more on the panel.
  const ring = await run(`const style = getComputedStyle(document.activeElement);
    return [document.activeElement.id, style.outlineStyle, parseFloat(style.outlineWidth), style.outlineColor]`);
  assert.deepEqual(ring.slice(0, 2), ["temperature", "solid"]);
  assert.ok(ring[2] >= 2 && contrast(ring[3], "rgb(255, 255, 255)") >= 3, String(ring));
  await screenshot("desktop");
  // A plain picture, not a control.
  assert.equal(await run("return document.getElementById('drawing').getAttribute('tabindex')"), null);
});

async function screenshot(name) {
  const picture = await command("GET", `/session/${session}/screenshot`);
  writeFileSync(join(process.env.DISOL_ARTEFACTS, `page-webkit-${name}.png`), Buffer.from(picture, "base64"));
}

for (const [name, width, height] of [["upright", 360, 740], ["on its side", 740, 360]]) {
  test(`on a phone held ${name} in WebKit, nothing scrolls sideways and the drawing fits the window`, async () => {
    await command("POST", `/session/${session}/window/rect`, { width, height });
    try {
      await open_page();
      await type_into("#answer", "353.2 383.8" + keys.enter + "3695 3991" + keys.enter);
      // Measured once the pictures are offered too: their links come later,
      // and must not push the drawing out of the window.
      await until("return document.querySelectorAll('#downloads a[href]').length === 4");
      const [scroll, inner, top, bottom, screen] = await run(`const box = document.getElementById('drawing').getBoundingClientRect();
        return [document.documentElement.scrollWidth, innerWidth, box.top, box.bottom, innerHeight]`);
      assert.ok(scroll <= inner, `${scroll} wide in ${inner}`);
      assert.ok(top >= -1 && bottom <= screen + 1, `the drawing lies at ${top} to ${bottom} of ${screen}`);
      await screenshot(`phone-${width}x${height}`);
    } finally {
      await command("POST", `/session/${session}/window/rect`, { width: 1100, height: 900 });
    }
  });
}

test("a line of a megabyte is read whole in WebKit, and a click in the console types at the prompt", async () => {
  await open_page();
  const { ["element-6066-11e4-a52e-4f735466cecf"]: log } =
    await command("POST", `/session/${session}/element`, { using: "css selector", value: "#screen" });
  await run("document.activeElement.blur()");
  await command("POST", `/session/${session}/element/${log}/click`, {});
  assert.equal(await run("return document.activeElement.id"), "answer");
  // Made in the page: the driver would carry a megabyte slowly. More than
  // WebKit keeps in a text field (524,288 letters).
  await run("document.getElementById('answer').value = ' '.repeat(arguments[0]) + '350 380'", 1 << 20);
  await type_into("#answer", keys.enter);
  await ends_with("L2/R (K): ");
  assert.equal((await run(console_text)).split("(dar T1<T2 en K): ").length, 2);
});

test("axe-core finds nothing to fix before and after a run in WebKit", async () => {
  const violations = async () => {
    await run(axe_source);
    return command("POST", `/session/${session}/execute/async`, { args: [], script: `
      const done = arguments[arguments.length - 1];
      axe.run(document).then((result) => done(result.violations.map((v) =>
        v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", "))));` });
  };
  await open_page();
  assert.deepEqual(await violations(), []);
  await type_into("#answer", "350 380" + keys.enter);
  await ends_with("L2/R (K): ");
  await type_into("#answer", "3500 4000" + keys.enter);
  await until("return !document.getElementById('again').hidden");
  assert.deepEqual(await violations(), []);
});
