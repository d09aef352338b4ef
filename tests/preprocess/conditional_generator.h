// Random source files of nested conditional groups, object-like macros and arithmetic, each text
// line a unique marker token, for comparing which lines survive with a reference preprocessor.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace znl::testing {

/// The shape of the generated text. The defaults keep every value well inside 32 bits, so that
/// the engine's arithmetic and the reference's 64-bit arithmetic cannot part.
struct GeneratorLimits {
    unsigned maxDepth = 4;          ///< nesting of groups
    unsigned maxStatements = 3;     ///< statements in one group body
    unsigned maxExpressionDepth = 3;
    unsigned valueNames = 6;        ///< macros with values, Q0…, used in expressions
    unsigned flagNames = 3;         ///< macros with empty bodies, F0…, only tested for definition
    unsigned maxLiteral = 20;
};

/// Generates one case at a time; a case begins by undefining every name it uses, so cases can
/// follow each other in one file. Reproducible: the same seed gives the same text.
///
/// The grammar is in virtual steps, so that a richer generator (function-like macros, included
/// files, the full expression language) can add its own alternatives and keep the rest.
class ConditionalGenerator {
public:
    explicit ConditionalGenerator(std::uint32_t seed, GeneratorLimits limits = {});
    virtual ~ConditionalGenerator() = default;

    /// Appends one case to `text`; its markers are numbered from `nextMarker`, which it advances.
    void appendCase(std::string& text, unsigned& nextMarker);

    static std::string markerName(unsigned marker) { return "m" + std::to_string(marker); }

protected:
    /// A sequence of statements at group depth `depth`.
    virtual void statements(std::string& text, unsigned depth, unsigned& nextMarker);
    /// One statement: a marker line, a definition, an undefinition or a group.
    virtual void statement(std::string& text, unsigned depth, unsigned& nextMarker);
    virtual void group(std::string& text, unsigned depth, unsigned& nextMarker);
    /// `#define` or `#undef` of a value or flag name.
    /// An `#elif` line of a group.
    virtual std::string elifLine();
    virtual std::string definition();
    /// An `#if` expression of `depth` levels at most.
    virtual std::string expression(unsigned depth);
    /// A literal, a value name or a `defined` test.
    virtual std::string primary();
    /// The body of value name `index`: a literal, or a sum of literals and lower value names (so
    /// that no macro can refer to itself, however the names are redefined).
    virtual std::string valueBody(unsigned index);

    unsigned below(unsigned bound) { return std::uniform_int_distribution<unsigned>(0, bound - 1)(random_); }
    bool chance(unsigned percent) { return below(100) < percent; }
    std::string valueName(unsigned index) const { return "Q" + std::to_string(index); }
    std::string flagName(unsigned index) const { return "F" + std::to_string(index); }

    GeneratorLimits limits_;
    std::mt19937 random_;
};

} // namespace znl::testing
