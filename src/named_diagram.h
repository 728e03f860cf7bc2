#pragma once

// The gnuplot commands that name the diagram, as named_diagram.gp holds
// them, for a program that hands them to gnuplot itself.
extern const char named_diagram_settings[];
