/*
 * Holds the open result and the user's settings for it, and after each change calls every observer
 * with flags naming what changed. open reads through readChecked and passes a record that passes
 * its check to take, which clears the filtered grid, switches the crop off and the scale back to
 * automatic. The scale follows the automatic value unless manual is set, and the colouring methods
 * can move the scale as well. Most setters tell observers even when nothing differs; setCrop and
 * takeAutomaticScale return early on an equal value.
 */
#include "data/document/result_document.h"

#include <algorithm>
#include <utility>

namespace zelvar {

CheckedRead ResultDocument::open(const std::string& name) {
    CheckedRead checked = readChecked(name, showBudget);
    if (checked.passed) {
        take(std::move(*checked.record));
        // The record has been moved out; reset drops the emptied value so the returned outcome
        // carries no record.
        checked.record.reset();
    }
    return checked;
}

void ResultDocument::setShowBudget(ShowBudget budget) {
    showBudget = std::move(budget);
}

void ResultDocument::take(resFile record) {
    openRecord = std::move(record);
    opened = true;
    // The filtered grid belongs to the result open before.
    currentFilter.grid = {};
    cropRange.on = false;
    // Only the flag is cleared: value stays as it was until the next takeAutomaticScale replaces
    // it.
    heightScale.manual = false;
    tell(Change::result);
}

void ResultDocument::findImages() {
    openRecord.findBitmaps(openRecord.fileName);
    tell(Change::images);
}

void ResultDocument::setFilterOn(bool on) {
    currentFilter.on = on;
    tell(Change::filter);
}

void ResultDocument::setFilteredGrid(FilteredHeights grid, std::string note) {
    currentFilter.grid = std::move(grid);
    currentFilter.note = std::move(note);
    tell(Change::filter);
}

FilteredHeights ResultDocument::shownGrid() const {
    const FilteredHeights& filtered = currentFilter.grid;
    const resFile& open = openRecord;
    // A filtered grid of another size is not drawn; for example, a 512 x 512 grid left over a
    // newly opened 1024 x 768 one falls through to the open heights.
    if (currentFilter.on && filtered.heights && filtered.width == open.width &&
        filtered.height == open.height) {
        return filtered;
    }
    // With no heights the size comes back as 0 x 0, so a caller never gets a width without data.
    return {open.heights, open.heights ? open.width : 0, open.heights ? open.height : 0};
}

void ResultDocument::setHeightScale(float value) {
    heightScale.manual = true;
    heightScale.value = value;
    tell(Change::scale);
}

void ResultDocument::followAutomaticScale() {
    heightScale.manual = false;
    // This copies the last automatic value, which is the default 1 before any takeAutomaticScale.
    heightScale.value = heightScale.automatic;
}

void ResultDocument::useAutomaticScale() {
    followAutomaticScale();
    tell(Change::scale);
}

void ResultDocument::takeAutomaticScale(float automatic) {
    // The change is worked out on a copy so that an equal result tells nobody; for example,
    // automatic 3 gives largest 6 and, unless the scale is manual, value 3.
    HeightScale next = heightScale;
    next.automatic = automatic;
    next.largest = 2.0f * automatic;
    if (!next.manual) {
        next.value = automatic;
    }
    if (next == heightScale) {
        return;
    }
    heightScale = next;
    tell(Change::scale);
}

void ResultDocument::setCrop(SwitchedRange range) {
    if (range == cropRange) {
        return;
    }
    cropRange = range;
    tell(Change::crop);
}

void ResultDocument::setColourRange(SwitchedRange range) {
    colourRangeSet = range;
    tell(Change::colourRange);
}

void ResultDocument::colourByImage(std::string path, bool flatten) {
    openRecord.chosenBitmap = std::move(path);
    currentColouring.image = true;
    Change changed = Change::image;
    if (flatten) {
        heightScale.manual = true;
        // flatScale is stored as a manual value, so later automatic scales leave the surface flat
        // until stopImageColouring or useAutomaticScale.
        heightScale.value = flatScale;
        changed = changed | Change::scale;
    }
    tell(changed);
}

void ResultDocument::stopImageColouring() {
    currentColouring.image = false;
    // Switching image colouring off also undoes any flattening that colourByImage applied.
    followAutomaticScale();
    tell(Change::image | Change::scale);
}

void ResultDocument::colourByHeight(bool on) {
    currentColouring.byHeight = on;
    Change changed = Change::colouring;
    if (on) {
        // Switching the heat map off leaves the scale as it was.
        followAutomaticScale();
        changed = changed | Change::scale;
    }
    tell(changed);
}

void ResultDocument::addObserver(DocumentObserver& observer) {
    observers.push_back(&observer);
}

void ResultDocument::removeObserver(const DocumentObserver& observer) {
    // Every entry for this observer is removed, so one that was added twice is dropped entirely.
    std::erase(observers, &observer);
}

void ResultDocument::tell(Change what) {
    for (DocumentObserver* observer : observers) {
        observer->documentChanged(what);
    }
}

} // namespace zelvar
