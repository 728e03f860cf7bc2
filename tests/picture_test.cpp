// What the drawing of a table says: its names and figures, the notes on
// rows it cannot draw, its frame; and the axes numbered as gnuplot itself
// numbers them, asked of the real gnuplot.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "picture.h"
#include "support/files.h"
#include "support/named_case.h"
#include "support/process.h"
#include "support/require.h"

namespace {

std::string header(const std::string& T1, const std::string& L1, const std::string& T2,
                   const std::string& L2)
{
    return "#Diagrama T/x de una disolucion ideal\n#T1 = " + T1 + " K, L1 = " + L1 +
           " K (L1/R)\n#T2 = " + T2 + " K, L2 = " + L2 +
           " K (L2/R)\n#    T     xl      xg   \n#=======================";
}

std::vector<std::string> labels(const Axis& axis)
{
    std::vector<std::string> out;
    for (const Tick& tick : axis.ticks) {
        out.push_back(tick.label);
    }
    return out;
}

TEST(Picture, OfTheStandardTableNamesItsFigures)
{
    const Picture p = picture_of_table(read_file(DISOL_TEST_DATA "/standard.dat"));
    EXPECT_EQ(p.title, "Diagrama de ebullici\xC3\xB3n de una disoluci\xC3\xB3n ideal");
    EXPECT_EQ(p.figures, "T1 = 350.00 K, T2 = 380.00 K, L1/R = 3500 K, L2/R = 4000 K");
    EXPECT_EQ(p.composition.title, "Fracci\xC3\xB3n molar del componente 1");
    EXPECT_EQ(p.temperature.title, "Temperatura (K)");
    EXPECT_EQ(p.liquid, "L\xC3\xADquido (puntos de burbuja)");
    EXPECT_EQ(p.vapour, "Vapor (puntos de roc\xC3\xADo)");
    EXPECT_EQ(p.notes, std::vector<std::string>{});
    EXPECT_EQ(p.rows.size(), 1002u);
    EXPECT_EQ(p.rows.back().xg, -0.001609);
    EXPECT_EQ(labels(p.composition),
              (std::vector<std::string>{"0", "0.2", "0.4", "0.6", "0.8", "1"}));
    // 380.03, past T2, lies outside the frame: it does not stretch the axis.
    EXPECT_EQ(p.temperature.low, 350);
    EXPECT_EQ(p.temperature.high, 380);
    EXPECT_EQ(labels(p.temperature),
              (std::vector<std::string>{"350", "355", "360", "365", "370", "375", "380"}));
}

struct NotesCase : named::Case {
    std::string table;
    std::vector<std::string> notes;
    double low, high;  // the temperature axis
};

class PictureNotes : public testing::TestWithParam<NotesCase> {};

TEST_P(PictureNotes, SayWhyThePictureLacksWhatTheTableHolds)
{
    const Picture p = picture_of_table(GetParam().table);
    EXPECT_EQ(p.notes, GetParam().notes);
    EXPECT_EQ(p.temperature.low, GetParam().low);
    EXPECT_EQ(p.temperature.high, GetParam().high);
}

const std::string no_rows = "La tabla no tiene filas: T1 tiene que ser menor que T2.";

INSTANTIATE_TEST_SUITE_P(
    Picture, PictureNotes,
    testing::Values(
        // No row shows: the frame is T1 to T2, as they are.
        NotesCase{{"NoRows"},
                  header("383.80", "4040.000000", "353.20", "3695.000000"),
                  {no_rows},
                  353.2,
                  383.8},
        NotesCase{{"NoRowsAtOneTemperature"},
                  header("350.00", "3500.000000", "350.00", "4000.000000"),
                  {no_rows},
                  346.5,
                  353.5},
        NotesCase{{"NoRowsBeyondADouble"},
                  header("inf", "0.000000", "-inf", "4000.000000"),
                  {no_rows},
                  0,
                  1},
        NotesCase{{"NotFiniteAtOneTemperature"},
                  header("350.00", "3500.000000", "380.00", "3500.000000") +
                      "\n350.00 1.000000 1.000000\n350.03 nan -nan\n350.06 0.900000 0.950000",
                  {"Filas sin dibujar: 1 (a 350.03 K); sus xl y xg no son finitos."},
                  350,
                  350.06},
        NotesCase{{"NoLatentHeat"},
                  header("350.00", "0.000000", "380.00", "0.000000") +
                      "\n350.00 -nan -nan\n365.00 -nan -nan\n380.00 inf -inf",
                  {"Filas sin dibujar: 3 (de 350.00 K a 380.00 K); sus xl y xg no son finitos; "
                   "L1/R y L2/R deben ser positivos."},
                  350,
                  380},
        // The last row, a step past T2, and rounding to six decimals are no
        // fault; a row whose one fraction shows still counts as shown.
        NotesCase{{"Outside"},
                  header("350.00", "-3500.000000", "380.00", "4000.000000") +
                      "\n350.00 1.000000 1.000000\n360.00 1.500000 0.500000\n370.00 -0.000001 "
                      "1.000001\n375.00 -0.000002 -2.000000\n380.03 -0.100000 -0.200000",
                  {"Filas fuera de 0 a 1 (xl o xg): 2; L1/R y L2/R deben ser positivos."},
                  350,
                  360},
        NotesCase{{"BothKinds"},
                  header("350.00", "3500.000000", "380.00", "4000.000000") +
                      "\n350.00 1.000000 1.000000\n351.00 nan nan\n352.00 2.000000 "
                      "2.000000\n353.00 -10794931260286641897472.000000 0.500000\n380.00 "
                      "0.000000 0.000000",
                  {"Filas sin dibujar: 1 (a 351.00 K); sus xl y xg no son finitos.",
                   "Filas fuera de 0 a 1 (xl o xg): 2."},
                  350,
                  380}),
    named::ByName());

// The axis gnuplot makes itself for data from `low` to `high`, scaled by
// it (extended to the next numbers) or as set: its ends and its numbers.
struct GnuplotAxis {
    double low = 0;
    double high = 0;
    std::vector<std::string> labels;
};

GnuplotAxis gnuplot_axis(double low, double high, bool scaled)
{
    ScratchDir folder;
    char data[128];
    std::snprintf(data, sizeof data, "0 %.17g\n1 %.17g\n", low, high);
    write_file(folder / "data", data);
    char range[128];
    std::snprintf(range, sizeof range, "set yrange [%.17g:%.17g]; ", low, high);
    ProcessSetup s;
    s.cwd = folder.path();
    s.env = {{"PATH", "/usr/bin:/bin"}, {"LC_ALL", "C"}};
    s.argv = {"gnuplot", "-e",
              std::string(scaled ? "" : range) +
                  "set terminal svg noenhanced; set output 'axis.svg'; plot 'data' notitle with lines; "
                  "print sprintf('%.17g %.17g', GPVAL_Y_MIN, GPVAL_Y_MAX)"};
    const ProcessResult r = run_process(s, "");
    GnuplotAxis axis;
    char* end = nullptr;
    axis.low = std::strtod(r.err.c_str(), &end);
    axis.high = std::strtod(end, nullptr);
    // Its numbers, right-aligned beside it: " 350".
    const std::string svg = read_file(folder / "axis.svg");
    const std::regex number("text-anchor=\"end\">\\s*<text> ?([^<]*)</text>");
    for (auto m = std::sregex_iterator(svg.begin(), svg.end(), number);
         m != std::sregex_iterator(); ++m) {
        axis.labels.push_back((*m)[1]);
    }
    return axis;
}

struct AxisCase : named::Case {
    double low;
    double high;
};

class NumberedAxis : public testing::TestWithParam<AxisCase> {};

TEST_P(NumberedAxis, IsGnuplotsOwn)
{
    REQUIRE_AVAILABLE(missing_program("/usr/bin/gnuplot", "apt-get install gnuplot-qt"));
    const AxisCase& c = GetParam();
    for (const bool scaled : {true, false}) {
        const GnuplotAxis expected = gnuplot_axis(c.low, c.high, scaled);
        const Axis axis = numbered_axis("T", c.low, c.high, scaled);
        EXPECT_EQ(axis.low, expected.low) << (scaled ? "scaled" : "as set");
        EXPECT_EQ(axis.high, expected.high) << (scaled ? "scaled" : "as set");
        EXPECT_EQ(labels(axis), expected.labels) << (scaled ? "scaled" : "as set");
    }
}

INSTANTIATE_TEST_SUITE_P(Picture, NumberedAxis,
                         testing::Values(AxisCase{{"Standard"}, 350, 380},
                                         AxisCase{{"Narrow"}, 350, 350.5},
                                         AxisCase{{"Wide"}, 200, 600},
                                         AxisCase{{"OneKelvin"}, 300, 301},
                                         AxisCase{{"PastT2"}, 350, 380.03},
                                         AxisCase{{"Uneven"}, 353.2, 383.8},
                                         AxisCase{{"Nitrogen"}, 77.36, 90.19},
                                         AxisCase{{"AcrossZero"}, -7, 5},
                                         AxisCase{{"Tiny"}, 0.001, 0.0023},
                                         AxisCase{{"Large"}, 1e5, 3.2e5},
                                         AxisCase{{"Hair"}, 350, 350.000001},
                                         AxisCase{{"HairAcrossZero"}, -1e-6, 2e-6}),
                         named::ByName());

}  // namespace
