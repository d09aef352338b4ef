// Path helpers over std::filesystem, never changing the case of a path.
#include "platform/core/paths.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace znl {

std::optional<std::string> fullPath(std::string_view path) {
    std::error_code error;
    std::filesystem::path p{std::string(path)};
    if (p.is_relative()) {
        const auto cwd = std::filesystem::current_path(error);
        if (error)
            return std::nullopt;
        p = cwd / p;
    }
    // In the existing part of the path, links are followed before a later ".." is applied, so
    // "link/.." means the parent of the link's target.
    auto resolved = std::filesystem::weakly_canonical(p, error);
    if (error)
        return std::nullopt;
    std::string text = resolved.lexically_normal().string();
    // "dir/" names the directory itself; keep the form without the separator.
    if (text.size() > 1 && text.back() == '/')
        text.pop_back();
    // The longest result is 4095 bytes, which leaves room for a NUL in a `kMaxPath` buffer.
    if (text.size() >= kMaxPath)
        return std::nullopt;
    return text;
}

std::string programDirectory() {
    char program[kMaxPath];
    // `readlink` writes no terminating NUL, so the text is bounded by the returned length alone.
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0)
        return {};
    std::string directory(directoryPart(std::string_view(program, static_cast<std::size_t>(length))));
    dropTrailingSeparator(directory);
    return directory;
}

std::string_view fileNamePart(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Cuts at the same slash as `fileNamePart`, so the two parts joined give `path` back.
std::string_view directoryPart(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

std::string_view extensionPart(std::string_view path) {
    const auto name = fileNamePart(path);
    // Searching only the name keeps a dot in a directory out: "a.d/file" has no extension,
    // "x.tar.gz" gives ".gz", and ".rc" is all extension, leaving `namePart` empty.
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

std::string_view namePart(std::string_view path) {
    const auto name = fileNamePart(path);
    return name.substr(0, name.size() - extensionPart(path).size());
}

std::string displayName(std::string_view path) {
    // A longer path shrinks to 10 + 5 + 16 = 31 bytes, and its two kept pieces cannot overlap.
    if (path.size() <= 32)
        return std::string(path);
    std::string shortName(path.substr(0, 10));
    shortName += " ... ";
    shortName += path.substr(path.size() - 16);
    return shortName;
}

void appendSeparator(std::string& path) {
    // An empty path stays empty, as a '/' would turn it into the root.
    if (!path.empty() && path.back() != '/')
        path += '/';
}

void dropTrailingSeparator(std::string& path) {
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
}

std::string joinPath(std::string_view directory, std::string_view name) {
    std::string joined(directory);
    appendSeparator(joined);
    // With an empty directory the name keeps its leading '/': "" and "/etc" give "/etc", while
    // "/usr" and "/lib" give "/usr/lib".
    while (!name.empty() && name.front() == '/' && !joined.empty())
        name.remove_prefix(1);
    joined += name;
    return joined;
}

} // namespace znl
