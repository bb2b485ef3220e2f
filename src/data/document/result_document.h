// The open result and what the user set for it: the record, the filter and its grid, the height
// scale, the crop, the colour range and the colouring. Every way of opening a file goes through
// `open`; the windows that show the result read it here and are told what changed.
#pragma once

#include "data/document/checked_read.h"
#include "data/filter/fft_filter.h"
#include "data/records/res_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelvar {

// What changed, as flags: an observer tests the ones it shows.
enum class Change : unsigned {
    none = 0,
    result = 1U << 0,      // another result is open; everything below is that of the new one
    filter = 1U << 1,      // the filter was switched, or its grid or note replaced
    scale = 1U << 2,       // the height scale or its automatic value
    crop = 1U << 3,        // the heights drawn clamped into a range, or no longer
    colourRange = 1U << 4, // the heat map over a range of its own, or the surface's
    colouring = 1U << 5,   // the heat map switched on or off
    image = 1U << 6,       // the folder image's colouring on, off or another image
    images = 1U << 7,      // the images of the result's folder were listed again
};

constexpr Change operator|(Change a, Change b) {
    return static_cast<Change>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
// Whether `changes` holds any of `wanted`.
constexpr bool any(Change changes, Change wanted) {
    return (static_cast<unsigned>(changes) & static_cast<unsigned>(wanted)) != 0;
}

class DocumentObserver {
  public:
    // Called once per change of the document, after it was made.
    virtual void documentChanged(Change what) = 0;

  protected:
    virtual ~DocumentObserver() = default;
};

// A range of heights switched on or off; the bounds are kept while it is off.
struct SwitchedRange {
    bool on = false;
    float low = 0.0f;
    float high = 0.0f;
    bool operator==(const SwitchedRange&) const = default;
};

// Heights are drawn multiplied by `value`; `automatic` is the open grid's own scale (its
// statistics, computed by whoever builds the surface), `largest` the top of the scale control.
struct HeightScale {
    float value = 1.0f;
    float automatic = 1.0f;
    float largest = 2.0f;
    bool manual = false; // `value` was set by hand; a new automatic scale leaves it
    bool operator==(const HeightScale&) const = default;
};

struct Filter {
    bool on = false;
    FilteredHeights grid; // drawn only over an open grid of its size
    std::string note;     // its type and cut-offs
};

// How the surface is coloured: by height (the heat map), else by the chosen folder image while
// `image` is on, else grey.
struct Colouring {
    bool byHeight = true;
    bool image = false;
    bool operator==(const Colouring&) const = default;
};

class ResultDocument {
  public:
    // The height scale under a folder image: the surface lies nearly flat beneath the picture.
    static constexpr float flatScale = 1e-7f;

    // Reads and checks the file (readChecked). A file that passes becomes the open result, as
    // take does (the outcome keeps no record); a refused one leaves everything as it was and
    // nobody is told.
    CheckedRead open(const std::string& name);
    // What readChecked counts as the memory to show a grid; without one, no grid is too large.
    void setShowBudget(ShowBudget budget);
    // Takes a record as the open result: no filtered grid, the crop off (its bounds kept), the
    // automatic scale; observers are told Change::result.
    void take(resFile record);

    const resFile& record() const { return openRecord; }
    // Lists the images in the open result's folder into its record; observers are told
    // Change::images.
    void findImages();
    bool hasResult() const { return opened; }
    const std::string& fileName() const { return openRecord.fileName; }

    const Filter& filter() const { return currentFilter; }
    void setFilterOn(bool on);
    void setFilteredGrid(FilteredHeights grid, std::string note);
    // The grid drawn: the filtered grid while the filter is on and it has the open grid's size,
    // else the open grid (no heights while none is open).
    FilteredHeights shownGrid() const;

    const HeightScale& scale() const { return heightScale; }
    // A scale set by hand, kept until the automatic one is asked for again.
    void setHeightScale(float value);
    void useAutomaticScale();
    // The open grid's automatic scale, once its statistics are known; the top of the control is
    // twice it, and the scale follows it unless set by hand.
    void takeAutomaticScale(float automatic);

    const SwitchedRange& crop() const { return cropRange; }
    void setCrop(SwitchedRange range);
    const SwitchedRange& colourRange() const { return colourRangeSet; }
    void setColourRange(SwitchedRange range);

    const Colouring& colouring() const { return currentColouring; }
    // Colours by the image at `path` while the heat map is off; `flatten` sets the scale by hand
    // to flatScale.
    void colourByImage(std::string path, bool flatten);
    // The heat map or grey again, at the automatic scale.
    void stopImageColouring();
    // The heat map on, at the automatic scale, or off.
    void colourByHeight(bool on);

    // Observers are told in the order they were added. None is added or removed while they are
    // told.
    void addObserver(DocumentObserver& observer);
    void removeObserver(const DocumentObserver& observer);

  private:
    // The scale back on the automatic one, until it is set by hand again; nobody is told yet.
    void followAutomaticScale();
    void tell(Change what);

    resFile openRecord;
    bool opened = false;
    Filter currentFilter;
    HeightScale heightScale;
    SwitchedRange cropRange;
    SwitchedRange colourRangeSet;
    Colouring currentColouring;
    ShowBudget showBudget = [](const GridSize&) { return int64_t{0}; };
    std::vector<DocumentObserver*> observers;
};

} // namespace zelvar
