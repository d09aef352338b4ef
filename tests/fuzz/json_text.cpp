// Any bytes written as a JSON string literal: the literal is valid JSON in UTF-8 and reads back as
// the text the viewer shows for the bytes (UTF-8 where they are, Windows-1252 elsewhere).
#include "tests/fuzz/support/fuzz_input.h"
#include "znlpp/json_text.h"
#include "znlpp/terminal_text.h"

#include <nlohmann/json.hpp>

#include <string>

using namespace znl;
using znl::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::string_view bytes = input.rest();
    std::string literal;
    pp::appendJsonString(literal, bytes);
    const nlohmann::json parsed = nlohmann::json::parse(literal, nullptr, false);
    require(!parsed.is_discarded() && parsed.is_string(), "the literal is one valid JSON string");
    require(parsed.get_ref<const std::string&>() == pp::terminalText(bytes), "it reads back as the text shown");
    for (const char c : literal)
        require(c != '\x7f' && static_cast<unsigned char>(c) >= 0x20, "no control character or DEL stays raw");
    return 0;
}
