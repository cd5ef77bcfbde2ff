#pragma once

// What the pool tree and the exam list ask of the question preview pane:
// show a pool entry, show an exam row, or show nothing.

#include <QString>

struct CExamRow;

class IPoolPreview
{
public:
    virtual ~IPoolPreview() = default;
    virtual void ShowPoolEntry(const QString& poolPath, const QString& ident) = 0;
    virtual void ShowRow(const CExamRow& row) = 0;
    virtual void ShowNothing() = 0;
};
