#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class CNode;

// Kind codes of formula nodes as files store them.
namespace FormulaKind {
enum : uint16_t {
    Node = 1, Division, NthRoot, SquareRoot, PowerTo, PlaceHolder, Brace, Plus, Minus, Times,
    Number, Equation, PartialDerivative, Derivative, Sum, Prod, Range, Integral, Integrand, Func,
    ExtFunc, UserFunc, Poison, Index, Vector, Constant, Variable, Limes, Operator, Binomial,
    Matrix, Line, Element, Nabla, Laplace, Cross, Arrow, Infinity, Planck, Lambda, Label,
};
inline constexpr uint16_t Last = Label;
} // namespace FormulaKind

// One row of the kind table: the class a code makes and its construction values.
struct FormulaKindInfo
{
    uint16_t code;
    const char* className;
    const char16_t* text; // characters of the face's own character set
    const char* name;
    int32_t rank;
    uint32_t flags;
    int32_t leftLevelStep;
    int32_t rightLevelStep;
    int styleRecord; // 1 to 8 of the format set
    std::unique_ptr<CNode> (*make)();
};

// The row of a code 1 to 41; null for any other code.
const FormulaKindInfo* FindFormulaKind(uint16_t code);

// The factory: the class of the code with its construction values (a plain
// node keeping the code for an unknown one), with the global format set applied.
std::unique_ptr<CNode> CreateFormulaNode(uint16_t code);
