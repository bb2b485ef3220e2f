#include "data/records/res_file.h"
#include "data/statistics/areal_statistics.h"
#include "data/statistics/statistics_text.h"
#include "tests/support/res_writer.h"
#include "tests/support/temp_folder.h"
#include "tests/unit/numpy_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

struct StatisticsCase {
    std::string name;
    testsupport::StatisticsJob job;
    // Allowed difference per micrometre of the largest height: the heights themselves carry no
    // more precision than that.
    double tolerance = 1e-12;
};

// A deterministic rough surface: a sum of waves with a few spikes, skewed upwards.
std::vector<double> roughSurface(int count, double offset, double amplitude) {
    std::vector<double> heights;
    for (int i = 0; i < count; ++i) {
        const double wave = std::sin(0.37 * i) + 0.5 * std::sin(1.9 * i + 0.3);
        const double spike = i % 97 == 0 ? 4.0 : 0.0;
        heights.push_back(offset + amplitude * (wave + spike));
    }
    return heights;
}

std::vector<StatisticsCase> statisticsCases() {
    std::vector<double> holed = roughSurface(12 * 9, 0.0, 2.0);
    for (const std::size_t i : {0, 5, 17, 40, 41, 80, 107}) {
        holed[i] = nan;
    }
    holed[12] = inf;
    holed[13] = -inf;
    holed[30] = 1e39;  // beyond float range: the view cannot draw it
    holed[31] = -1e39; // likewise
    holed[32] = 3e38;  // within float range: drawn and counted

    std::vector<int16_t> samples;
    for (int i = 0; i < 64 * 48; ++i) {
        samples.push_back(static_cast<int16_t>((i * 7919) % 65536 - 32768));
    }
    const auto grid = [](std::vector<double> heights) {
        testsupport::StatisticsJob job;
        job.heights = std::move(heights);
        return job;
    };
    testsupport::StatisticsJob sixteenBits;
    sixteenBits.samples = samples;
    sixteenBits.factor = 0.0123;
    return {
        {"holes", grid(holed)},
        {"large offset", grid(roughSurface(20000, 1e6, 1e-3))},
        {"16-bit", sixteenBits},
        {"one point", grid({42.5})},
        {"all missing", grid({nan, inf, -inf, 1e39})},
        {"flat", grid(std::vector<double>(50, -7.25))},
    };
}

// The heights the reader makes of the job: its float64 grid, or its 16-bit samples written to a
// result file and read back.
std::vector<double> heightsOf(const testsupport::StatisticsJob& job) {
    if (job.samples.empty()) {
        return job.heights;
    }
    const testsupport::TempFolder folder;
    const auto path = testsupport::writeResFile(
        folder.file("grid16.res"),
        testsupport::int16GridFile(64, static_cast<int32_t>(job.samples.size() / 64), job.samples,
                                   job.factor));
    const resFile record(path.string());
    EXPECT_TRUE(record.loaded);
    return {record.heights.get(), record.heights.get() + record.count};
}

void expectClose(double actual, double expected, double tolerance, const std::string& what) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << ": " << actual;
    } else {
        EXPECT_NEAR(actual, expected, tolerance * (1.0 + std::abs(expected))) << what;
    }
}

TEST(ArealStatistics, AgreeWithNumpyOverTheDrawableHeights) {
    const std::vector<StatisticsCase> cases = statisticsCases();
    std::vector<testsupport::StatisticsJob> jobs;
    for (const StatisticsCase& c : cases) {
        jobs.push_back(c.job);
    }
    const std::vector<std::vector<double>> reference = testsupport::statisticsReference(jobs);
    ASSERT_EQ(reference.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const StatisticsCase& c = cases[i];
        const std::vector<double> heights = heightsOf(c.job);
        const zelvar::ArealStatistics s = zelvar::arealStatistics(heights);
        const std::vector<double>& r = reference[i];
        ASSERT_EQ(r.size(), 9u) << c.name;
        EXPECT_EQ(s.points, static_cast<int64_t>(r[0])) << c.name;
        // The deviations are taken from a mean that can differ in its last bit, so the heights'
        // own size bounds the agreement of the values measured from it.
        double largest = 0.0;
        for (const double h : heights) {
            largest = zelvar::isDrawableHeight(h) ? std::max(largest, std::abs(h)) : largest;
        }
        const double heightTolerance = c.tolerance * std::max(1.0, largest);
        const double values[] = {s.mean, s.sa, s.sq, s.sp, s.sv, s.sz};
        const char* names[] = {"mean", "Sa", "Sq", "Sp", "Sv", "Sz"};
        for (std::size_t k = 0; k < 6; ++k) {
            expectClose(values[k], r[k + 1], heightTolerance, c.name + " " + names[k]);
        }
        // The shape parameters are as exact as the deviations: the heights' resolution over their
        // spread.
        const double shapeTolerance = 1e-9 + (r[4] > 0.0 ? 1e-14 * largest / r[4] : 0.0);
        expectClose(s.ssk, r[7], shapeTolerance, c.name + " Ssk");
        expectClose(s.sku, r[8], shapeTolerance, c.name + " Sku");
    }
}

