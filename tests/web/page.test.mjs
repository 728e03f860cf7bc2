// The page, disol_ideal.html, opened from disk in one of Debian's browsers
// (DISOL_BROWSER: chromium, the default, or firefox), driven by
// puppeteer-core as a student drives it: the keyboard at the prompt, the
// sliders, the pointer and a finger on the drawing, the download links, a
// phone held either way, a screen reader's names (and axe-core's rules).
// What it writes is compared byte for byte with the checked-in standard
// table and with the Linux program's own runs, and what it draws with
// gnuplot's own drawing of the same table.
// Pictures of each kind of page are kept among the test artefacts, named
// after the browser.
//
//   DISOL_PAGE, DISOL_LINUX_TOOL, DISOL_STANDARD_TABLE, DISOL_ARTEFACTS,
//   DISOL_BROWSER

import { after, afterEach, before, test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { pathToFileURL } from "node:url";
import { setTimeout as sleep } from "node:timers/promises";
import { launch } from "./browser.mjs";
import { contrast } from "./contrast.mjs";

const page_url = pathToFileURL(process.env.DISOL_PAGE).href;
const artefacts = process.env.DISOL_ARTEFACTS;
const engine = process.env.DISOL_BROWSER || "chromium";
const axe_source = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
const first_prompt = "(dar T1<T2 en K): ";
const second_prompt = "L2/R (K): ";

let browser;
// Each test's page: its browser context and the folder its downloads go to.
let opened = [];

before(async () => {
  browser = await launch(engine);
  mkdirSync(artefacts, { recursive: true });
});

afterEach(async () => {
  for (const { context, folder } of opened) {
    await context.close();
    rmSync(folder, { recursive: true, force: true });
  }
  opened = [];
});

after(async () => {
  await browser.close();
});

async function open_page(viewport = { width: 1100, height: 900 }) {
  const folder = mkdtempSync(join(tmpdir(), "disol-downloads-"));
  const context = await browser.createBrowserContext({
    downloadBehavior: { policy: "allow", downloadPath: folder } });
  opened.push({ context, folder });
  const page = await context.newPage();
  page.downloads = folder;
  await page.setViewport(viewport);
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(page_url);
  await console_ends_with(page, first_prompt);
  return { page, errors };
}

// Waits until the console's text, as the page shows it, ends with TEXT.
function console_ends_with(page, text) {
  return page.waitForFunction((end) => document.getElementById("console").textContent.endsWith(end),
                              { polling: "mutation" }, text);
}

function text_of(page, selector) {
  return page.$eval(selector, (element) => element.textContent);
}

// Whether the element takes no room on screen, or is not there at all.
async function is_hidden(page, selector) {
  const element = await page.$(selector);
  return element === null || !(await element.evaluate((e) => e.checkVisibility({ visibilityProperty: true })));
}

// What the program wrote: the console without what was typed or what the
// page added of its own.
async function program_text(page) {
  return page.evaluate(() => Array.from(document.getElementById("console").childNodes)
    .filter((node) => node.nodeType === Node.TEXT_NODE || node.classList.contains("err"))
    .map((node) => node.textContent).join(""));
}

async function run_ended(page) {
  await page.waitForSelector("#again", { visible: true });
  const status = await text_of(page, "#status");
  return Number(/estado (\d+)/.exec(status)[1]);
}

// The bytes of a file offered for download, or null where none is: the link
// clicked, the file the browser saved read back and removed, so that the
// next download of that name gets the same name.
async function downloaded(page, name) {
  let link;
  try {
    link = await page.waitForFunction(
      (text) => Array.from(document.querySelectorAll("#downloads a[href]"))
        .find((a) => a.textContent.includes(text)),
      { timeout: 5000 }, name);
  } catch {
    return null;
  }
  await link.click();
  const file = join(page.downloads, name);
  // Done when the file is there and no partial download (chromium's
  // .crdownload, firefox's .part) is.
  for (const deadline = Date.now() + 10000; Date.now() < deadline; await sleep(20)) {
    if (existsSync(file) && !readdirSync(page.downloads).some((entry) => /\.(crdownload|part)$/.test(entry))) {
      const bytes = readFileSync(file);
      rmSync(file);
      return bytes;
    }
  }
  throw new Error(`${name} was not downloaded`);
}

test("the standard answers give the standard table, the script and the drawing", async () => {
  const { page, errors } = await open_page();
  // The keyboard is at the prompt without a click.
  assert.equal(await page.evaluate(() => document.activeElement.id), "answer");
  await page.keyboard.type("350 380\n");
  await console_ends_with(page, second_prompt);
  await page.keyboard.type("3500 4000\n");
  assert.equal(await run_ended(page), 0);
  assert.deepEqual(await downloaded(page, "Disol_ideal.dat"), readFileSync(process.env.DISOL_STANDARD_TABLE));
  assert.equal((await downloaded(page, "Disol_ideal.gnp")).toString(),
               "plot 'Disol_ideal.dat' using 2:1 with lines\nreplot 'Disol_ideal.dat' using 3:1 with lines");
  const svg = (await downloaded(page, "Disol_ideal.svg")).toString();
  for (const text of ["Diagrama de ebullición de una disolución ideal",
                      "T1 = 350.00 K, T2 = 380.00 K, L1/R = 3500 K, L2/R = 4000 K",
                      "Líquido (puntos de burbuja)", "Vapor (puntos de rocío)",
                      "Fracción molar del componente 1", "Temperatura (K)"]) {
    assert.ok(svg.includes(">" + text + "<"), text + " is not in the saved picture");
  }
  const png = await downloaded(page, "Disol_ideal.png");
  assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  assert.equal(png.readUInt32BE(16), 1024);
  // The text alternative names the lines.
  const description = await text_of(page, "#drawing-desc");
  assert.match(description, /Líquido \(puntos de burbuja\).*Vapor \(puntos de rocío\)/);
  await page.screenshot({ path: join(artefacts, `page-${engine}-desktop.png`), fullPage: true });
  assert.deepEqual(errors, []);
});

// The Linux program on the same answers, in a folder of its own, with a
// plotter that does nothing: its files, its console text and its status.
function linux_run(answers) {
  const folder = mkdtempSync(join(tmpdir(), "disol-page-"));
  const bin = join(folder, "bin");
  mkdirSync(bin);
  symlinkSync("/bin/true", join(bin, "wgnuplot"));
  const run = spawnSync(process.env.DISOL_LINUX_TOOL, [], {
    cwd: folder, input: answers, env: { PATH: bin + ":/usr/bin:/bin", LC_ALL: "C.UTF-8" } });
  const file = (name) => { try { return readFileSync(join(folder, name)); } catch { return null; } };
  const result = { status: run.status, text: run.stdout.toString() + run.stderr.toString(),
                   table: file("Disol_ideal.dat"), script: file("Disol_ideal.gnp") };
  rmSync(folder, { recursive: true });
  return result;
}

for (const [name, answers] of [
  ["reversed temperatures", "380 350\n3500 4000\n"],
  ["equal temperatures", "350 350\n3500 4000\n"],
  ["a range of 1e-11 K", "350 350.00000000001\n3500 4000\n"],
  ["no latent heat", "350 380\n0 0\n"],
  ["figures near a double's largest", "1e308 1.7e308\n1 1\n"],
  ["all four on one line", "353.2 383.8 3695 3991\n"],
]) {
  test(`${name}: the same table, script, console text and status as the Linux program`, async () => {
    const { page, errors } = await open_page();
    await page.keyboard.type(answers);
    const status = await run_ended(page);
    const linux = linux_run(answers);
    assert.equal(status, linux.status);
    assert.equal(await program_text(page), linux.text);
    assert.deepEqual(await downloaded(page, "Disol_ideal.dat"), linux.table);
    assert.deepEqual(await downloaded(page, "Disol_ideal.gnp"), linux.script);
    if (name === "reversed temperatures") {
      assert.match(await text_of(page, "#console"), /La tabla no tiene filas: T1 tiene que ser menor que T2\./);
      assert.match(await text_of(page, "#drawing"), /La tabla no tiene filas/);
      await page.screenshot({ path: join(artefacts, `page-${engine}-no-rows.png`), fullPage: true });
    }
    assert.deepEqual(errors, []);
  });
}

test("a decimal comma is named and the question asked again", async () => {
  const { page } = await open_page();
  await page.keyboard.type("353,2 383,8\n");
  await page.waitForFunction(() => document.getElementById("console").textContent.split("(dar T1<T2 en K): ").length === 3,
                             { polling: "mutation" });
  assert.match(await text_of(page, "#console"),
               /353,2 383,8\n\nEscriba los decimales con punto: 353\.2, no 353,2\.\nTemperaturas de ebullición T1, T2 \(dar T1<T2 en K\): $/);
  await page.keyboard.type("353.2 383.8\n3695 3991\n");
  assert.equal(await run_ended(page), 0);
});

for (const [name, end] of [
  ["Ctrl+D", async (page) => {
    await page.keyboard.down("Control");
    await page.keyboard.press("d");
    await page.keyboard.up("Control");
  }],
  ["the button", async (page) => page.click("#end-input")],
]) {
  test(`ending the input with ${name} ends the run with 1 and no files`, async () => {
    const { page } = await open_page();
    await end(page);
    assert.equal(await run_ended(page), 1);
    assert.match(await text_of(page, "#console"), /No se ha calculado nada\.\n$/);
    assert.equal(await downloaded(page, "Disol_ideal.dat"), null);
    assert.equal((await page.$$("#downloads a")).length, 0);
    assert.equal(await is_hidden(page, "#result"), true);
  });
}

// The row of the standard table at `T` ("353.00"), as numbers.
function standard_row(T) {
  return readFileSync(process.env.DISOL_STANDARD_TABLE, "utf8").split("\n")
    .find((line) => line.startsWith(T + " ")).split(" ").map(Number);
}

// A number as Spanish speaks it.
const spoken = (value, decimals) => value.toFixed(decimals).replace(".", ",");

test("the sliders give a row's figures, the tie line and the lever rule, and say them", async () => {
  const { page } = await open_page();
  await page.keyboard.type("350 380\n3500 4000\n");
  await run_ended(page);
  // From the bottom of the axis, 350 K, ten steps of a hundredth of it up.
  await page.focus("#temperature");
  await page.keyboard.press("Home");
  for (let i = 0; i < 10; i++) await page.keyboard.press("ArrowUp");
  const [, xl, xg] = standard_row("353.00");
  assert.equal(await text_of(page, "#readout"), `A 353.00 K: líquido xl = ${xl.toFixed(4)}, vapor xg = ${xg.toFixed(4)}.`);
  assert.equal(await page.$eval("#temperature", (s) => s.getAttribute("aria-valuetext")),
               `353,00 K: líquido ${spoken(xl, 4)}; vapor ${spoken(xg, 4)}`);
  assert.equal(await page.$eval("#tie", (tie) => tie.getAttribute("visibility")), "visible");
  // A mixture of x = 0.93 at 353 K, between the liquid's 0.91 and the
  // vapour's 0.96: by the lever rule, (xg - z) / (xg - xl) of it is liquid.
  await page.focus("#composition");
  await page.keyboard.press("End");
  for (let i = 0; i < 7; i++) await page.keyboard.press("ArrowDown");
  const liquid = (100 * (xg - 0.93) / (xg - xl)).toFixed(1);
  const vapour = (100 * (0.93 - xl) / (xg - xl)).toFixed(1);
  assert.equal(await text_of(page, "#lever"),
               `Una mezcla de x = 0.93 es ${liquid} % líquido y ${vapour} % vapor (regla de la palanca).`);
  assert.equal(await page.$eval("#composition", (s) => s.getAttribute("aria-valuetext")),
               `x = 0,93: ${spoken(Number(liquid), 1)} % líquido, ${spoken(Number(vapour), 1)} % vapor`);
  // Past the dew line the mixture is all vapour.
  await page.keyboard.press("End");
  assert.equal(await text_of(page, "#lever"), "Una mezcla de x = 1.00 es solo vapor a esa temperatura.");
  // Nothing speaks by itself: only the sliders say their value, when moved.
  assert.equal(await page.$$eval("[aria-live]", (live) => live.length), 0);
});

test("the pointer reads as it moves, and a click or a tap reads where it lands", async () => {
  const { page } = await open_page();
  await page.keyboard.type("350 380\n3500 4000\n");
  await run_ended(page);
  const frame = await page.$eval("#drawing rect[fill=none]", (rect) => {
    const box = rect.getBoundingClientRect();
    return { x: box.x, y: box.y, width: box.width, height: box.height };
  });
  // The middle of the frame's height is the middle of 350 to 380 K.
  await page.mouse.move(frame.x + frame.width * 0.3, frame.y + frame.height / 2);
  assert.match(await text_of(page, "#readout"), /^A 36[45]\.\d\d K: líquido xl = 0\.\d{4}, vapor xg = 0\.\d{4}\.$/);
  // A click low on the left: near 350 K, a mixture of little component 1,
  // all liquid there.
  await page.mouse.click(frame.x + frame.width * 0.05, frame.y + frame.height * 0.9);
  assert.match(await text_of(page, "#readout"), /^A 35[0-3]\.\d\d K:/);
  assert.match(await text_of(page, "#lever"), /^Una mezcla de x = 0\.0\d es solo líquido a esa temperatura\.$/);
  assert.match(await page.$eval("#temperature", (s) => s.getAttribute("aria-valuetext")), /^35[0-3],\d\d K: líquido /);
});

test("Nuevo cálculo runs the program again", async () => {
  const { page } = await open_page();
  await page.keyboard.type("350 380\n3500 4000\n");
  assert.equal(await run_ended(page), 0);
  await page.click("#again");
  await console_ends_with(page, first_prompt);
  assert.equal(await is_hidden(page, "#files"), true);
  await page.keyboard.type("300 400\n3000 3000\n");
  assert.equal(await run_ended(page), 0);
  assert.match((await downloaded(page, "Disol_ideal.dat")).toString(), /^#Diagrama T\/x de una disolucion ideal\n#T1 = 300\.00 K/);
});

for (const [name, viewport] of [["upright", { width: 360, height: 740 }], ["on its side", { width: 740, height: 360 }]]) {
  test(`on a phone held ${name}, nothing scrolls sideways, the drawing fits the screen and a swipe on it scrolls`, async () => {
    const touch = engine === "chromium" ? { isMobile: true, hasTouch: true } : {};
    const { page } = await open_page({ ...viewport, ...touch });
    await page.keyboard.type("353.2 383.8\n3695 3991\n");
    await run_ended(page);
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth));
    // The run's end brought the drawing into view, whole.
    const box = await page.$eval("#drawing", (d) => JSON.parse(JSON.stringify(d.getBoundingClientRect())));
    assert.ok(box.top >= -1 && box.bottom <= viewport.height + 1, `the drawing lies at ${box.top} to ${box.bottom}`);
    // The browser's own panning, not the page, handles a swipe on it.
    assert.equal(await page.$eval("#drawing", (d) => getComputedStyle(d).touchAction), "auto");
    await page.screenshot({ path: join(artefacts, `page-${engine}-phone-${viewport.width}x${viewport.height}.png`) });
  });
}

