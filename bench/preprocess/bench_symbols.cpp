// Measures symbol lookups among 50,000 macros at 107 and 3840 buckets, and the evaluation of a
// 20-operator expression over object-like macros. Reports figures; asserts nothing.
#include "preprocess/expression_eval.h"
#include "preprocess/expression_parser.h"
#include "preprocess/symbol_table.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace znl;
using Clock = std::chrono::steady_clock;

constexpr int kMacros = 50000;
// The 100,000 prepared queries are cycled 40 times to reach this number.
constexpr int kLookups = 4000000;
constexpr int kEvaluations = 1000000;

/// Macro names as real headers have them: prefixes, one to four words, sometimes a number or a
/// header-guard suffix; from 1 to about 40 characters.
std::vector<std::string> macroNames(std::mt19937& random, int count) {
    // Repeated empty strings act as weights: 3 of the 17 prefixes and, further down, 4 of the 9
    // suffixes are empty, so plain names are common.
    static const char* const prefixes[] = {"", "", "", "_", "__", "HAVE_", "IDC_", "IDM_", "WM_", "CONFIG_",
                                           "SQLITE_", "GL_", "ERROR_", "MAX_", "USE_", "Z", "k"};
    static const char* const words[] = {
        "BUFFER", "SIZE", "FILE", "OPEN", "CLOSE", "WINDOW", "TEXT", "LINE", "COUNT", "DEBUG", "VERSION",
        "FLAG", "MODE", "STATE", "X", "Y", "MIN", "PATH", "NAME", "LEN", "INT", "PTR", "H", "DEFAULT",
        "ENABLE", "DISABLE", "READ", "WRITE", "STDC", "WIN32", "UNICODE", "INLINE", "ALIGN", "API",
        "EXPORT", "OK", "FAIL", "COLOR", "FONT", "PEN", "RECT", "POINT", "KEY", "VALUE", "LIST", "ITEM"};
    static const char* const suffixes[] = {"", "", "", "", "_H", "_H_", "_T", "__", "_DEFINED"};
    // The bounds of uniform_int_distribution are inclusive, hence the minus one on each array
    // size.
    std::uniform_int_distribution<std::size_t> prefix(0, std::size(prefixes) - 1);
    std::uniform_int_distribution<std::size_t> word(0, std::size(words) - 1);
    std::uniform_int_distribution<std::size_t> suffix(0, std::size(suffixes) - 1);
    std::uniform_int_distribution<int> wordCount(1, 4);
    std::uniform_int_distribution<int> number(0, 2000);
    // The set only rejects duplicates; the vector keeps the order of drawing. A repeated name is
    // dropped and another drawn, so the result holds exactly count distinct names.
    std::set<std::string> seen;
    std::vector<std::string> names;
    while (static_cast<int>(names.size()) < count) {
        std::string name = prefixes[prefix(random)];
        // Counts down so that w > 1 means another word follows: three words become A_B_C with no
        // trailing underscore.
        for (int w = wordCount(random); w > 0; --w)
            name += std::string(words[word(random)]) + (w > 1 ? "_" : "");
        if (random() % 3 == 0)
            name += std::to_string(number(random));
        name += suffixes[suffix(random)];
        if (seen.insert(name).second)
            names.push_back(name);
    }
    return names;
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Builds a table in which macro i has the value i, which benchEvaluation() relies on. Definitions
// the table turns down are counted in refused, not treated as errors, so the table may hold fewer
// entries than there are names.
Owned<SYMBOL_TABLE> tableOf(const std::vector<std::string>& names, std::uint32_t buckets, int* refused) {
    Owned<SYMBOL_TABLE> table = SYMBOL_TABLE::create(0, buckets);
    table->enterFile("/bench/macros.h");
    *refused = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        SymbolRef symbol = SYMBOL::create(names[i].data(), names[i].size());
        symbol->setConstant(static_cast<std::int32_t>(i));
        if (!table->define(symbol.get(), static_cast<std::uint32_t>(1 + i % 60000)))
            ++*refused;
    }
    // Done once, after the last definition, so the measurements see the table in its final form.
    table->shrink();
    return table;
}

// Works out the chain lengths from outside by hashing each stored name again with bucketOf(). The
// mean divides by the number of used buckets, so the table must have at least one entry.
void reportBuckets(const SYMBOL_TABLE& table) {
    std::vector<unsigned> lengths(table.size());
    SYMBOL_TABLE::Iterator iterator;
    while (const SYMBOL* symbol = table.next(iterator))
        ++lengths[SYMBOL_TABLE::bucketOf(symbol->name, table.size())];
    const unsigned used = static_cast<unsigned>(std::count_if(lengths.begin(), lengths.end(), [](unsigned n) { return n > 0; }));
    // With nothing refused and every bucket used, 50,000 entries give a mean of 467.3 at 107
    // buckets and 13.0 at 3840.
    std::printf("  buckets used %u of %u, longest %u entries, mean %.1f over used\n", used, table.size(),
                *std::max_element(lengths.begin(), lengths.end()), static_cast<double>(table.count()) / used);
}

