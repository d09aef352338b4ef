// What an installed compiler prints, of any bytes, as a run reads it: the define-string entries
// taken from its macros enter whole (every entry one definition, none swallowing the next), and its
// answer kept in the cache reads back as it was; a cache entry of any bytes reads back whole or not
// at all.
#include "document/compiler_cache.h"
#include "document/compiler_query.h"
#include "preprocess/define_string_symbols.h"
#include "preprocess/symbol_table.h"
#include "tests/fuzz/support/fuzz_input.h"

#include <algorithm>
#include <string>

using namespace znl;
using znl::fuzz::require;

namespace {

void checkDefineString(const CompilerFacts& facts) {
    const std::string text = facts.defineString();
    Owned<SYMBOL_TABLE> table = SYMBOL_TABLE::create(0, 0);
    if (!table)
        return;
    require(enterDefineString(*table, text.c_str(), true) == DefineStringResult::Entered,
            "the compiler's entries make a define string that parses");
    require(table->count() == facts.defineEntries.size(), "every entry is one definition");
}

void checkCache(const ProgramOutput& output, std::string_view anyEntry) {
    const std::string identity = "fuzz-cc [-x]";
    const auto kept = readCacheEntry(cacheEntry(identity, output), identity);
    require(kept && kept->standardOutput == output.standardOutput && kept->standardError == output.standardError,
            "a kept answer reads back as it was");
    namedDirectoriesUnchanged(output.standardError);

    const std::string_view anyIdentity = anyEntry.substr(0, anyEntry.find('\n'));
    if (const auto read = readCacheEntry(anyEntry, anyIdentity))
        require(read->standardOutput.size() + read->standardError.size() <= anyEntry.size(),
                "an entry holds no more than its file");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Two bytes give the length of the standard output, which may hold NUL bytes like the rest.
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    fuzz::FuzzInput input(data, size);
    const std::size_t outputLength = input.byte() | std::size_t{input.byte()} << 8;
    const std::string_view printed = input.rest();
    ProgramOutput output;
    output.standardOutput = std::string(printed.substr(0, outputLength));
    output.standardError = std::string(printed.substr(std::min(outputLength, printed.size())));
    output.exitStatus = 0;
    CompilerFacts facts;
    readCompilerFacts(output, facts);
    checkDefineString(facts);
    checkCache(output, all);
    return 0;
}
