// A search in time slices: the walk's results taken in order, each slice until its budget is
// spent, from the slices' own work or from worker threads that run ahead of them.
#include "grep/search.h"

#include "grep/result_texts.h"
#include "grep/session.h"
#include "platform/core/message_boxes.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace znl::grep {

namespace {

using Clock = std::chrono::steady_clock;

// Ends a search that ran out or was cancelled. The time is read before abandonSearch, so joining
// worker threads is not counted in it. The notification goes out last, with working already false,
// so a callback that starts the next search from it is not refused as busy.
void finish(Session& session) {
    const double seconds = std::chrono::duration<double>(Clock::now() - session.walk.startTime).count();
    abandonSearch(session);
    if (SessionObserver* observer = session.observer())
        observer->workingChanged(false);
    session.results.add(doneLine(seconds));
    if (!session.modal)
        session.notify(kNotifyFinished);
}

/// Compiles the session's pattern; false, with the reason in the results, when it does not compile.
bool compilePattern(Session& session, const Pattern& pattern) {
    // Kept local until it has compiled, so a refused pattern never becomes the session's matcher.
    auto matcher = std::make_unique<LineMatcher>(session.regex, pattern);
    if (const char* message = matcher->error()) {
        session.results.add(message);
        return false;
    }
    session.walk.matcher = std::move(matcher);
    return true;
}

/// The result lines of one walk item: a file's line and its matches, or its error.
void write(Session& session, WalkResult& result) {
    ResultList& results = session.results;
    const WalkItem& item = result.item;
    // A Text item carries its finished line already and has no outcome to look at.
    if (item.kind == WalkItem::Kind::Text) {
        results.add(item.text);
        return;
    }
    FileOutcome& outcome = result.outcome;
    // Undecided lines are no matches: a file that has only those gets their messages but no file
    // line above them.
    const bool matched = std::any_of(outcome.found.begin(), outcome.found.end(),
                                     [](const FoundLine& found) { return !found.undecided; });
    std::ptrdiff_t fileLineIndex = kOtherLineItem;
    // The file line has to be added before its matches, because each match line stores its index.
    if (outcome.regular && (session.searchType == kSearchNone || matched))
        fileLineIndex = results.addFileLine(fileLine(item.text, outcome.facts), item.text);
    // For an undecided line `text` holds the reason, not the line itself. The text of a match is
    // moved out, so the outcome cannot be written twice.
    for (FoundLine& found : outcome.found)
        if (found.undecided)
            results.add(undecidedLine(item.text, found.number, found.text));
        else
            results.addMatchLine(std::move(found.text), fileLineIndex, found.number);
    // An error does not discard what was found: matches from before a failed read stand above the
    // error line.
    if (outcome.error != 0)
        results.add(readErrorLine(item.text, outcome.error));
}

std::unique_ptr<ResultSource> makeSource(Session& session, const SearchOrder& order) {
    // Builds a fresh walk for each call, because the one moved into a threaded source is lost when
    // its threads cannot be started.
    auto walk = [&session] { return TreeWalk(textOf(session.directory), textOf(session.filters), session.recurse); };
    const unsigned workers = workerThreadsFor(session.workerThreads);
    if (workers > 1) {
        try {
            return makeThreadedSource(walk(), order, session.regex, workers);
        } catch (const std::system_error&) {
            // No threads to be had: the slices do the work themselves.
        }
    }
    return makeSerialSource(walk(), order, session.walk.matcher.get());
}

} // namespace

// An unknown core count is reported as 0 and becomes 1. With setting 0, 12 cores give 8 workers; a
// setting of 12 gives 12, and 100 gives 64.
unsigned workerThreadsFor(unsigned setting) {
    if (setting == 0)
        return std::clamp(std::thread::hardware_concurrency(), 1u, kDefaultWorkerLimit);
    return std::min(setting, kMaxWorkerThreads);
}

std::uint16_t startSearch(Session& session) {
    if (session.walk.working)
        return kRunRefused;
    if (!session.directory)
        session.setDirectory(nullptr);
    std::uint16_t mode = kRunAllWindows;
    // The callback is asked before the results are cleared, so its refusal leaves the previous
    // search's lines in place.
    if (!session.modal && session.callBack) {
        mode = session.notify(kNotifyStarting);
        if (mode == kRunRefused)
            return kRunRefused;
    }
    session.results.clear();
    session.results.add(directoryHeader(textOf(session.directory)));
    session.results.add(patternHeader(textOf(session.pattern)));
    session.results.add(filtersHeader(textOf(session.filters)));
    session.results.add(kSeparatorText);

    SearchOrder order;
    order.firstOnly = session.searchType == kSearchOnce;
    // The pattern is compiled even for search type None, so a bad one stops that search too. The
    // header lines and the reason then stay in the results.
    if (session.pattern) {
        order.pattern = Pattern{*session.pattern, session.regularExpression, session.caseSensitive};
        if (!compilePattern(session, order.pattern))
            return kRunRefused;
    }
    // None is tested first, as a matcher may exist for it as well. Without a pattern the other
    // types still walk the tree but open no file.
    order.work = session.searchType == kSearchNone ? FileWork::ListOnly
                 : session.walk.matcher            ? FileWork::Search
                                                   : FileWork::Nothing;
    // Made before `working` is set, so an exception from here does not leave the session marked as
    // working.
    session.walk.source = makeSource(session, order);
    session.walk.cancelAsked = false;
    session.walk.working = true;
    session.walk.startTime = Clock::now();
    if (SessionObserver* observer = session.observer())
        observer->workingChanged(true);
    return mode;
}

void timeSlice(Session& session) {
    WalkState& walk = session.walk;
    if (!walk.working)
        return;
    // A cancel takes effect here, before more work is taken. The cancelled line is followed by the
    // usual done line.
    if (walk.cancelAsked) {
        session.results.add(kCancelledText);
        finish(session);
        return;
    }
    const auto deadline = Clock::now() + session.sliceBudget;
    WalkResult result;
    for (;;) {
        switch (walk.source->take(result, deadline)) {
        case ResultSource::Take::Result:
            write(session, result);
            break;
        case ResultSource::Take::Waiting:
            return;
        case ResultSource::Take::End:
            finish(session);
            return;
        }
        // A source may hand over a ready result without looking at the clock, so the budget is
        // tested here too. With 4 ms and results of 1.5 ms each, the slice returns after the
        // third, at 4.5 ms.
        if (Clock::now() >= deadline)
            return;
    }
}

void cancelSearch(Session& session) {
    if (session.walk.working)
        session.walk.cancelAsked = true;
}

// Also runs from the session's destructor and does no harm when no search is active.
void abandonSearch(Session& session) {
    WalkState& walk = session.walk;
    walk.source.reset(); // stops its threads before the matcher they may share goes
    walk.matcher.reset();
    walk.working = false;
    walk.cancelAsked = false;
}

} // namespace znl::grep
