// One option per line: a line is an option only when its very first character is '-'.
#include "predefines/borland_configuration.h"

#include "platform/core/message_boxes.h"
#include "predefines/data_file_lines.h"

namespace znl::predefines {

namespace {
void applyModel(char letter, MemoryModel& model) {
    switch (letter) {
    case 's': model = MemoryModel::Small; break;
    case 'm': model = MemoryModel::Medium; break;
    case 'c': model = MemoryModel::Compact; break;
    case 'l': model = MemoryModel::Large; break;
    default: break; // -mh (huge) and the like leave the model as it was
    }
}

void applyOption(const std::string& line, bool hadLineEnd, BorlandOptions& options) {
    // Reading past the option letter stays inside the text: a C string ends in a NUL.
    const char* text = line.c_str();
    switch (text[1]) {
    case 'A': options.ansi = true; break;
    case 'p': options.pascal = true; break;
    case 'W':
        options.windows = true;
        if (text[2] == 'D')
            options.dll = true;
        break;
    case 'm': applyModel(text[2], options.model); break;
    case 'D': options.defines.push_back(line.substr(2) + (hadLineEnd ? "\n" : "")); break;
    default: break;
    }
}
} // namespace

BorlandOptions readBorlandConfiguration(const std::string& path) {
    BorlandOptions options;
    DataFileLines lines;
    if (!lines.open(path)) {
        showNote(format(kConfigurationNotFoundText, path.c_str()));
        return options;
    }
    std::string line;
    bool hadLineEnd = false;
    while (lines.next(line, hadLineEnd))
        if (!line.empty() && line[0] == '-')
            applyOption(line, hadLineEnd, options);
    return options;
}

} // namespace znl::predefines
