#include "picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "double_text.h"

namespace {

constexpr std::string_view diagram_title = "Diagrama de ebullición de una disolución ideal";
constexpr std::string_view composition_title = "Fracción molar del componente 1";
constexpr std::string_view temperature_title = "Temperatura (K)";
constexpr std::string_view liquid_title = "Líquido (puntos de burbuja)";
constexpr std::string_view vapour_title = "Vapor (puntos de rocío)";
// Blue liquid, vermilion vapour: told apart also by the colour-blind.
constexpr std::string_view liquid_colour = "#0072b2";
constexpr std::string_view vapour_colour = "#d55e00";

constexpr std::string_view no_rows_note = "La tabla no tiene filas: T1 tiene que ser menor que T2.";
constexpr std::string_view positive_heats = "; L1/R y L2/R deben ser positivos";

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

// Past this a fraction is no longer the rounding of the last step past T2,
// nor of six decimals.
constexpr double rounding = 1e-6;

// gnuplot aims at about 20 tick positions per decade of range, and puts a
// tick this fraction of a step beyond an end still at the end.
constexpr int tick_guide = 20;
constexpr double tick_slack = 0.01;
// More ticks than this would be a smear; gnuplot draws none then either.
constexpr int max_ticks = 100;

// The first fields of a line, as a plotter splits it at blanks; those it
// lacks are "".
struct Fields {
    static constexpr std::size_t kept = 7;
    std::string_view field[kept];
    std::size_t count = 0;
};

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

Fields fields_of(std::string_view line)
{
    Fields fields;
    std::size_t at = 0;
    while (fields.count < Fields::kept) {
        while (at < line.size() && blank(line[at])) {
            ++at;
        }
        const std::size_t start = at;
        while (at < line.size() && !blank(line[at])) {
            ++at;
        }
        if (at == start) {
            break;
        }
        fields.field[fields.count++] = line.substr(start, at - start);
    }
    return fields;
}

// The value of a field as the table writes a finite number ("-0.000777"),
// else NaN ("nan", "-inf", anything else). A number of at most 15 digits is
// an integer over a power of ten, both exact doubles, so that one division
// rounds it correctly, as every correct strtod does first: the table's
// figures are read without the C library's, slow in the page.
double number_of(std::string_view text)
{
    constexpr double powers_of_ten[] = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view unsigned_text =
        text.substr(!text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0);
    std::uint64_t whole = 0;
    int digits = 0;
    int decimals = -1;
    for (const char c : unsigned_text) {
        if (c == '.' && decimals < 0) {
            decimals = 0;
        } else if (c >= '0' && c <= '9') {
            whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
            ++digits;
            if (decimals >= 0) {
                ++decimals;
            }
        } else {
            return not_a_number;
        }
    }
    if (digits == 0) {
        return not_a_number;
    }
    if (digits > 15) {
        return parse_double(text);
    }
    const double magnitude = static_cast<double>(whole) / powers_of_ten[std::max(decimals, 0)];
    return negative ? -magnitude : magnitude;
}

// "3500.000000" as "3500", "3695.500000" as "3695.5".
std::string_view without_zeros(std::string_view text)
{
    if (text.find('.') == text.npos) {
        return text;
    }
    text = text.substr(0, text.find_last_not_of('0') + 1);
    return text.back() == '.' ? text.substr(0, text.size() - 1) : text;
}

bool within_frame(double x)
{
    return x >= 0 && x <= 1;
}

bool beyond_rounding(double x)
{
    return x < -rounding || x > 1 + rounding;
}

// The tick step gnuplot chooses for a range `span` wide (quantize_normal_tics).
double tick_step(double span)
{
    const double power = std::pow(10.0, std::floor(std::log10(span)));
    const double per_decade = tick_guide / (span / power);
    const double step = per_decade > 40   ? 0.05
                        : per_decade > 20 ? 0.1
                        : per_decade > 10 ? 0.2
                        : per_decade > 4  ? 0.5
                        : per_decade > 2  ? 1
                        : per_decade > 0.5 ? 2
                                           : std::ceil(span / power);
    return step * power;
}

// How gnuplot numbers an axis from `low` to `high` in its default format:
// as "%g" would, or, where the axis is too narrow for that to tell its
// numbers apart, with as many decimals as it needs.
std::string number_format(double low, double high)
{
    const double decimals = std::ceil(-std::log10(std::fmin(std::fabs(high - low), std::fabs(low))));
    if (low * high > 0 && decimals > 4 && decimals < 10) {
        return "%." + std::to_string(static_cast<int>(decimals)) + "f";
    }
    return "%g";
}

std::string tick_label(double value, double step, const std::string& format)
{
    // A multiple of the step next to 0 is 0, not its rounding error.
    char text[64];
    std::snprintf(text, sizeof text, format.c_str(),
                  std::fabs(value) < step * tick_slack ? 0.0 : value);
    return text;
}

// The ticks from `low` to `high`, as gnuplot places them: multiples of the
// step, reached by adding it, and a tick within a hundredth of a step past
// an end still drawn.
std::vector<Tick> ticks_between(double low, double high, double step)
{
    std::vector<Tick> ticks;
    const double start = step * std::floor(low / step);
    const double end = step * std::ceil(high / step) + tick_slack * step;
    const bool slack = step < std::fabs(low) + std::fabs(high);
    const double first = slack ? low - step * tick_slack : low;
    const double last = slack ? high + step * tick_slack : high;
    if (!((last - first) / step <= max_ticks)) {
        return ticks;
    }
    const std::string format = number_format(low, high);
    for (double tick = start; tick <= end && tick <= last; tick += step) {
        if (tick >= first) {
            ticks.push_back({tick, tick_label(tick, step, format)});
        }
        if (tick + step == tick) {
            break;  // the step is lost at this magnitude
        }
    }
    return ticks;
}

}  // namespace

