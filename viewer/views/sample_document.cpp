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
    VIEWED_DOCUMENT* document = VIEWED_DOCUMENT::create(false);
    if (!document)
        return;
    if (!document->file() || document->file()->loadFromList(kSampleLines, kLineCount) != kDone) {
        VIEWED_DOCUMENT::destroy(document);
        return;
    }
    view_ = std::make_unique<DocumentView>(*document);
    // Its comments show in their own colours, so that the comment colours have a sample too.
    view_->setHighlightComments(true);
    WaitCursor wait;
    runPlain(view_->document(), RunSettings{});
}

SampleDocument::~SampleDocument() = default;

} // namespace znl
