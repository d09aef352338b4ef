// Building and preprocessing the sample document.
#include "viewer/views/sample_document.h"

#include "document/viewed_document.h"
#include "platform/core/wait_cursor.h"
#include "preprocess/run.h"
#include "text/result_codes.h"
#include "viewer/document_layer/document_view.h"

namespace znl {

namespace {
constexpr const char* kSampleLines[SampleDocument::kLineCount] = {
    "/*** Sample Screen ***/",
    "{",
    "\tThis is a normal line. // This is a comment.",
    "\t{",
    "\t\t// A is not defined.",
    "#if defined (A)",
    "\t\tIn here, A is defined",
    "#else",
    "    \tIn here, A is not defined",
    "#endif",
    "\t}",
    "}",
    "That's it.",
};
} // namespace

SampleDocument::SampleDocument() {
    Owned<VIEWED_DOCUMENT> document = VIEWED_DOCUMENT::create(false);
    if (!document || !document->file() || document->file()->loadFromList(kSampleLines, kLineCount) != kDone)
        return;
    view_ = std::make_unique<DocumentView>(*document);
    document.release(); // the view's use keeps it from here on
    // Its comments show in their own colours, so that the comment colours have a sample too.
    view_->setHighlightComments(true);
    WaitCursor wait;
    runPlain(view_->document(), RunSettings{});
}

SampleDocument::~SampleDocument() = default;

} // namespace znl
