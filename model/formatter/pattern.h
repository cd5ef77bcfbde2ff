#pragma once

#include <QString>
#include <QStringView>

#include <array>

// One element of a name pattern.
struct PatternElement
{
    enum Kind : int {
        End = 0,
        Literal = 1,      // the text itself
        Field = 2,        // $n
        FieldChar = 3,    // $n[m]
        FieldToAngle = 4, // $<n
        TopicField = 6,   // $name.n
        Constant = 7,     // $(name)
        Escape = 8,       // $!c
    };
    int kind = End;
    QString text;
    int index = 0;  // field index from 0
    int offset = 0; // character offset of FieldChar
};

// A pattern: at most 12 elements.
struct Pattern
{
    static constexpr int kMaxElements = 12;
    std::array<PatternElement, kMaxElements> elements;
    int count = 0;
};

// Reads a pattern at pos (which moves past it). highestField limits the field
// numbers of "$n" elements. Throws CAdException on a bad pattern.
void ParsePattern(QStringView text, qsizetype& pos, Pattern& pattern, int highestField);
// Reads one element; pos is just after its "$". Throws CAdException.
void ParsePatternElement(QStringView text, qsizetype& pos, PatternElement& element, int highestField);
