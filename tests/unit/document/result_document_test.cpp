// The document of the open result: one open with its checks, what its observers are told, and
// the rules of the height scale, the crop and the filtered grid.
#include "data/document/result_document.h"

#include "tests/support/res_writer.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

using zelvar::Change;
using zelvar::ResultDocument;
using zelvar::SwitchedRange;

// Records every notice in the order it is told, so a test can check both the count and the
// sequence.
struct Recorder final : zelvar::DocumentObserver {
    std::vector<Change> told;
    void documentChanged(Change what) override { told.push_back(what); }
};

// A width x height grid of heights rising along the rows.
std::filesystem::path writeGrid(const std::filesystem::path& path, int32_t width, int32_t height) {
    std::vector<double> heights;
    for (int32_t i = 0; i < width * height; ++i) {
        // Each grid row holds 0 .. width - 1, so a 6 x 4 grid has 24 values repeating 0 to 5.
        heights.push_back(i % width);
    }
    return testsupport::writeResFile(path, testsupport::doubleGridFile(width, height, heights));
}

class Document : public testing::Test {
  protected:
    // The observer is added before any open, so openGrid can check the result notice of the very
    // first open.
    void SetUp() override { document.addObserver(recorder); }

    // Opens a grid of its own that must pass; the observer's record starts afresh.
    void openGrid(const std::string& name, int32_t width, int32_t height) {
        const zelvar::CheckedRead checked =
            document.open(writeGrid(folder.file(name), width, height).string());
        ASSERT_TRUE(checked.passed) << checked.reason;
        EXPECT_FALSE(checked.record);
        // A passing open is told exactly once, as Change::result. The record is then cleared so
        // later checks see only what follows the open.
        ASSERT_EQ(recorder.told, std::vector<Change>{Change::result});
        recorder.told.clear();
    }

    testsupport::TempFolder folder;
    ResultDocument document;
    Recorder recorder;
};

TEST_F(Document, AnOpenReplacesTheResultAndDropsWhatBelongedToTheOneBefore) {
    EXPECT_FALSE(document.hasResult());
    openGrid("first.res", 6, 4);
    EXPECT_TRUE(document.hasResult());
    EXPECT_EQ(document.record().width, 6);
    EXPECT_EQ(document.fileName(), folder.file("first.res").string());

    // 24 values match the 6 x 4 grid, so shownGrid returns this buffer while the filter is on.
    const auto filtered = std::make_shared<double[]>(24);
    document.setFilteredGrid({filtered, 6, 4}, "High pass 0.80 mm");
    document.setFilterOn(true);
    document.setCrop({true, 1.0f, 2.0f});
    document.takeAutomaticScale(3.0f);
    // Setting a crop and a manual scale here lets the second open show that both are reset.
    document.setHeightScale(5.0f);
    EXPECT_EQ(document.shownGrid().heights, filtered);
    recorder.told.clear();

    openGrid("second.res", 8, 5);
    EXPECT_EQ(document.record().width, 8);
    EXPECT_EQ(document.fileName(), folder.file("second.res").string());
    // The filter stays on for the new grid, without the grid of the one before.
    EXPECT_TRUE(document.filter().on);
    EXPECT_EQ(document.filter().grid.heights, nullptr);
    EXPECT_EQ(document.shownGrid().heights, document.record().heights);
    // The crop is off with its bounds kept; the scale is automatic again.
    EXPECT_EQ(document.crop(), (SwitchedRange{false, 1.0f, 2.0f}));
    EXPECT_FALSE(document.scale().manual);
}

