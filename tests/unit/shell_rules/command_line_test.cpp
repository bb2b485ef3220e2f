/*
 * Tests the command-line parser, the statistics table printed for --stats, and the checked
 * printing that turns a failed write to standard output into a message and an exit status.
 * parseCommandLine returns a CommandLine holding the action, the files, an output name and an
 * error text, and an error can sit beside a valid action. printStatisticsTable writes one CSV
 * header, then a line for each readable file and a reason for each unreadable one, and returns the
 * status. A stream buffer that stops accepting bytes after a set amount models a disk that fills
 * up during output.
 */
#include "app/shell_rules/command_line.h"
#include "app/shell_rules/command_output.h"
#include "app/shell_rules/statistics_table.h"
#include "tests/support/res_writer.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

using zelvar::CommandAction;

// One parser case; output defaults to empty, so only the --export cases need to give it.
struct LineCase {
    std::vector<const char*> arguments;
    CommandAction action;
    std::vector<std::string> files;
    std::string error;
    std::string output = "";
};

TEST(CommandLine, TellsTheActionAndTheFiles) {
    // --stats may come anywhere and may repeat. An unknown option sets the error but keeps the
    // files parsed before it. After "--" every argument is a file, and a lone "-" is a file too.
    // Conflicts keep an action: "-h -V" stays help and reports the clash, and "--version a.res"
    // keeps the file with no error.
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
        // Joins the arguments into one line, so a failed expectation names its case.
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
    // Heights 1, 3, 1, 3 give a mean of 2 with every point 1 away from it. So Sa, Sq, Sp and Sv
    // are 1, Sz is 1 + 1 = 2, Ssk is 0 and Sku is 1, matching the expected table line.
    const std::vector<double> heights = {1.0, 3.0, 1.0, 3.0};
    const std::string good = testsupport::writeResFile(folder.file("good.res"),
                                                       testsupport::doubleGridFile(2, 2, heights))
                                 .string();
    auto cut = testsupport::doubleGridFile(2, 2, heights);
    // The file ends 20 bytes after the header, while a 2 x 2 grid of 8-byte samples needs 32, as
    // the expected message states.
    cut.fileLength = testsupport::resHeaderSize + 20;
    const std::string truncated = testsupport::writeResFile(folder.file("cut.res"), cut).string();
    auto stub = testsupport::doubleGridFile(2, 2, heights);
    // A 100-byte file is shorter than the 256-byte header that the message reports.
    stub.fileLength = 100;
    const std::string headless = testsupport::writeResFile(folder.file("stub.res"), stub).string();
    const std::string missing = folder.file("missing.res").string();

    std::ostringstream table;
    std::ostringstream errors;
    // Reasons come out in the order the files are given, and the good file's line is the only line
    // of the table.
    const std::vector<std::string> files = {truncated, good, headless, missing};
    // Status 1 here because some files could not be read; the last call shows status 0 when every
    // file reads.
    EXPECT_EQ(zelvar::printStatisticsTable(files, table, errors), 1);
    EXPECT_EQ(table.str(), "file,width,height,points,mean,Sa,Sq,Sp,Sv,Sz,Ssk,Sku\n" + good +
                               ",2,2,4,2,1,1,1,1,2,0,1\n");
    // An invalid file's fault in the words of the viewer's message.
    EXPECT_EQ(errors.str(), truncated +
                                ": Invalid file: Its grid of 2 x 2 64-bit samples needs 32 bytes "
                                "after the header; the file has 20.\n" +
                                headless +
                                ": Invalid file: It is shorter than its header (100 of 256 "
                                "bytes).\n" +
                                missing + ": cannot be opened\n");

    std::ostringstream again;
    EXPECT_EQ(zelvar::printStatisticsTable(std::vector{good}, again, errors), 0);
}

// Standard output on a disk that fills after `room` bytes: the write that finds it full fails
// with the error number of a full disk, and every write after it too.
class FillingOutput : public std::streambuf {
  public:
    // room is the number of bytes this buffer will still accept before writes start failing.
    explicit FillingOutput(std::size_t room) : room(room) {}
    std::string taken;

  protected:
    // Takes as many bytes as room allows, and a short return count makes the ostream treat the
    // write as failed. errno is set to ENOSPC only when bytes are refused. Once room reaches 0,
    // every later write takes nothing and sets errno again.
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        const auto fits = std::min(static_cast<std::size_t>(count), room);
        taken.append(text, fits);
        room -= fits;
        if (fits < static_cast<std::size_t>(count)) {
            errno = ENOSPC;
        }
        return static_cast<std::streamsize>(fits);
    }
    // Single characters go through xsputn so they draw on the same room; eof reports the failure
    // to the stream.
    int_type overflow(int_type c) override {
        const char one = traits_type::to_char_type(c);
        return xsputn(&one, 1) == 1 ? c : traits_type::eof();
    }

  private:
    std::size_t room;
};

// A full disk halfway through the table ends it with status 1 and the reason, never a cut
// table that looks complete; the same for --help and --version, which print through the same
// check.
TEST(StatisticsTable, AFullDiskEndsTheTableWithTheReasonAndStatus1) {
    const testsupport::TempFolder folder;
    const std::vector<double> heights = {1.0, 3.0, 1.0, 3.0};
    const std::string good = testsupport::writeResFile(folder.file("good.res"),
                                                       testsupport::doubleGridFile(2, 2, heights))
                                 .string();
    const std::string header = "file,width,height,points,mean,Sa,Sq,Sp,Sv,Sz,Ssk,Sku\n";
    const std::string line = good + ",2,2,4,2,1,1,1,1,2,0,1\n";
    // A thousand copies make the table far longer than any room tried below.
    const std::vector<std::string> files(1000, good);
    const std::string full = "zelvar-reader: standard output: No space left on device\n";
    // Room for nothing, for half the header, and for the header, a line and half the next.
    for (const std::size_t room :
         {std::size_t{0}, header.size() / 2, header.size() + line.size() + line.size() / 2}) {
        SCOPED_TRACE(room);
        // A fresh buffer for each room size, so every case starts from an empty disk.
        FillingOutput disk(room);
        std::ostream table(&disk);
        std::ostringstream errors;
        EXPECT_EQ(zelvar::printStatisticsTable(files, table, errors), 1);
        EXPECT_EQ(errors.str(), full);
        // The disk holds exactly the first room bytes of what would have been written. For
        // example, with room equal to half the header it keeps that half, and the error stream
        // holds only the full-disk message.
        EXPECT_EQ(disk.taken, (header + line + line).substr(0, room));
    }

    FillingOutput disk(10);
    std::ostream out(&disk);
    std::ostringstream errors;
    // With room for only 10 bytes, printing the usage text fails with the same full-disk message,
    // because help output goes through the same check.
    EXPECT_FALSE(zelvar::printChecked(out, zelvar::usageText(), errors));
    EXPECT_EQ(errors.str(), full);
    // A stream that failed before the write says no reason of its own.
    std::ostringstream closed;
    closed.setstate(std::ios::failbit);
    std::ostringstream noReason;
    // errno is cleared so the write cannot pick up a reason from earlier; with no reason
    // available, the generic "cannot be written" text is printed.
    errno = 0;
    EXPECT_FALSE(zelvar::printChecked(closed, "x", noReason));
    EXPECT_EQ(noReason.str(), "zelvar-reader: standard output: cannot be written\n");
}

} // namespace
