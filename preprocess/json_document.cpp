// Reading JSON by recursive descent, with its depth bounded.
#include "preprocess/json_document.h"

#include <algorithm>

namespace znl {
namespace {

// Each level of nesting costs several stack frames, so this bound keeps a text of nothing but '['
// from exhausting the stack.
constexpr unsigned kMaxNesting = 200;

// One pass over the text, with `at_` as the cursor all methods share. `readValue` picks a reader
// by the first character, and the array and object readers call it again one level deeper. A
// reader that succeeds leaves `at_` just past what it read; one that fails returns false at once
// through all its callers, so `document` finds both the message and the cursor as they were at the
// failure. `at_` never passes the end of the text.
class JsonReader {
public:
    // Only a view is kept, so the text must outlive the reader.
    explicit JsonReader(std::string_view text) : text_(text) {}

    // Meant for one call per reader, since `at_` is not set back to the start. `*error` is written
    // on failure only and must not be null then.
    std::optional<JsonValue> document(std::string* error) {
        JsonValue value;
        skipBlanks();
        if (readValue(&value, 0)) {
            skipBlanks();
            if (at_ == text_.size())
                return value;
            // A complete value followed by more than blanks is refused too: "1 2" ends here with
            // `at_` on the 2.
            problem_ = "text after the document";
        }
        const auto line = 1 + std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(at_), '\n');
        *error = "line " + std::to_string(line) + ": " + problem_;
        return std::nullopt;
    }

private:
    // Returns false so that a caller can record the problem and give up in one statement.
    bool fail(const char* what) {
        problem_ = what;
        return false;
    }

    void skipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }

    bool literal(std::string_view word) {
        // `substr` stops at the end of the text, so a cut-off "tru" compares unequal instead of
        // being read past its end. What follows the word is left to the caller: in "truex" the x
        // is refused there.
        if (text_.substr(at_, word.size()) != word)
            return fail("unknown word");
        at_ += word.size();
        return true;
    }

    bool readValue(JsonValue* value, unsigned depth) {
        // The document itself is depth 0, so a value at depth 200 is still read and one at depth
        // 201 is refused.
        if (depth > kMaxNesting)
            return fail("nested too deeply");
        if (at_ >= text_.size())
            return fail("unexpected end of text");
        switch (text_[at_]) {
        case '{': return readObject(value, depth);
        case '[': return readArray(value, depth);
        case '"': {
            std::string text;
            if (!readString(&text))
                return false;
            value->value = std::move(text);
            return true;
        }
        // The value is set before the word is checked; that does no harm, as a failed read
        // discards the whole tree.
        case 't': value->value = true; return literal("true");
        case 'f': value->value = false; return literal("false");
        case 'n': value->value = std::monostate{}; return literal("null");
        default: return readNumber(value);
        }
    }

    // Keeps the characters as written and converts nothing, so no digits are lost and no range
    // applies. Every character that starts no other value arrives here as well.
    bool readNumber(JsonValue* value) {
        const std::size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-')
            ++at_;
        const std::size_t digits = at_;
        while (at_ < text_.size() && ((text_[at_] >= '0' && text_[at_] <= '9') || text_[at_] == '.' ||
                                      text_[at_] == 'e' || text_[at_] == 'E' || text_[at_] == '+' || text_[at_] == '-'))
            ++at_;
        // `at_ == digits` has to be tested first: after a lone "-" at the end of the text there is
        // no character at `digits` to look at.
        if (at_ == digits || text_[digits] < '0' || text_[digits] > '9')
            return fail("expected a value");
        value->value = JsonValue::Number{std::string(text_.substr(start, at_ - start))};
        return true;
    }

    // The lead byte tells the length and each further byte carries six bits. 0xE9 takes two bytes:
    // 0xC0 | 3 and 0x80 | 0x29, which is C3 A9.
    static void appendUtf8(std::string* out, std::uint32_t code) {
        if (code < 0x80) {
            out->push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out->push_back(static_cast<char>(0xC0 | (code >> 6)));
            out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out->push_back(static_cast<char>(0xE0 | (code >> 12)));
            out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out->push_back(static_cast<char>(0xF0 | (code >> 18)));
            out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }

    bool readHex4(std::uint32_t* code) {
        // Checking for all four digits here lets the loop index the text without a test of its
        // own.
        if (at_ + 4 > text_.size())
            return fail("incomplete \\u escape");
        *code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (digit < 0)
                return fail("bad \\u escape");
            *code = (*code << 4) | static_cast<std::uint32_t>(digit);
        }
        return true;
    }

