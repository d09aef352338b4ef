// Parsing with nlohmann-json, its exceptions caught here and told as the line and column at fault.
#include "preprocess/json_document.h"

#include <algorithm>
#include <new>

namespace znl {
namespace {

/// Thrown by the parser's callback to stop at the first array or object nested too deeply.
struct NestedTooDeeply {};

std::size_t lineAt(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

/// Where the first bracket lies that opens a level deeper than the limit (strings skipped).
std::size_t tooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonNesting + 1)
                return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

/// nlohmann's message without its prefix: "line 3, column 1: syntax error while parsing value -
/// unexpected ']'; expected '[', '{', or a literal". After a lexical error the message ends with
/// the token read last, which for an unterminated string is the rest of the file and may hold
/// any text: it goes, with what follows it.
std::string parseProblem(const Json::parse_error& failure) {
    std::string message = failure.what();
    if (const auto at = message.find("parse error at "); at != std::string::npos)
        message.erase(0, at + std::string_view("parse error at ").size());
    if (const auto read = message.find("; last read: '"); read != std::string::npos)
        message.erase(read);
    return message;
}

/// For the other failures of a parse (a number beyond the range of a double): the message
/// without its prefix, the number it names cut short, and the line where that number stands.
std::string otherProblem(std::string_view text, const Json::exception& failure) {
    std::string message = failure.what();
    if (const auto prefix = message.find("] "); prefix != std::string::npos)
        message.erase(0, prefix + 2);
    const auto open = message.find('\'');
    const auto close = message.rfind('\'');
    if (open == std::string::npos || close <= open)
        return message;
    const std::string token = message.substr(open + 1, close - open - 1);
    constexpr std::size_t kShown = 40;
    if (token.size() > kShown)
        message.replace(open + 1, token.size(), token.substr(0, kShown) + "...");
    const auto at = text.find(token);
    return at == std::string_view::npos ? message : "line " + std::to_string(lineAt(text, at)) + ": " + message;
}

} // namespace

std::optional<Json> readJson(std::string_view text, std::string* error) {
    const Json::parser_callback_t limitNesting = [](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::array_start || event == Json::parse_event_t::object_start) &&
            depth > kMaxJsonNesting)
            throw NestedTooDeeply{};
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), limitNesting);
    } catch (const NestedTooDeeply&) {
        *error = "line " + std::to_string(lineAt(text, tooDeepAt(text))) + ": nested too deeply";
    } catch (const Json::parse_error& failure) {
        *error = parseProblem(failure);
    } catch (const Json::exception& failure) {
        *error = otherProblem(text, failure);
    } catch (const std::bad_alloc&) {
        *error = "too large for the memory of this machine";
    }
    return std::nullopt;
}

const std::string* jsonString(const Json& value, const char* name) {
    const auto member = value.find(name);
    return member != value.end() ? member->get_ptr<const std::string*>() : nullptr;
}

} // namespace znl