TEST(ArealStatistics, ALargeOffsetCostsNoPrecision) {
    // The same surface on a large offset and on none has the same parameters: a single pass
    // with plain sums loses every digit of Sq here.
    const zelvar::ArealStatistics bare = zelvar::arealStatistics(roughSurface(20000, 0.0, 1e-3));
    const zelvar::ArealStatistics raised = zelvar::arealStatistics(roughSurface(20000, 1e6, 1e-3));
    EXPECT_NEAR(raised.mean - 1e6, bare.mean, 1e-9);
    EXPECT_NEAR(raised.sq / bare.sq, 1.0, 1e-6);
    EXPECT_NEAR(raised.sa / bare.sa, 1.0, 1e-6);
    EXPECT_NEAR(raised.ssk, bare.ssk, 1e-4);
    EXPECT_NEAR(raised.sku, bare.sku, 1e-4);
}

TEST(StatisticsText, ValuesReadInFixedNotationWithTheKeysDecimals) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {5.28901e-20, "0"},     {1.02634e-16, "0"},    {-0.004, "0"},      {0.0, "0"},
        {1.0, "1.00"},          {0.338284, "0.34"},    {-0.5587, "-0.56"}, {0.006, "0.01"},
        {1234.5678, "1234.57"}, {-2e6, "-2000000.00"}, {1e-300, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zelvar::statisticText(c.value), c.text) << c.value;
    }
}

TEST(StatisticsText, RowsCsvAndTableLines) {
    const zelvar::ArealStatistics s = zelvar::arealStatistics(std::vector<double>{1.0, 3.0, nan});
    const std::vector<zelvar::StatisticRow> rows = zelvar::statisticRows(s);
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0].label, "Points");
    EXPECT_EQ(zelvar::valueWithUnit(rows[0]), "2");
    EXPECT_EQ(zelvar::valueWithUnit(rows[1]), "2.00 \xC2\xB5m");
    EXPECT_EQ(zelvar::valueWithUnit(rows[7]), "0");
    EXPECT_EQ(rows[8].label, "Sku");
    EXPECT_EQ(zelvar::valueWithUnit(rows[8]), "1.00");
    EXPECT_EQ(zelvar::statisticRowsCsv(rows),
              "statistic,value,unit\nPoints,2,\nMean,2.00,\xC2\xB5m\nSa,1.00,\xC2\xB5m\n"
              "Sq,1.00,\xC2\xB5m\nSp,1.00,\xC2\xB5m\nSv,1.00,\xC2\xB5m\nSz,2.00,\xC2\xB5m\n"
              "Ssk,0,\nSku,1.00,\n");
    // Without points nothing but their number is defined, and nothing has a unit.
    const std::vector<zelvar::StatisticRow> empty = zelvar::statisticRows({});
    EXPECT_EQ(zelvar::valueWithUnit(empty[0]), "0");
    EXPECT_EQ(zelvar::valueWithUnit(empty[1]), "-");
    EXPECT_EQ(zelvar::valueWithUnit(empty[8]), "-");
    EXPECT_EQ(zelvar::statisticRowsCsv({{"Sa", "-", ""}, {"a,\"b\"", "1", ""}}),
              "statistic,value,unit\nSa,-,\n\"a,\"\"b\"\"\",1,\n");

    EXPECT_EQ(zelvar::statisticsCsvHeader(),
              "file,width,height,points,mean,Sa,Sq,Sp,Sv,Sz,Ssk,Sku");
    EXPECT_EQ(zelvar::statisticsCsvLine("runs/a.res", 3, 1, s), "runs/a.res,3,1,2,2,1,1,1,1,2,0,1");
    EXPECT_EQ(zelvar::statisticsCsvLine("b.res", 1, 1, zelvar::arealStatistics(std::vector{0.1})),
              "b.res,1,1,1,0.1,0,0,0,0,0,nan,nan");
    EXPECT_EQ(zelvar::statisticsCsvLine("a,\"b\".res", 0, 0, {}),
              "\"a,\"\"b\"\".res\",0,0,0,nan,nan,nan,nan,nan,nan,nan,nan");
}

} // namespace
