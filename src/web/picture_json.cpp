// What the page draws, asked of the program: the picture of a table
// (picture.h) as JSON, so that the page says exactly what gnuplot says.
// The rows it draws the page reads from the table itself, as gnuplot does:
// a thousand rows written out again here would cost the page more time than
// all the rest of its drawing.

#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "picture.h"
#include "plot.h"

namespace {

std::string number(double value)
{
    if (!std::isfinite(value)) {
        return "null";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string text(const std::string& utf8)
{
    std::string out = "\"";
    for (const char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string axis(const Axis& a)
{
    std::string ticks;
    for (const Tick& t : a.ticks) {
        ticks += (ticks.empty() ? "[" : ",[") + number(t.value) + "," + text(t.label) + "]";
    }
    return "{\"title\":" + text(a.title) + ",\"low\":" + number(a.low) +
           ",\"high\":" + number(a.high) + ",\"ticks\":[" + ticks + "]}";
}

}  // namespace

// The picture of the table the run has written, as JSON: valid until the
// next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* picture_json()
{
    static std::string json;
    const Picture p = picture_of_table(written_table());
    std::string notes;
    for (const std::string& note : p.notes) {
        notes += (notes.empty() ? "" : ",") + text(note);
    }
    json = "{\"title\":" + text(p.title) + ",\"figures\":" + text(p.figures) +
           ",\"composition\":" + axis(p.composition) + ",\"temperature\":" + axis(p.temperature) +
           ",\"liquid\":" + text(p.liquid) + ",\"vapour\":" + text(p.vapour) +
           ",\"liquidColour\":" + text(p.liquid_colour) +
           ",\"vapourColour\":" + text(p.vapour_colour) + ",\"notes\":[" + notes + "]}";
    return json.c_str();
}
