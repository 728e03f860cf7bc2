#!/usr/bin/env python3
"""Writes standard.dat, the table for T1 = 350, T2 = 380, L1/R = 3500,
L2/R = 4000, from a computation of its own: the model's formulas in IEEE
doubles, step by step in the same order, formatted by Python. Run once; the
tests compare the tool's table with the file, not with this script."""

import math

T1, T2, L1, L2 = 350.0, 380.0, 3500.0, 4000.0

lines = [
    "#Diagrama T/x de una disolucion ideal",
    "#T1 = %.2f K, L1 = %f K (L1/R)" % (T1, L1),
    "#T2 = %.2f K, L2 = %f K (L2/R)" % (T2, L2),
    "#    T     xl      xg   ",
    "#=======================",
]
dT = (T2 - T1) / 1000
T = T1
while T < T2 + dT:
    A = math.exp(((T - T1) * L1 / T) / T)
    B = math.exp(((T - T2) * L2 / T) / T)
    xl = (1 - B) / (A - B)
    xg = A * xl
    lines.append("%.2f %f %f" % (T, xl, xg))
    T = T + dT

with open("standard.dat", "w", newline="\n") as table:
    table.write("\n".join(lines))
