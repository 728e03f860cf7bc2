// The page's geometry of the diagram (src/web/page/geometry.mjs) under
// node, without a browser: the readings a point gives, the lever rule, and
// the drawing's size on a phone held either way.

import { test } from "node:test";
import assert from "node:assert/strict";
import { compositionsAt, drawingHeight, layout, leverRule, rowsOfTable } from "../../src/web/page/geometry.mjs";

const close = (actual, expected) => assert.ok(Math.abs(actual - expected) < 1e-12, `${actual} is not ${expected}`);

test("the lever rule: the liquid's share is (xg - z) / (xg - xl), all of one phase outside", () => {
  for (const [name, z, xl, xg, liquid] of [
    ["at the liquid's composition", 0.4, 0.4, 0.6, 1],
    ["at the vapour's", 0.6, 0.4, 0.6, 0],
    ["a quarter of the way", 0.45, 0.4, 0.6, 0.75],
    ["below the liquid: all liquid", 0.1, 0.4, 0.6, 1],
    ["beyond the vapour: all vapour", 0.9, 0.4, 0.6, 0],
    ["the vapour poorer than the liquid", 0.45, 0.6, 0.4, 0.25],
  ]) {
    const parts = leverRule(z, xl, xg);
    close(parts.liquid, liquid, name);
    close(parts.liquid + parts.vapour, 1, name);
  }
  assert.equal(leverRule(0.5, 0.5, 0.5), null);
  assert.equal(leverRule(0.5, NaN, 0.5), null);
});

test("the compositions at a temperature lie between the rows around it", () => {
  const rows = [[350, 1, 1], [351, 0.9, 0.95], [352, 0.8, 0.9]];
  assert.deepEqual(compositionsAt(rows, 351), [0.9, 0.95]);
  const [xl, xg] = compositionsAt(rows, 351.25);
  close(xl, 0.875);
  close(xg, 0.9375);
  assert.equal(compositionsAt(rows, 349.99), null);
  assert.equal(compositionsAt(rows, 352.01), null);
  assert.deepEqual(compositionsAt([...rows].reverse(), 352), [0.8, 0.9]);
});

test("the rows of a table: comments skipped, a field that is no finite number read as none", () => {
  const table = "# T1 = 350.00\n#  T   xl   xg\n   350.000000      1.000000      1.000000\n" +
    "   351.500000      0.912345     -0.000777\n   352.000000          -nan           inf\n" +
    "   353.000000      0.500000\n";
  assert.deepEqual(rowsOfTable(table), [
    [350, 1, 1], [351.5, 0.912345, -0.000777], [352, null, null], [353, 0.5, null],
  ]);
  assert.deepEqual(rowsOfTable(""), []);
});

const picture = {
  title: "T", figures: "T1 = 350.00 K, T2 = 380.00 K, L1/R = 3500 K, L2/R = 4000 K",
  composition: { title: "x", low: 0, high: 1, ticks: [[0, "0"], [0.5, "0.5"], [1, "1"]] },
  temperature: { title: "T", low: 350, high: 380, ticks: [[350, "350"], [365, "365"], [380, "380"]] },
  liquid: "l", vapour: "v", liquidColour: "#0072b2", vapourColour: "#d55e00", notes: [],
  rows: [[350, 1, 1], [365, 0.5, 0.6], [380, 0, 0], [381, null, null]],
};

test("the axes' numbers and the lines stand where their values put them in the frame", () => {
  const g = layout(picture, 640, 480);
  const { frame } = g;
  const [across, , end] = g.ticks;
  assert.equal(across.x1, frame.left);
  assert.equal(end.x1, frame.right);
  close(g.ticks[4].y1, (frame.top + frame.bottom) / 2);  // 365 K, halfway up
  close(g.temperatureAt(frame.top), 380);
  close(g.compositionAt((frame.left + frame.right) / 2), 0.5);
  // The row that cannot be drawn ends the line: one piece each.
  for (const line of g.lines) assert.equal(line.path.split("M").length, 2);
});

test("on a phone the drawing fits the screen held either way, keeping a frame to read", () => {
  // Upright, 360 by 740: the width decides; on its side, 740 by 360: the
  // window's height does.
  assert.ok(drawingHeight(344, 0, 732) <= 732);
  assert.equal(drawingHeight(708, 0, 352), 352);
  // Never so flat that no frame is left, nor a frame cut by its notes.
  const flat = drawingHeight(708, 2, 100);
  const g = layout({ ...picture, notes: ["a", "b"] }, 708, flat);
  assert.ok(g.frame.bottom - g.frame.top >= 120);
  // Narrow, the figures take two lines.
  assert.equal(layout(picture, 344, 500).texts.filter((t) => t.text.startsWith("T1") || t.text.startsWith("L1")).length, 2);
});
