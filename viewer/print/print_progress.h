// What the user sees of a running print job and how they stop it.
#pragma once

#include <string>

namespace znl {

class PrintProgress {
public:
    virtual ~PrintProgress();
    /// The job starts: shows the document's name, page 1 and 0 %.
    virtual void begin(const std::string& documentName) = 0;
    /// The logical page being printed and the part of the lines done.
    virtual void update(int page, int percent) = 0;
    /// Lets pending events run, so the dialog and the rest of the program stay responsive.
    virtual void dispatch() = 0;
    /// The user asked to stop.
    virtual bool cancelled() const = 0;
    /// The job is over.
    virtual void end() = 0;
};

} // namespace znl