Axis numbered_axis(std::string title, double low, double high, bool extend)
{
    const double span = high - low;
    if (!(span > 0) || !std::isfinite(span)) {
        return {std::move(title), low, high, {}};
    }
    const double step = tick_step(span);
    if (extend) {
        low = step * std::floor(low / step);
        high = step * std::ceil(high / step);
    }
    return {std::move(title), low, high, ticks_between(low, high, step)};
}

Picture picture_of_table(std::string_view table)
{
    Picture picture;
    picture.title = diagram_title;
    picture.liquid = liquid_title;
    picture.vapour = vapour_title;
    picture.liquid_colour = liquid_colour;
    picture.vapour_colour = vapour_colour;

    int not_finite = 0;
    std::string_view first_not_finite;
    std::string_view last_not_finite;
    int outside = 0;
    bool last_outside = false;
    double shown_low = 0;
    double shown_high = 0;
    bool shown = false;
    // The header's second and third lines: "#T1 = 350.00 K, L1 = 3500.000000
    // K (L1/R)", then the same for T2.
    Fields first;
    Fields second;
    std::size_t number = 0;
    for (std::size_t at = 0; at <= table.size(); ++number) {
        const std::size_t end = std::min(table.find('\n', at), table.size());
        const std::string_view line = table.substr(at, end - at);
        at = end + 1;
        if (number == 1) {
            first = fields_of(line);
        } else if (number == 2) {
            second = fields_of(line);
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const Fields fields = fields_of(line);
        if (fields.count == 0) {
            continue;
        }
        const auto value = [&fields](std::size_t i) {
            return i < fields.count ? number_of(fields.field[i]) : not_a_number;
        };
        const DiagramRow row{value(0), value(1), value(2)};
        picture.rows.push_back(row);
        if (!(std::isfinite(row.T) && std::isfinite(row.xl) && std::isfinite(row.xg))) {
            first_not_finite = not_finite++ == 0 ? fields.field[0] : first_not_finite;
            last_not_finite = fields.field[0];
            last_outside = false;
            continue;
        }
        last_outside = beyond_rounding(row.xl) || beyond_rounding(row.xg);
        outside += last_outside;
        if (within_frame(row.xl) || within_frame(row.xg)) {
            shown_low = shown ? std::min(shown_low, row.T) : row.T;
            shown_high = shown ? std::max(shown_high, row.T) : row.T;
            shown = true;
        }
    }
    // The sweep's last row may lie a step past T2, just outside.
    outside -= last_outside;

    const auto figure = [](const Fields& line, std::size_t field) {
        return field < line.count ? line.field[field] : std::string_view("?");
    };
    const std::string_view T1 = figure(first, 2);
    const std::string_view L1 = figure(first, 6);
    const std::string_view T2 = figure(second, 2);
    const std::string_view L2 = figure(second, 6);
    picture.figures = "T1 = " + std::string(T1) + " K, T2 = " + std::string(T2) +
                      " K, L1/R = " + std::string(without_zeros(L1)) +
                      " K, L2/R = " + std::string(without_zeros(L2)) + " K";

    const double L1_value = number_of(L1);
    const double L2_value = number_of(L2);
    const std::string advice = L1_value > 0 && L2_value > 0 ? "" : std::string(positive_heats);
    if (picture.rows.empty()) {
        picture.notes.emplace_back(no_rows_note);
    }
    if (not_finite > 0) {
        const std::string where = first_not_finite == last_not_finite
                                      ? "a " + std::string(first_not_finite) + " K"
                                      : "de " + std::string(first_not_finite) + " K a " +
                                            std::string(last_not_finite) + " K";
        picture.notes.push_back("Filas sin dibujar: " + std::to_string(not_finite) + " (" + where +
                                "); sus xl y xg no son finitos" + advice + ".");
    }
    if (outside > 0) {
        picture.notes.push_back("Filas fuera de 0 a 1 (xl o xg): " + std::to_string(outside) +
                                advice + ".");
    }

    // The temperatures of what shows in the frame, as gnuplot scales them
    // itself; else the range from T1 to T2; else, where even that is no
    // range a double can span, 0 to 1.
    double low = shown ? shown_low : std::fmin(number_of(T1), number_of(T2));
    double high = shown ? shown_high : std::fmax(number_of(T1), number_of(T2));
    if (!std::isfinite(high - low)) {
        low = 0;
        high = 1;
    }
    const bool extend = shown && low < high;
    if (low == high) {
        const double pad = std::fabs(low) > 1 ? std::fabs(low) / 100 : 1;
        low -= pad;
        high += pad;
    }
    picture.composition = numbered_axis(std::string(composition_title), 0, 1, false);
    picture.temperature = numbered_axis(std::string(temperature_title), low, high, extend);
    return picture;
}
