/*
 * Checks how `parseCommandLine` turns arguments into an action, a file list, an output name and an
 * error. Checks how `printStatisticsTable` writes one CSV row per readable file and one error line
 * per other file. Each `LineCase` states all four parsed fields, and every field is compared, so a
 * case also fixes what a failed parse still keeps. In the statistics test, the table gets only the
 * good file's row. The errors stream lists the truncated and the missing file in their input
 * order.
 */
#include "app/shell_rules/command_line.h"
#include "app/shell_rules/statistics_table.h"
#include "tests/support/res_writer.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using zelvar::CommandAction;

struct LineCase {
    std::vector<const char*> arguments;
    CommandAction action;
    std::vector<std::string> files;
    std::string error;
    // The output defaults to empty, so only the `--export` cases spell it out.
    std::string output = "";
};

TEST(CommandLine, TellsTheActionAndTheFiles) {
    // `--stats` may stand anywhere and may repeat. Files keep their order. The help and version
    // cases show that files given beside `--version` are still collected.
    const std::vector<LineCase> cases = {
        {{}, CommandAction::view, {}, ""},
        {{"a.res"}, CommandAction::view, {"a.res"}, ""},
        {{"a.res", "b.res"}, CommandAction::view, {"a.res", "b.res"}, ""},
        {{"--stats", "a.res", "b.res"}, CommandAction::stats, {"a.res", "b.res"}, ""},
        {{"a.res", "--stats"}, CommandAction::stats, {"a.res"}, ""},
        {{"--stats", "a.res", "--stats"}, CommandAction::stats, {"a.res"}, ""},
        // An argument that looks like an option must be one; after "--" it names a file.
        {{"--bogus"}, CommandAction::view, {}, "unknown option --bogus"},
        {{"a.res", "-x.res"}, CommandAction::view, {"a.res"}, "unknown option -x.res"},
        {{"--stats", "a.res", "-s"}, CommandAction::stats, {"a.res"}, "unknown option -s"},
        {{"--", "-x.res", "--bogus"}, CommandAction::view, {"-x.res", "--bogus"}, ""},
        {{"-"}, CommandAction::view, {"-"}, ""},
        {{"--stats", "--", "--stats"}, CommandAction::stats, {"--stats"}, ""},
        {{"--stats"}, CommandAction::stats, {}, "--stats needs at least one file"},
        // --export takes the next argument as its output, whatever it looks like.
        {{"--export", "o.npy", "a.res"}, CommandAction::exportHeights, {"a.res"}, "", "o.npy"},
        {{"a.res", "--export", "--stats"}, CommandAction::exportHeights, {"a.res"}, "", "--stats"},
        {{"--export", "o.npy"},
         CommandAction::exportHeights,
         {},
         "--export needs an output name and one file",
         "o.npy"},
        {{"--export"},
         CommandAction::exportHeights,
         {},
         "--export needs an output name and one file"},
        {{"--export", "o.gsf", "a.res", "b.res"},
         CommandAction::exportHeights,
         {"a.res", "b.res"},
         "--export needs an output name and one file",
         "o.gsf"},
        {{"--export", "o.gsf", "a.res", "--stats"},
         CommandAction::exportHeights,
         {"a.res"},
         "--export and --stats cannot be given together",
         "o.gsf"},
        {{"--help"}, CommandAction::help, {}, ""},
        {{"-h"}, CommandAction::help, {}, ""},
        {{"-V"}, CommandAction::version, {}, ""},
        {{"-h", "--help"}, CommandAction::help, {}, ""},
        {{"-h", "-V"}, CommandAction::help, {}, "--help and --version cannot be given together"},
        {{"--version", "a.res"}, CommandAction::version, {"a.res"}, ""},
        {{"--help", "--version"},
         CommandAction::help,
         {},
         "--help and --version cannot be given together"},
    };
    for (const LineCase& c : cases) {
        const zelvar::CommandLine line = zelvar::parseCommandLine(c.arguments);
        std::string shown;
        // The arguments are joined into `shown`, so a failing expectation names the command line
        // that caused it.
        for (const char* argument : c.arguments) {
            shown += std::string(argument) + " ";
        }
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.files, c.files) << shown;
        EXPECT_EQ(line.error, c.error) << shown;
        EXPECT_EQ(line.output, c.output) << shown;
    }
}

TEST(StatisticsTable, PrintsALinePerReadableFileAndWhyTheOthersCannotBeRead) {
    const testsupport::TempFolder folder;
    // With heights 1, 3, 1, 3, the mean is 2 and every deviation is ±1, so Sa = Sq = Sp = Sv = 1,
    // Sz = 2, Ssk = 0 and Sku = 1. These are the numbers in the expected row.
    const std::vector<double> heights = {1.0, 3.0, 1.0, 3.0};
    const std::string good = testsupport::writeResFile(folder.file("good.res"),
                                                       testsupport::doubleGridFile(2, 2, heights))
                                 .string();
    auto cut = testsupport::doubleGridFile(2, 2, heights);
    // The file length is cut to 20 bytes past the header, so the heights do not fit and the reader
    // reports it as an invalid file, not as a missing one.
    cut.fileLength = testsupport::resHeaderSize + 20;
    const std::string truncated = testsupport::writeResFile(folder.file("cut.res"), cut).string();
    const std::string missing = folder.file("missing.res").string();

    std::ostringstream table;
    std::ostringstream errors;
    const std::vector<std::string> files = {truncated, good, missing};
    // With one readable file and two that fail, the call returns 1.
    EXPECT_EQ(zelvar::printStatisticsTable(files, table, errors), 1);
    EXPECT_EQ(table.str(), "file,width,height,points,mean,Sa,Sq,Sp,Sv,Sz,Ssk,Sku\n" + good +
                               ",2,2,4,2,1,1,1,1,2,0,1\n");
    EXPECT_EQ(errors.str(), truncated + ": Invalid file\n" + missing + ": cannot be opened\n");

    std::ostringstream again;
    // A fresh table stream is used and the errors stream is reused. With only the good file, the
    // call returns 0.
    EXPECT_EQ(zelvar::printStatisticsTable(std::vector{good}, again, errors), 0);
}

} // namespace
