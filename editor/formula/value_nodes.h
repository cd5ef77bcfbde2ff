#pragma once

// Variables, constants and numbers: nodes with an editable text and three
// stored values that only files use.

#include "editor/formula/node.h"

class CValueNode : public CNode
{
public:
    using CNode::CNode;

    // A face of "Symbol" (a Greek letter) survives a change of the format set.
    void ApplyFormat(const CBinTreeFormat* format) override;
    void SerializeNode(CArchive& ar, CBinTree& tree) override;

    double m_storedValue = 0.0;
    int32_t m_storedFirst = 1;
    int32_t m_storedSecond = 1;
};

class CVariableNode : public CValueNode
{
public:
    CVariableNode()
        : CValueNode(27)
    {
    }
};

class CConstantNode : public CValueNode
{
public:
    explicit CConstantNode(uint16_t type = 26)
        : CValueNode(type)
    {
    }
};

class CNumberNode : public CValueNode
{
public:
    CNumberNode()
        : CValueNode(11)
    {
    }
};

class CInfinityNode : public CConstantNode
{
public:
    CInfinityNode()
        : CConstantNode(38)
    {
    }
};

class CPlanckNode : public CConstantNode
{
public:
    CPlanckNode()
        : CConstantNode(39)
    {
    }
};

class CLambdaNode : public CConstantNode
{
public:
    CLambdaNode()
        : CConstantNode(40)
    {
    }
};