// Sends `text` as one answer, however long: put in the field as a paste
// puts it, then Enter.
async function send_line(page, text) {
  await page.$eval("#answer", (field, value) => { field.value = value; field.focus(); }, text);
  await page.keyboard.press("Enter");
}

test("lines of a megabyte are read whole, as the console reads them", async () => {
  const { page, errors } = await open_page();
  // The first answer, then a megabyte that the second question refuses and
  // skips to its end; then a megabyte of blanks before the second answer.
  const long = "350 380 " + "x".repeat(1 << 20);
  await send_line(page, long);
  await page.waitForFunction((end) => document.getElementById("console").textContent.split(end).length === 3,
                             { polling: 100 }, second_prompt);
  await send_line(page, " ".repeat(1 << 20) + "3500 4000");
  assert.equal(await run_ended(page), 0);
  // As the console at a terminal: the slip said once, then the table.
  const text = await program_text(page);
  const slip = "L2/R (K): \nSe esperaban dos números, escritos con punto decimal (por ejemplo 350.5).\n" +
               "Calores latentes L1/R, L2/R (K): ";
  assert.ok(text.includes(slip) && text.split("Se esperaban").length === 2, text.slice(-300));
  assert.deepEqual(await downloaded(page, "Disol_ideal.dat"), readFileSync(process.env.DISOL_STANDARD_TABLE));
  assert.deepEqual(errors, []);
});

