// The grammar of the generated conditional text.
#include "conditional_generator.h"

namespace znl::testing {

// Writes random preprocessor text by recursive descent: a case clears its names, then draws a run
// of statements, and the bodies of a group draw statements again one level deeper. The choices
// come from one random engine, so adding or reordering a draw changes the rest of the text for a
// given seed. The marker counter goes by reference through every branch, taken or not, so no
// marker repeats while the caller keeps the counter. The name counts and maxStatements must be at
// least 1, because a bound of 0 wraps round in the draw.
ConditionalGenerator::ConditionalGenerator(std::uint32_t seed, GeneratorLimits limits)
    : limits_(limits), random_(seed) {}

void ConditionalGenerator::appendCase(std::string& text, unsigned& nextMarker) {
    for (unsigned i = 0; i < limits_.valueNames; ++i)
        text += "#undef " + valueName(i) + "\n";
    for (unsigned i = 0; i < limits_.flagNames; ++i)
        text += "#undef " + flagName(i) + "\n";
    statements(text, 0, nextMarker);
}

void ConditionalGenerator::statements(std::string& text, unsigned depth, unsigned& nextMarker) {
    const unsigned count = 1 + below(limits_.maxStatements);
    for (unsigned i = 0; i < count; ++i)
        statement(text, depth, nextMarker);
}

void ConditionalGenerator::statement(std::string& text, unsigned depth, unsigned& nextMarker) {
    // Groups grow rarer with depth, so that a case stays a few dozen lines long.
    const unsigned pick = below(100);
    // Groups take 40 percent of the picks at depth 0 and 16 at depth 3; markers fill the rest up
    // to 70. The subtraction is unsigned and reaches 0 at depth 5, so maxDepth must not exceed 6.
    if (depth < limits_.maxDepth && pick < 40 - 8 * depth)
        group(text, depth, nextMarker);
    else if (pick < 70)
        text += markerName(nextMarker++) + "\n";
    else
        text += definition() + "\n";
}

void ConditionalGenerator::group(std::string& text, unsigned depth, unsigned& nextMarker) {
    const unsigned opening = below(4);
    if (opening == 0)
        text += "#ifdef " + (chance(50) ? valueName(below(limits_.valueNames)) : flagName(below(limits_.flagNames)));
    else if (opening == 1)
        text += "#ifndef " + (chance(50) ? valueName(below(limits_.valueNames)) : flagName(below(limits_.flagNames)));
    else
        text += "#if " + expression(limits_.maxExpressionDepth);
    text += "\n";
    statements(text, depth + 1, nextMarker);
    for (unsigned elif = chance(40) ? 1 + below(2) : 0; elif > 0; --elif) {
        text += elifLine() + "\n";
        statements(text, depth + 1, nextMarker);
    }
    if (chance(50)) {
        text += "#else\n";
        statements(text, depth + 1, nextMarker);
    }
    text += "#endif\n";
}

std::string ConditionalGenerator::elifLine() { return "#elif " + expression(limits_.maxExpressionDepth); }

std::string ConditionalGenerator::definition() {
    if (chance(30))
        return "#undef " + (chance(60) ? valueName(below(limits_.valueNames)) : flagName(below(limits_.flagNames)));
    if (chance(30))
        return "#define " + flagName(below(limits_.flagNames));
    const unsigned index = below(limits_.valueNames);
    return "#define " + valueName(index) + " " + valueBody(index);
}

std::string ConditionalGenerator::valueBody(unsigned index) {
    // Q0 has to be a literal, having no lower name to refer to. The range at most doubles with
    // each index: with literals up to 20, Q1 stays within 40 of zero and Q5 within 640.
    if (index == 0 || chance(50))
        return std::to_string(below(limits_.maxLiteral + 1));
    const std::string left = chance(50) ? valueName(below(index)) : std::to_string(below(limits_.maxLiteral + 1));
    const std::string right = valueName(below(index));
    return "(" + left + (chance(50) ? " + " : " - ") + right + ")";
}

std::string ConditionalGenerator::expression(unsigned depth) {
    // Depth falls by one with each nested call, and at 0 primary() ends the recursion.
    if (depth == 0 || chance(25))
        return primary();
    const unsigned pick = below(100);
    if (pick < 10)
        return "(" + expression(depth - 1) + ")";
    // The operand is a primary or stands in parentheses, so the operator covers all of it: `! (1 +
    // 2)`, not `! 1 + 2`.
    if (pick < 20)
        return std::string(chance(50) ? "!" : "-") + " " + (chance(50) ? primary() : "(" + expression(depth - 1) + ")");
    // `/` and `*` take a small literal on their right: no division by zero, no product that
    // leaves 32 bits.
    if (pick < 27)
        return expression(depth - 1) + " / " + std::to_string(1 + below(9));
    if (pick < 34)
        return expression(depth - 1) + " * " + std::to_string(below(10));
    static const char* const kOperators[] = {"+", "-", "&&", "||", "==", "!=", "<", "<=", ">", ">="};
    return expression(depth - 1) + " " + kOperators[below(10)] + " " + expression(depth - 1);
}

std::string ConditionalGenerator::primary() {
    const unsigned pick = below(100);
    if (pick < 35)
        return std::to_string(below(limits_.maxLiteral + 1));
    if (pick < 70)
        return valueName(below(limits_.valueNames));
    const std::string name = chance(50) ? valueName(below(limits_.valueNames)) : flagName(below(limits_.flagNames));
    return chance(50) ? "defined(" + name + ")" : "defined " + name;
}

} // namespace znl::testing
