#pragma once

#include <functional>

#include "diagram.h"

// How many intervals the range from T1 to T2 is cut into.
constexpr int sweep_intervals = 1000;

// Samples T1..T2 in `sweep_intervals` intervals and hands each row to
// `consumer` as soon as it is computed; nothing is kept. Returns after the
// last row.
void sweep_diagram(const DiagramInput& input,
                   const std::function<void(const DiagramRow&)>& consumer);