TEST_F(Document, ARefusedFileKeepsTheOpenResultAndTellsNobody) {
    openGrid("open.res", 6, 4);
    // Keeps the address of the open heights, so each refusal can be checked to leave the same
    // buffer in place, not merely equal data.
    const double* heights = document.record().heights.get();

    auto cut = testsupport::doubleGridFile(6, 4, std::vector<double>(24, 1.0));
    // The stated length leaves only 10 bytes after the header, far fewer than 24 doubles, so the
    // read refuses the file as invalid.
    cut.fileLength = testsupport::resHeaderSize + 10;
    testsupport::writeResFile(folder.file("cut.res"), cut);
    // large.res is a valid grid, so its refusal can only come from the budget.
    writeGrid(folder.file("large.res"), 6, 4);
    struct Case {
        std::string name;
        int64_t budget;
        zelvar::Refusal refusal;
    };
    // In these cases a budget of 0 lets a 6 x 4 grid open, as the later openGrid shows, while the
    // largest int64 refuses it. That is why the missing and cut files carry budget 0: their
    // refusal then comes from the file alone.
    const Case cases[] = {
        {"gone.res", 0, zelvar::Refusal::missing},
        {"cut.res", 0, zelvar::Refusal::invalid},
        {"large.res", std::numeric_limits<int64_t>::max(), zelvar::Refusal::tooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Capturing c by reference is fine because the budget is only asked during this
        // iteration's open.
        document.setShowBudget([&c](const GridSize&) { return c.budget; });
        const zelvar::CheckedRead checked = document.open(folder.file(c.name).string());
        EXPECT_FALSE(checked.passed);
        EXPECT_EQ(checked.refusal, c.refusal);
        EXPECT_EQ(checked.name, folder.file(c.name).string());
        EXPECT_EQ(document.record().heights.get(), heights);
        EXPECT_EQ(document.fileName(), folder.file("open.res").string());
        EXPECT_TRUE(recorder.told.empty());
    }
    // The budget is asked with the grid the header states.
    GridSize asked{};
    // Returns budget 0 so the open passes, and keeps the GridSize it is asked with for the checks
    // below.
    document.setShowBudget([&asked](const GridSize& grid) {
        asked = grid;
        return int64_t{0};
    });
    openGrid("large.res", 6, 4);
    EXPECT_EQ(asked.width, 6);
    EXPECT_EQ(asked.height, 4);
}

TEST_F(Document, TheScaleFollowsTheAutomaticOneUntilSetByHand) {
    openGrid("open.res", 6, 4);
    document.takeAutomaticScale(4.0f);
    // In both traces the third field is twice the automatic scale (4 gives 8, 3 gives 6).
    EXPECT_EQ(document.scale(), (zelvar::HeightScale{4.0f, 4.0f, 8.0f, false}));
    // The same automatic scale again is no change.
    document.takeAutomaticScale(4.0f);
    // The repeated automatic scale adds nothing, so only one scale notice is recorded.
    EXPECT_EQ(recorder.told, std::vector<Change>{Change::scale});

    document.setHeightScale(6.0f);
    document.takeAutomaticScale(3.0f);
    // Once the scale is set by hand, a new automatic value updates the second and third fields but
    // leaves the shown 6 and the manual flag alone.
    EXPECT_EQ(document.scale(), (zelvar::HeightScale{6.0f, 3.0f, 6.0f, true}));
    document.useAutomaticScale();
    EXPECT_EQ(document.scale(), (zelvar::HeightScale{3.0f, 3.0f, 6.0f, false}));

    // An image flattens the surface by hand; leaving it, or the heat map, is automatic again.
    document.colourByImage("a.bmp", true);
    EXPECT_EQ(document.scale().value, ResultDocument::flatScale);
    EXPECT_TRUE(document.scale().manual);
    EXPECT_EQ(document.record().chosenBitmap, "a.bmp");
    document.stopImageColouring();
    EXPECT_EQ(document.scale().value, 3.0f);
    document.colourByImage("b.bmp", true);
    // Switching to height colouring with false keeps the image's manual scale; with true it
    // returns to automatic.
    document.colourByHeight(false);
    EXPECT_TRUE(document.scale().manual);
    document.colourByHeight(true);
    EXPECT_FALSE(document.scale().manual);
    // An image kept for later leaves the scale alone.
    document.setHeightScale(2.0f);
    // With false, image colouring is turned on but the manual scale of 2 stays.
    document.colourByImage("c.bmp", false);
    EXPECT_EQ(document.scale().value, 2.0f);
    EXPECT_TRUE(document.colouring().image);
}

TEST_F(Document, EachChangeIsToldOnceAndARepeatedCropNotAtAll) {
    openGrid("open.res", 6, 4);
    document.setCrop({true, 0.5f, 1.5f});
    // The same crop a second time is no change, so only one crop notice is told. Colouring by an
    // image with flattening is told as one combined image | scale notice.
    document.setCrop({true, 0.5f, 1.5f});
    document.setColourRange({true, 0.0f, 9.0f});
    document.setFilterOn(true);
    document.colourByHeight(false);
    document.colourByImage("a.bmp", true);
    document.findImages();
    EXPECT_EQ(recorder.told, (std::vector<Change>{Change::crop, Change::colourRange, Change::filter,
                                                  Change::colouring, Change::image | Change::scale,
                                                  Change::images}));
    // any checks whether two change sets share at least one flag.
    EXPECT_TRUE(zelvar::any(Change::image | Change::scale, Change::scale));
    EXPECT_FALSE(zelvar::any(Change::colouring, Change::scale | Change::crop));

    document.removeObserver(recorder);
    document.setFilterOn(false);
    // After removal the recorder still holds only the six notices from before.
    EXPECT_EQ(recorder.told.size(), 6U);
}

TEST_F(Document, TheFilteredGridIsShownOnlyWhileOnAndOverAGridOfItsSize) {
    openGrid("open.res", 6, 4);
    // sameSize holds 24 values to match the 6 x 4 grid; otherSize holds 20 and is paired with a 5
    // x 4 size.
    const auto sameSize = std::make_shared<double[]>(24);
    const auto otherSize = std::make_shared<double[]>(20);
    struct Case {
        bool on;
        FilteredHeights grid;
        bool filteredShown;
    };
    // The filtered grid is shown only when the filter is on, its size matches the record's and its
    // heights are not null. In every case shownGrid reports the record's 6 x 4 size.
    const Case cases[] = {
        {true, {sameSize, 6, 4}, true},
        {false, {sameSize, 6, 4}, false},
        {true, {otherSize, 5, 4}, false},
        {true, {nullptr, 6, 4}, false},
    };
    for (const Case& c : cases) {
        // The grid is replaced before the switch is set, so each case starts from its own grid and
        // flag.
        document.setFilteredGrid(c.grid, "note");
        document.setFilterOn(c.on);
        const FilteredHeights shown = document.shownGrid();
        EXPECT_EQ(shown.heights, c.filteredShown ? c.grid.heights : document.record().heights);
        EXPECT_EQ(shown.width, 6);
        EXPECT_EQ(shown.height, 4);
    }
}

} // namespace
