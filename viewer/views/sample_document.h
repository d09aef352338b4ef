// The Text Colors dialog's own sample: a short text in which every line state occurs.
#pragma once

#include <memory>

namespace znl {

class DocumentView;

/// Thirteen lines with a comment, a nesting of two levels and an `#if` whose two branches are
/// hidden and normal, preprocessed without predefined macros, user defines or included files so
/// that it looks the same whatever the settings say. Seen through a view of its own, with its
/// comments highlighted.
class SampleDocument {
public:
    static constexpr int kLineCount = 13;

    SampleDocument();
    ~SampleDocument();
    SampleDocument(const SampleDocument&) = delete;
    SampleDocument& operator=(const SampleDocument&) = delete;

    /// Null when the text could not be stored (out of memory): the sample then stays empty.
    DocumentView* view() const { return view_.get(); }

private:
    std::unique_ptr<DocumentView> view_;
};

} // namespace znl