test("a paste of several lines goes to the program line by line, as at a terminal", async () => {
  const { page } = await open_page();
  await send_line(page, "350 380\n3500 4000");
  assert.equal(await run_ended(page), 0);
  assert.deepEqual(await downloaded(page, "Disol_ideal.dat"), readFileSync(process.env.DISOL_STANDARD_TABLE));
});

test("Ctrl+D passes on what is typed, as a terminal does, and on nothing ends the input", async () => {
  const { page } = await open_page();
  await page.keyboard.type("350 380");
  await ctrl_d(page);
  await page.keyboard.press("Enter");
  await console_ends_with(page, second_prompt);
  await ctrl_d(page);
  assert.equal(await run_ended(page), 1);
  assert.match(await text_of(page, "#console"), /No se ha calculado nada\.\n$/);
  // The status says it, and no heading of files stands over no files.
  assert.match(await text_of(page, "#status"), /estado 1, sin calcular/);
  assert.equal(await is_hidden(page, "#files"), true);
});

async function ctrl_d(page) {
  await page.keyboard.down("Control");
  await page.keyboard.press("d");
  await page.keyboard.up("Control");
}

test("the result stays until asked for anew, in view with Nuevo cálculo, at 1280 by 800", async () => {
  const { page } = await open_page({ width: 1280, height: 800 });
  await page.keyboard.type("350 380\n3500 4000\n");
  assert.equal(await run_ended(page), 0);
  // One Enter too many, or two, does nothing.
  await page.keyboard.press("Enter");
  await page.keyboard.press("Enter");
  await sleep(200);
  assert.equal(await is_hidden(page, "#result"), false);
  assert.equal(await page.evaluate(() => document.activeElement.id), "result-heading");
  assert.match(await text_of(page, "#console"), /L2\/R \(K\): 3500 4000\n/);
  for (const selector of ["#drawing", "#again", "#status"]) {
    const box = await page.$eval(selector, (e) => JSON.parse(JSON.stringify(e.getBoundingClientRect())));
    assert.ok(box.top >= -1 && box.bottom <= 801, `${selector} lies at ${box.top} to ${box.bottom}`);
  }
  await page.screenshot({ path: join(artefacts, `page-${engine}-1280x800.png`) });
});

