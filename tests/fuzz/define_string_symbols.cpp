// Define strings of any bytes: entering one defines a macro per entry, and the same string
// entered as undefines then ends every definition it made.
#include "preprocess/define_string_symbols.h"
#include "preprocess/symbol.h"
#include "preprocess/symbol_table.h"
#include "tests/fuzz/support/fuzz_input.h"

#include <string>

using namespace znl;
using znl::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::string text(input.rest());
    Owned<SYMBOL_TABLE> table = SYMBOL_TABLE::create(0, 0);
    if (!table)
        return 0;
    if (enterDefineString(*table, text.c_str(), true) == DefineStringResult::Entered) {
        require(enterDefineString(*table, text.c_str(), false) == DefineStringResult::Entered,
                "a string that defines also undefines");
        SYMBOL_TABLE::Iterator iterator;
        while (const SYMBOL* symbol = table->next(iterator))
            require(symbol->undefinedAt.isSet(), "every definition of the string is ended by it");
    }

    return 0;
}
