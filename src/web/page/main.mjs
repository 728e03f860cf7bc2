// The page: the program disol_ideal in its console, run anew for each
// calculation, and the diagram it asks for drawn from what the program says
// the picture is (picture_json), read with the sliders or the pointer, and
// offered for download with the program's files.
//
// Everything the page knows of a calculation is in one object, `app.run`.

import { makeConsole } from "./console.mjs";
import { makeTyping } from "./typing.mjs";
import { drawableRows, drawingHeight, layout, rowsOfTable } from "./geometry.mjs";
import { addReading, drawInto } from "./svg.mjs";
import { makeReading } from "./reading.mjs";
import { clearFiles, offerFiles, writtenFiles } from "./files.mjs";

const byId = (id) => document.getElementById(id);
const app = { run: null };

// The program's WebAssembly, inlined as base64 (disolProgram): compiled
// once, as soon as the page runs, and instantiated anew for each run.
const compiled = (() => {
  const text = atob(disolProgram);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return WebAssembly.compile(bytes);
})();
const terminal = makeConsole();
const reading = makeReading(() => (app.run && app.run.geometry ? app.run : null));

// The drawing's size in its own units: the page's pixels, so that its text
// reads the same on a phone as on a desk, and no taller than the window.
function drawingSize(run) {
  const width = Math.max(300, Math.min(720, Math.round(byId("drawing").parentElement.clientWidth)));
  return [width, drawingHeight(width, run.picture.notes.length, window.innerHeight - 8)];
}

function render(run) {
  const [width, height] = drawingSize(run);
  const svg = byId("drawing");
  run.geometry = layout(run.picture, width, height);
  drawInto(svg, run.geometry, "frame-clip");
  run.tie = addReading(svg, [run.picture.liquidColour, run.picture.vapourColour]);
}

function description(picture) {
  const { composition: across, temperature: up } = picture;
  return "Línea azul: " + picture.liquid + ". Línea naranja: " + picture.vapour + ". " +
         across.title + " de " + across.low + " a " + across.high + "; " + up.title + " de " +
         up.low + " a " + up.high + ". " + picture.notes.join(" ");
}

// The plotter's command: the page draws the table the program just wrote,
// as the program says its picture is.
function draw(run, command) {
  terminal.flush();
  try {
    const table = new TextDecoder().decode(run.program.FS.readFile("Disol_ideal.dat"));
    const picture = JSON.parse(run.program.ccall("picture_json", "string", [], []));
    picture.rows = rowsOfTable(table);
    for (const note of picture.notes) terminal.note("\n" + note);
    run.picture = picture;
    run.rows = drawableRows(picture);
    byId("result").hidden = false;
    byId("drawing").setAttribute("aria-label", picture.title + ": " + picture.figures);
    byId("drawing-desc").textContent = description(picture);
    const readable = run.rows.length >= 2;
    byId("reading").hidden = !readable;
    render(run);
    if (readable) reading.start();
    return 0;
  } catch (error) {
    terminal.note("\n" + command.split(" ")[0] + ": " + error + "\n");
    return 1;
  }
}

function finish(run, status) {
  terminal.close();
  byId("end-input").hidden = true;
  byId("again").hidden = false;
  run.status = status;
  const files = writtenFiles(run.program.FS);
  offerFiles(files, run.picture, run.picture && description(run.picture), () => app.run === run);
  const status_line = byId("status");
  status_line.textContent = status === 0 ? "El programa terminó bien (estado 0)."
    : "El programa terminó con el estado " + status + (files.length ? "" : ", sin calcular") +
      ": la consola dice por qué.";
  // The result stays until the student asks for a new one: the keyboard
  // goes where Enter does nothing, to what there is to read now.
  const next = run.picture ? byId("result-heading") : status_line;
  next.focus({ preventScroll: true });
  // In view: the whole section where the window holds it, else the drawing.
  const section = next.closest("section");
  const shown = section.offsetHeight <= window.innerHeight ? section : byId("drawing");
  (run.picture ? shown : status_line).scrollIntoView({ block: run.picture ? "start" : "nearest" });
}

function start() {
  clearFiles();
  byId("result").hidden = true;
  byId("status").textContent = "";
  byId("end-input").hidden = false;
  byId("again").hidden = true;
  const run = { typing: makeTyping(), program: null, status: null,
                picture: null, rows: null, geometry: null, tie: null, reading: null };
  app.run = run;
  const typing = run.typing;
  terminal.open((text) => typing.add(text), () => typing.end());
  createDisol({
    instantiateWasm(imports, receive) {
      compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)));
      return {};  // instantiated later
    },
    typing: {
      next: typing.next,
      // The program waits for what is typed: the console asks for it.
      whenReady(then) {
        terminal.ask();
        typing.whenReady(then);
      },
    },
    writeOut: terminal.writer("out"),
    writeErr: terminal.writer("err"),
    disol: {
      isTerminal: () => true,
      // As a terminal drops what was typed ahead, the field's text too.
      discardTyped: () => {
        typing.discard();
        terminal.clearField();
      },
      runCommand: (command) => draw(run, command),
    },
  }).then((program) => {
    run.program = program;
    // The picture of no table yet, asked for once so that the browser
    // compiles its code now rather than when the drawing waits for it.
    program.ccall("picture_json", "string", [], []);
    return program.ccall("main", "number", [], [], { async: true });
  }).then((status) => {
    run.program._fflush(0);
    terminal.flush();
    finish(run, status);
  });
}

byId("end-input").addEventListener("click", () => {
  // Whatever is in the field goes to the program first, then the end.
  const text = terminal.unsent();
  terminal.clearField();
  terminal.echo(text + "^D\n");
  if (text) app.run.typing.add(text);
  app.run.typing.end();
});
byId("again").addEventListener("click", start);
window.addEventListener("resize", () => {
  const run = app.run;
  if (run && run.geometry) {
    render(run);
    reading.show();
  }
});

start();