test("a click in the console, as in a terminal, keeps the keyboard at the prompt", async () => {
  const { page } = await open_page();
  const box = await (await page.$("#console")).boundingBox();
  await page.mouse.click(box.x + 20, box.y + 10);
  assert.equal(await page.evaluate(() => document.activeElement.id), "answer");
  await page.keyboard.type("350 380\n");
  await console_ends_with(page, second_prompt);
});

test("what a screen reader says: the question, the drawing's name and text, outside the log", async () => {
  const { page } = await open_page();
  const name = () => page.$eval("#answer", (field) => field.getAttribute("aria-label"));
  assert.equal(await name(), "Temperaturas de ebullición T1, T2 (dar T1<T2 en K)");
  assert.equal(await page.$eval("#answer", (field) => field.closest("[role=log]")), null);
  await page.keyboard.type("350 380\n");
  await console_ends_with(page, second_prompt);
  assert.equal(await name(), "Calores latentes L1/R, L2/R (K)");
  await page.keyboard.type("3500 4000\n");
  await run_ended(page);
  // A plain picture: named briefly, described by a text, not a control.
  const drawing = await page.$eval("#drawing", (d) => ({
    role: d.getAttribute("role"), name: d.getAttribute("aria-label"), tabindex: d.getAttribute("tabindex"),
    description: document.getElementById(d.getAttribute("aria-describedby")).textContent }));
  assert.equal(drawing.role, "img");
  assert.equal(drawing.tabindex, null);
  assert.equal(drawing.name, "Diagrama de ebullición de una disolución ideal: T1 = 350.00 K, T2 = 380.00 K, L1/R = 3500 K, L2/R = 4000 K");
  assert.match(drawing.description, /Línea azul: Líquido \(puntos de burbuja\)\. Línea naranja: Vapor \(puntos de rocío\)\./);
  assert.match(drawing.description, /Temperatura \(K\) de 350 a 380/);
  // The sliders are named by their labels.
  assert.deepEqual(await page.$$eval("input[type=range]", (sliders) => sliders.map((s) => s.labels[0].textContent)),
                   ["Temperatura", "Mezcla (x global)"]);
});

