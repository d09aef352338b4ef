// Mapping between real lines and visible indexes, and keeping the runs in step with edits.
#include "preprocess/visible_map.h"

#include "text/line_runs.h"

namespace znl {

// Keeps the included lines as runs in line order and translates between both ways of counting. A
// VisibleMapBuilder fills the map in one pass through appendRun; lookups then search the runs, and
// adjust shifts them after a line edit. The last visible and real line are cached beside the runs:
// appendRun raises them, and recomputeEnds rebuilds them because a deletion can lower them.
Owned<VISIBLE_MAP> VISIBLE_MAP::create() { return makeOwned<VISIBLE_MAP>(); }

bool VISIBLE_MAP::appendRun(VisibleLine visibleFirst, RealLine realFirst, std::uint32_t count) {
    if (!runs_.append(VisibleRun{visibleFirst.number, realFirst.number, count}))
        return false;
    const unsigned lastVisible = visibleFirst.number + count - 1u;
    const unsigned lastReal = realFirst.number + count - 1u;
    if (lastVisible > lastVisible_)
        lastVisible_ = static_cast<std::uint32_t>(lastVisible);
    if (lastReal > lastReal_)
        lastReal_ = static_cast<std::uint32_t>(lastReal);
    return true;
}

RealLine VISIBLE_MAP::realLine(VisibleLine visible) const {
    const VisibleRun* run =
        runHolding(runs_.items(), visible.number, &VisibleRun::visibleFirst, &VisibleRun::count);
    return run ? RealLine{static_cast<std::uint32_t>(run->realFirst + (visible.number - run->visibleFirst))}
               : RealLine{};
}

std::size_t VISIBLE_MAP::firstRunEndingAtOrAfter(RealLine real) const {
    return firstRunEndingAfter(runs_.items(), real.number, &VisibleRun::realFirst, &VisibleRun::count);
}

VisibleLine VISIBLE_MAP::visibleIndex(RealLine real) const {
    const std::size_t index = firstRunEndingAtOrAfter(real);
    if (index == runs_.count())
        return {lastVisible_};
    const VisibleRun& run = runs_.items()[index];
    return {real.number >= run.realFirst ? static_cast<std::uint32_t>(run.visibleFirst + (real.number - run.realFirst))
                                         : run.visibleFirst};
}

bool VISIBLE_MAP::isHidden(RealLine real) const {
    const std::size_t index = firstRunEndingAtOrAfter(real);
    return index == runs_.count() || real.number < runs_.items()[index].realFirst;
}

void VISIBLE_MAP::adjust(RealLine edited, int delta) {
    const unsigned real = edited.number;
    const bool inserting = delta > 0;
    // Only one run takes the edited line, and only a visible edit moves the visible indexes of
    // the later runs: a line inserted or deleted among hidden lines changes no visible index.
    bool visibleEdit = false;
    for (VisibleRun& run : runs_.items()) {
        const unsigned end = run.realFirst + unsigned{run.count}; // one past the last line
        const bool holds = run.realFirst <= real && (inserting ? real <= end : real < end);
        if (!visibleEdit && holds) {
            run.count = static_cast<std::uint32_t>(run.count + delta);
            visibleEdit = true;
        } else if (run.realFirst > real || (inserting && run.realFirst == real)) {
            // Equality counts for touching runs: the earlier one takes the inserted line, and the
            // later one, starting at that very line, must still move down.
            run.realFirst = static_cast<std::uint32_t>(run.realFirst + delta);
            if (visibleEdit)
                run.visibleFirst = static_cast<std::uint32_t>(run.visibleFirst + delta);
        }
    }
    // Going from the back keeps the indexes still to be visited valid after a removal.
    for (std::uint32_t i = runs_.count(); i-- > 0;)
        if (runs_[i].count == 0)
            runs_.removeAt(i);
    recomputeEnds();
}

void VISIBLE_MAP::recomputeEnds() {
    lastVisible_ = 0;
    lastReal_ = 0;
    for (const VisibleRun& run : runs_.items()) {
        lastVisible_ = static_cast<std::uint32_t>(run.visibleFirst + run.count - 1u);
        lastReal_ = static_cast<std::uint32_t>(run.realFirst + run.count - 1u);
    }
}

bool VisibleMapBuilder::closeRun(RealLine end) {
    const std::uint32_t count = static_cast<std::uint32_t>(end.number - runStart_.number + 1u);
    // The next visible index follows from the lines counted so far, which keeps the indexes free
    // of gaps.
    const bool appended = map_.appendRun({static_cast<std::uint32_t>(includedSoFar_ + 1u)}, runStart_, count);
    includedSoFar_ = static_cast<std::uint32_t>(includedSoFar_ + count);
    runStart_ = {};
    return appended;
}

bool VisibleMapBuilder::addLogicalLine(bool included, RealLine first, RealLine last) {
    // The open run ends just before this line, so logical lines must arrive without gaps between
    // them.
    if (!included)
        return runStart_ == RealLine{} || closeRun({static_cast<std::uint32_t>(first.number - 1u)});
    if (runStart_ == RealLine{})
        runStart_ = first;
    // After the last physical line no further call would close the run, so it is closed here.
    return last.number < lineCount_ || closeRun(last);
}

} // namespace znl
