// The about box "About": the product, and the state of the active document and its last run.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace znl {

inline constexpr const char* kAboutBoxName = "Zanola::AboutBox";

/// What the box reports; the frame gathers it when the box opens.
struct AboutFacts {
    bool document = false; ///< an active document with lines
    bool modified = false;
    bool preprocessed = false;
    bool showComplete = false;
    int currentFile = 0;
    int fileCount = 0;
    std::string path;
    unsigned lineCount = 0;
    std::string profileFile;      ///< "" for the default profile file
    std::string workingDirectory;
    std::string preincludeFile;   ///< "" when none is used
    std::string compilerName;
    /// The run's results: its flags (bit 0 preincluded file, bit 1 user include files, bit 2
    /// system include files), its symbol count and the include list, first entry first.
    bool results = false;
    unsigned runFlags = 0;
    unsigned symbolCount = 0;
    std::vector<std::string> includes;
};

/// The state text: "Modified ", "Complete ", "Preprocessed " as they apply, then "File:"; or
/// "No File." without a document.
std::string aboutStateText(const AboutFacts& facts);

/// Shows the modal box over `parent`.
void showAboutBox(QWidget* parent, const AboutFacts& facts);

} // namespace znl