test("the keyboard's focus shows a ring of 3:1 or more on everything it reaches", async () => {
  const { page } = await open_page();
  await page.keyboard.type("350 380\n3500 4000\n");
  await run_ended(page);
  await page.waitForFunction(() => document.querySelectorAll("#downloads a").length === 4);
  // From the console, the first thing the keyboard reaches after a run.
  await page.focus("#screen");
  const seen = [];
  for (let i = 0; i < 12; i++) {
    await page.keyboard.press("Tab");
    if (await page.evaluate(() => document.activeElement === document.body)) break;
    const ring = await page.evaluate(() => {
      const e = document.activeElement;
      const style = getComputedStyle(e);
      let under = e.parentElement;
      while (getComputedStyle(under).backgroundColor === "rgba(0, 0, 0, 0)") under = under.parentElement;
      return { id: e.id || e.textContent, style: style.outlineStyle, width: parseFloat(style.outlineWidth),
               colour: style.outlineColor, own: style.backgroundColor, under: getComputedStyle(under).backgroundColor };
    });
    seen.push(ring.id);
    if (ring.id === "temperature") {
      await page.screenshot({ path: join(artefacts, `page-${engine}-keyboard-focus.png`) });
    }
    assert.equal(ring.style, "solid", `${ring.id} shows no ring`);
    assert.ok(ring.width >= 2, `${ring.id}'s ring is ${ring.width} px`);
    for (const against of [ring.under, ring.own].filter((c) => !c.startsWith("rgba(0, 0, 0, 0)"))) {
      assert.ok(contrast(ring.colour, against) >= 3, `${ring.id}: ${ring.colour} on ${against}`);
    }
  }
  for (const id of ["again", "Disol_ideal.dat", "temperature", "composition"]) {
    assert.ok(seen.includes(id), `the keyboard never reached ${id}: ${seen}`);
  }
});