void benchLookups(const std::vector<std::string>& names, const std::vector<std::string>& misses, std::uint32_t buckets) {
    int refused = 0;
    Owned<SYMBOL_TABLE> table = tableOf(names, buckets, &refused);
    std::printf("%u buckets: %u entries recorded, %d refused (bucket full)\n", table->size(), table->count(), refused);
    reportBuckets(*table);
    // Nine hits for every miss, each at a line where the definition is in force.
    std::mt19937 random(7);
    // Queries are picked before the clock starts, so drawing random numbers is not measured. The
    // pointers refer to the strings in names and misses, which must stay unchanged until the loop
    // ends.
    std::vector<const char*> queries;
    for (int i = 0; i < 100000; ++i)
        queries.push_back(i % 10 == 9 ? misses[random() % misses.size()].c_str() : names[random() % names.size()].c_str());
    // Adding up the results keeps the lookups from being optimized away and gives a check: with no
    // refused definitions, 3,600,000 of the 4,000,000 are found.
    std::size_t found = 0;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kLookups; ++i)
        found += table->findInForce(queries[static_cast<std::size_t>(i) % queries.size()], 65535) != nullptr;
    const double seconds = secondsSince(start);
    std::printf("  %d lookups in %.3f s: %.2f million lookups per second (%zu found)\n", kLookups, seconds,
                kLookups / seconds / 1e6, found);
}

void benchEvaluation(const std::vector<std::string>& names, std::uint32_t buckets) {
    int refused = 0;
    Owned<SYMBOL_TABLE> table = tableOf(names, buckets, &refused);
    // 21 object-like macros and 20 operators of every precedence level.
    std::string text;
    // Twenty uses of ten operators, so each appears twice. The spaces keep neighbouring names and
    // operators apart.
    const char* const operators[] = {" + ", " * ", " - ", " / ", " == ", " != ", " < ", " >= ", " && ", " || "};
    for (int i = 0; i <= 20; ++i) {
        // Picks macros 1, 998, 1995 up to 19,941, so names needs at least 19,942 entries. Because
        // a macro's value is its index, no operand is zero and neither division has a zero
        // divisor.
        text += names[static_cast<std::size_t>(i) * 997 + 1];
        if (i < 20)
            text += operators[i % std::size(operators)];
    }
    const char* cursor = text.c_str();
    ParseError error;
    ExpressionTree tree = parseExpression(&cursor, error);
    // The parser advances the cursor, so text left over means that only part of the expression was
    // understood; timing that part would give a misleading figure.
    if (!tree || *cursor) {
        std::printf("expression did not parse: %s\n", text.c_str());
        return;
    }
    // 64 bits wide because a million 32-bit results can exceed 32 bits. Printing the sum also
    // keeps the evaluations from being dropped.
    std::int64_t sum = 0;
    const EvaluationContext context{table.get(), 65535};
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kEvaluations; ++i) {
        std::int32_t value = 0;
        // The tree is parsed once and only evaluated here, so the figure excludes parsing. A
        // failed evaluation adds nothing to the checksum.
        if (evaluate(context, tree.get(), false, &value))
            sum += value;
    }
    const double seconds = secondsSince(start);
    std::printf("%u buckets: %d evaluations of a 20-operator expression in %.3f s: %.2f million per second, "
                "%.0f ns each (checksum %lld)\n",
                table->size(), kEvaluations, seconds, kEvaluations / seconds / 1e6, seconds / kEvaluations * 1e9,
                static_cast<long long>(sum));
}

} // namespace

int main() {
    std::mt19937 random(2024);
    std::vector<std::string> all = macroNames(random, kMacros + 5000);
    // macroNames() returns distinct names, so these last 5,000 cannot occur among the 50,000 that
    // are defined. They must be copied before the resize below discards them.
    const std::vector<std::string> misses(all.begin() + kMacros, all.end());
    all.resize(kMacros);
    std::size_t characters = 0, longest = 0, shortest = 1000;
    for (const std::string& name : all) {
        characters += name.size();
        longest = std::max(longest, name.size());
        shortest = std::min(shortest, name.size());
    }
    std::printf("%d macro names, %zu to %zu characters, %.1f on average\n", kMacros, shortest, longest,
                static_cast<double>(characters) / kMacros);
    // Both sizes get the same names, so a difference in speed comes from the bucket count.
    for (std::uint32_t buckets : {std::uint32_t{107}, std::uint32_t{3840}})
        benchLookups(all, misses, buckets);
    for (std::uint32_t buckets : {std::uint32_t{107}, std::uint32_t{3840}})
        benchEvaluation(all, buckets);
    return 0;
}