    // Expects `at_` on the opening quote, which the callers have checked; serves string values and
    // member names alike.
    bool readString(std::string* out) {
        ++at_; // the opening quote
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"')
                return true;
            // The cast matters where `char` is signed: bytes of UTF-8 sequences would be negative
            // there and be taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("control character in a string");
            if (c != '\\') {
                out->push_back(c);
                continue;
            }
            // A backslash as the last character leaves the loop and is reported as an unterminated
            // string.
            if (at_ >= text_.size())
                break;
            const char escape = text_[at_++];
            switch (escape) {
            case '"': case '\\': case '/': out->push_back(escape); break;
            case 'b': out->push_back('\b'); break;
            case 'f': out->push_back('\f'); break;
            case 'n': out->push_back('\n'); break;
            case 'r': out->push_back('\r'); break;
            case 't': out->push_back('\t'); break;
            case 'u': {
                std::uint32_t code = 0;
                if (!readHex4(&code))
                    return false;
                if (code >= 0xD800 && code < 0xDC00 && text_.substr(at_, 2) == "\\u") {
                    at_ += 2;
                    std::uint32_t low = 0;
                    if (!readHex4(&low))
                        return false;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(out, code);
                break;
            }
            default: return fail("unknown escape in a string");
            }
        }
        return fail("unterminated string");
    }

    bool readArray(JsonValue* value, unsigned depth) {
        ++at_;
        // Collected locally and moved into `value` only at the closing bracket.
        JsonArray items;
        skipBlanks();
        if (at_ < text_.size() && text_[at_] == ']') {
            ++at_;
            value->value = std::move(items);
            return true;
        }
        for (;;) {
            skipBlanks();
            JsonValue item;
            // After a comma another item is required: in "[1,]" the ']' reaches `readNumber` and
            // fails as "expected a value".
            if (!readValue(&item, depth + 1))
                return false;
            items.push_back(std::move(item));
            skipBlanks();
            if (at_ < text_.size() && text_[at_] == ',') {
                ++at_;
                continue;
            }
            if (at_ < text_.size() && text_[at_] == ']') {
                ++at_;
                value->value = std::move(items);
                return true;
            }
            return fail("expected ',' or ']'");
        }
    }

    bool readObject(JsonValue* value, unsigned depth) {
        ++at_;
        JsonObject members;
        skipBlanks();
        if (at_ < text_.size() && text_[at_] == '}') {
            ++at_;
            value->value = std::move(members);
            return true;
        }
        for (;;) {
            skipBlanks();
            std::string name;
            // This also refuses a comma before the closing brace, as in {"a":1,}.
            if (at_ >= text_.size() || text_[at_] != '"')
                return fail("expected a member name");
            if (!readString(&name))
                return false;
            skipBlanks();
            if (at_ >= text_.size() || text_[at_] != ':')
                return fail("expected ':'");
            ++at_;
            skipBlanks();
            JsonValue member;
            if (!readValue(&member, depth + 1))
                return false;
            // A repeated name replaces the earlier member: {"a":1,"a":2} keeps 2.
            members.insert_or_assign(std::move(name), std::move(member));
            skipBlanks();
            if (at_ < text_.size() && text_[at_] == ',') {
                ++at_;
                continue;
            }
            if (at_ < text_.size() && text_[at_] == '}') {
                ++at_;
                value->value = std::move(members);
                return true;
            }
            return fail("expected ',' or '}'");
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    // Points at string literals only, so nothing has to own it.
    const char* problem_ = "";
};

} // namespace

// Null means either that this value is no object or that it has no such member. The pointer leads
// into this value's own tree and is good only while that stands unchanged.
const JsonValue* JsonValue::member(std::string_view name) const {
    const JsonObject* members = object();
    if (!members)
        return nullptr;
    // The map's `std::less<>` compares with a `string_view` directly, so no string is built for
    // the lookup.
    const auto found = members->find(name);
    return found == members->end() ? nullptr : &found->second;
}

std::optional<JsonValue> readJson(std::string_view text, std::string* error) {
    return JsonReader(text).document(error);
}

} // namespace znl
