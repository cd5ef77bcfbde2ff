#pragma once

#include "model/questions/item_qa.h"

#include <functional>

// Image puzzle: a picture cut into rows x columns pieces that the page shows
// shuffled. The item only renders it; it has no logic of its own.
class CUnscrambleQA : public CItemQA
{
public:
    // Pieces drawn per side at most; larger stored values are kept as they are.
    static constexpr uint32_t kMaxSide = 100;

    void Exchange(CXmlExchange& x) override;
    // The pieces in an order drawn from the puzzle (ident, picture, size):
    // the same each time, never the solved one when there are two pieces or
    // more. Each cell names the picture and its piece's number, from 1.
    void WriteSource(QString& text) const override;

    // Random numbers for the shuffle: a number below the bound. Tests set a
    // fixed sequence; unset, a generator seeded from the puzzle is used.
    using RandomSource = std::function<uint32_t(uint32_t bound)>;
    void SetRandomSource(RandomSource source) { m_random = std::move(source); }

    QString picture;
    uint32_t rows = 0;
    uint32_t columns = 0;

private:
    RandomSource m_random;
};