for (const [name, viewport] of [["desktop", { width: 1100, height: 900 }], ["phone", { width: 360, height: 740 }]]) {
  test(`axe-core finds nothing to fix before and after a run, ${name} wide`, async () => {
    const { page } = await open_page(viewport);
    const violations = async () => {
      await page.addScriptTag({ content: axe_source });
      return page.evaluate(async () => (await axe.run(document)).violations
        .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`));
    };
    assert.deepEqual(await violations(), []);
    await page.keyboard.type("350 380\n3500 4000\n");
    await run_ended(page);
    assert.deepEqual(await violations(), []);
  });
}

test("the page names itself for a search and a tab, and shifts nothing as it fills", async () => {
  const { page } = await open_page();
  assert.ok((await page.$eval("meta[name=description]", (m) => m.content)).length > 50);
  // Its icon is in the page: no request, no 404 on a web server.
  assert.match(await page.$eval("link[rel=icon]", (l) => l.getAttribute("href")), /^data:image\/svg\+xml,/);
  if (engine === "chromium") {  // the browser that reports layout shifts
    const shift = await page.evaluate(() => new Promise((resolve) => {
      new PerformanceObserver((list) => resolve(list.getEntries().reduce((sum, e) => sum + e.value, 0)))
        .observe({ type: "layout-shift", buffered: true });
      setTimeout(() => resolve(0), 500);
    }));
    assert.equal(shift, 0);
  }
});

// gnuplot's own drawing of the table that `answers` make, as the Linux tool
// draws it (its launcher, the real gnuplot), saved with "@svg": its texts,
// and each axis' numbers, and its ends as its frame and ticks place them.
function gnuplot_drawing(answers) {
  const folder = mkdtempSync(join(tmpdir(), "disol-gnuplot-"));
  const run = spawnSync(process.env.DISOL_LINUX_TOOL, [], {
    cwd: folder, input: answers + "@svg\nquit\n", timeout: 60000,
    env: { PATH: dirname(process.env.DISOL_LINUX_TOOL) + ":/usr/bin:/bin", LC_ALL: "C.UTF-8", HOME: folder } });
  assert.equal(run.status, 0, run.stderr.toString());
  const svg = readFileSync(join(folder, "Disol_ideal.svg"), "utf8");
  rmSync(folder, { recursive: true });
  const unescape = (text) => text.replace(/<[^>]*>/g, "").replace(/&lt;/g, "<").replace(/&gt;/g, ">")
    .replace(/&quot;/g, '"').replace(/&apos;/g, "'").replace(/&amp;/g, "&");
  // A tick is a path of two marks, at both sides of the frame, and its number.
  const ticks = { across: [], up: [] };
  const frame = {};
  const tick = /d='M([\d.]+),([\d.]+) L([\d.]+),([\d.]+) M([\d.]+),([\d.]+) L[\d.]+,[\d.]+\s*'\/>\s*<g transform="translate\([^)]*\)"[^>]*>\s*<text>(.*?)<\/text>/gs;
  for (const [, x1, y1, x2, y2, x3, y3, label] of svg.matchAll(tick)) {
    if (y1 === y2) {
      ticks.up.push({ at: Number(y1), label: unescape(label) });
      Object.assign(frame, { left: Number(x1), right: Number(x3) });
    } else {
      ticks.across.push({ at: Number(x1), label: unescape(label) });
      Object.assign(frame, { bottom: Number(y1), top: Number(y3) });
    }
  }
  const texts = [...svg.matchAll(/<text>(.*?)<\/text>/gs)].map(([, t]) => unescape(t));
  return described(ticks, frame, texts);
}

// What a drawing says: its texts other than the axes' numbers, the numbers
// of each axis, and the values at the ends of each, read back from where
// the first and last numbers lie.
function described(ticks, frame, texts) {
  const numbers = new Set([...ticks.across, ...ticks.up].map((t) => t.label));
  const ends = (marks, from, to) => {
    const [a, b] = [marks[0], marks[marks.length - 1]];
    const per = (Number(b.label) - Number(a.label)) / (b.at - a.at);
    return [Number(a.label) + (from - a.at) * per, Number(a.label) + (to - a.at) * per];
  };
  return {
    texts: texts.filter((t) => !numbers.has(t)).sort(),
    across: ticks.across.sort((a, b) => a.at - b.at).map((t) => t.label),
    up: ticks.up.sort((a, b) => b.at - a.at).map((t) => t.label),
    across_ends: ends(ticks.across, frame.left, frame.right),
    up_ends: ends(ticks.up, frame.bottom, frame.top),
  };
}

// The page's drawing, read the same way from its SVG.
async function page_drawing(page) {
  const { ticks, frame, texts } = await page.$eval("#drawing", (svg) => {
    const rect = svg.querySelector("rect[fill=none]");
    const f = { left: +rect.getAttribute("x"), top: +rect.getAttribute("y") };
    Object.assign(f, { right: f.left + +rect.getAttribute("width"), bottom: f.top + +rect.getAttribute("height") });
    const all = [...svg.querySelectorAll("text")].map((t) => ({ text: t.textContent, x: +t.getAttribute("x"),
                                                                 y: +t.getAttribute("y") }));
    const t = { across: [], up: [] };
    for (const line of svg.querySelectorAll(":scope > line")) {
      const [x1, y1, x2, y2] = ["x1", "y1", "x2", "y2"].map((k) => +line.getAttribute(k));
      if (x1 === x2 && y1 === f.bottom) {
        t.across.push({ at: x1, label: all.find((a) => Math.abs(a.x - x1) < 1e-6 && a.y > f.bottom).text });
      } else if (y1 === y2 && x1 === f.left) {
        t.up.push({ at: y1, label: all.find((a) => Math.abs(a.y - (y1 + 4)) < 1e-6 && a.x < f.left).text });
      }
    }
    return { ticks: t, frame: f, texts: all.map((a) => a.text) };
  });
  return described(ticks, frame, texts);
}

for (const [name, answers] of [
  ["standard", "350 380\n3500 4000\n"],
  ["narrow, 350 to 350.5 K", "350 350.5\n3500 4000\n"],
  ["wide, 200 to 600 K", "200 600\n3500 4000\n"],
  ["reversed", "380 350\n3500 4000\n"],
  ["L = 0", "350 380\n0 0\n"],
  ["a negative L", "350 380\n-3500 4000\n"],
  ["300 to 301 K with large L", "300 301\n100000 100000\n"],
]) {
  test(`${name}: the page draws what gnuplot draws, titles, notes, numbers and ends alike`, async () => {
    const { page } = await open_page();
    await page.keyboard.type(answers);
    await run_ended(page);
    const ours = await page_drawing(page);
    const theirs = gnuplot_drawing(answers);
    assert.deepEqual(ours.texts, theirs.texts);
    assert.deepEqual(ours.across, theirs.across);
    assert.deepEqual(ours.up, theirs.up);
    // Read back from drawn positions: equal to a ten-thousandth of the axis.
    for (const axis of ["across_ends", "up_ends"]) {
      const span = Math.abs(theirs[axis][1] - theirs[axis][0]);
      ours[axis].forEach((end, i) => assert.ok(Math.abs(end - theirs[axis][i]) <= 1e-4 * span,
                                               `${axis}: ${ours[axis]} against gnuplot's ${theirs[axis]}`));
    }
  });
}
