// The diagram as geometry: where each part of the program's picture goes in
// a drawing `width` by `height` units, and what a point of the diagram
// reads. Pure: no page and no SVG, so that the SVG (svg.mjs), the reading
// (reading.mjs) and the tests use the same.

// Below this width the names stack and the figures take two lines.
const narrowWidth = 520;

function isNarrow(width) {
  return width < narrowWidth;
}

// Room taken below the frame, for the numbers, the axis' name, the key and
// the notes.
function below(width, notes) {
  return 82 + 16 * notes + (isNarrow(width) ? 22 : 0);
}

// The height of a drawing `width` units wide with `notes` notes: some 3 by
// 4, but within `room` (the window's height, so that it fits a phone held
// either way) where that still leaves a frame to read.
export function drawingHeight(width, notes, room) {
  const top = isNarrow(width) ? 70 : 58;
  const wanted = Math.max(width * 0.75, 400) + (below(width, notes) - 82);
  const least = top + below(width, notes) + 120;
  return Math.round(Math.max(least, Math.min(wanted, room)));
}

// The rows of the table's text, as a plotter reads them: each line that is
// no comment, its first three fields, null where a field is no finite
// number ("-nan", "inf").
export function rowsOfTable(table) {
  const rows = [];
  for (const line of table.split("\n")) {
    if (line === "" || line[0] === "#") continue;
    const fields = line.trim().split(/\s+/);
    rows.push([0, 1, 2].map((i) => {
      const v = Number(fields[i]);
      return fields[i] !== undefined && Number.isFinite(v) ? v : null;
    }));
  }
  return rows;
}

// The rows that draw: those whose three values are finite numbers.
export function drawableRows(picture) {
  return picture.rows.filter((row) => row.every((v) => v !== null && Number.isFinite(v)));
}

// Where everything of `picture` goes, `width` by `height` units.
export function layout(picture, width, height) {
  const narrow = isNarrow(width);
  const notes = picture.notes;
  const centre = width / 2;
  const frame = { left: 66, right: width - 18, top: narrow ? 70 : 58,
                  bottom: height - below(width, notes.length) };
  const across = picture.composition;
  const up = picture.temperature;
  const x = (v) => frame.left + (v - across.low) / (across.high - across.low) * (frame.right - frame.left);
  const y = (T) => frame.bottom - (T - up.low) / (up.high - up.low) * (frame.bottom - frame.top);

  // Narrow, the title's letters shrink to fit, and the figures take two lines.
  const fitting = (text, size) => Math.min(size, (width - 16) / (0.56 * text.length));
  const texts = [{ text: picture.title, x: centre, y: 22, anchor: "middle", size: fitting(picture.title, 15) }];
  (narrow ? picture.figures.split(/, (?=L1)/) : [picture.figures]).forEach((line, i) =>
    texts.push({ text: line, x: centre, y: 40 + 15 * i, anchor: "middle" }));

  const ticks = [];
  for (const [v, label] of across.ticks) {
    ticks.push({ x1: x(v), y1: frame.bottom, x2: x(v), y2: frame.bottom - 6 });
    texts.push({ text: label, x: x(v), y: frame.bottom + 18, anchor: "middle" });
  }
  for (const [T, label] of up.ticks) {
    ticks.push({ x1: frame.left, y1: y(T), x2: frame.left + 6, y2: y(T) });
    texts.push({ text: label, x: frame.left - 8, y: y(T) + 4, anchor: "end" });
  }
  texts.push({ text: across.title, x: (frame.left + frame.right) / 2, y: frame.bottom + 38, anchor: "middle" });
  const middle = (frame.top + frame.bottom) / 2;
  texts.push({ text: up.title, x: 16, y: middle, anchor: "middle", turned: true });

  // The liquid draws xl (the row's second value), the vapour xg (its
  // third), against T; a row that cannot be drawn breaks the line.
  const colours = [picture.liquidColour, picture.vapourColour];
  const lines = [1, 2].map((column, i) => {
    let path = "";
    let open = false;
    for (const row of picture.rows) {
      const v = row[column], T = row[0];
      if (v === null || T === null || !Number.isFinite(v) || !Number.isFinite(T)) {
        open = false;
        continue;
      }
      path += (open ? "L" : "M") + x(v).toFixed(2) + " " + y(T).toFixed(2);
      open = true;
    }
    return { path, colour: colours[i] };
  });

  // The key and the notes below the frame, where no line reaches: the two
  // names side by side, or one under the other where that is narrow.
  const keyY = frame.bottom + 62;
  const key = [picture.liquid, picture.vapour].map((name, i) => {
    const left = narrow ? centre - 120 : i ? centre + 20 : centre - 270;
    const row = narrow ? keyY + 22 * i : keyY;
    texts.push({ text: name, x: left + 50, y: row });
    return { x1: left, x2: left + 40, y: row - 4, colour: colours[i] };
  });
  const notesY = keyY + (narrow ? 46 : 24);
  notes.forEach((note, i) => texts.push({ text: note, x: centre, y: notesY + 16 * i, anchor: "middle",
                                          size: narrow ? 11 : 13, note: true }));

  return {
    width, height, frame, texts, ticks, lines, key, x, y,
    // The temperature and the composition at a point of the drawing.
    temperatureAt: (py) => up.low + (frame.bottom - py) / (frame.bottom - frame.top) * (up.high - up.low),
    compositionAt: (px) => across.low + (px - frame.left) / (frame.right - frame.left) * (across.high - across.low),
  };
}

// The compositions of the liquid and the vapour at temperature `T`, [xl,
// xg], between the two drawable rows around it; null where no row pair
// holds T.
export function compositionsAt(rows, T) {
  for (let i = 0; i + 1 < rows.length; i++) {
    const [Ta, xla, xga] = rows[i];
    const [Tb, xlb, xgb] = rows[i + 1];
    if ((Ta <= T && T <= Tb) || (Tb <= T && T <= Ta)) {
      const f = Tb === Ta ? 0 : (T - Ta) / (Tb - Ta);
      return [xla + f * (xlb - xla), xga + f * (xgb - xga)];
    }
  }
  return null;
}

// The lever rule: a mixture of overall composition `z` at a temperature
// where the liquid has `xl` and the vapour `xg` is, as fractions of all its
// moles, { liquid, vapour }; outside the two-phase region one of them is 1.
// null where the two compositions meet.
export function leverRule(z, xl, xg) {
  if (!(Math.abs(xg - xl) > 0)) return null;  // no region between them, or no number
  const vapour = Math.min(1, Math.max(0, (z - xl) / (xg - xl)));
  return { liquid: 1 - vapour, vapour };
}
