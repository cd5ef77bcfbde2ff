#include "model/questions/unscramble_qa.h"

#include "framework/xml/xml_exchange.h"
#include "model/questions/qa_source.h"

#include <QRandomGenerator>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {
// FNV-1a over the texts and sizes: the same on every run and machine.
quint32 seedOf(const QString& ident, const QString& picture, uint32_t rows, uint32_t columns)
{
    quint32 hash = 2166136261u;
    auto add = [&hash](uint32_t value) {
        hash ^= value;
        hash *= 16777619u;
    };
    for (const QString* text : {&ident, &picture}) {
        for (const QChar c : *text)
            add(c.unicode());
        add(0xFFFFu);
    }
    add(rows);
    add(columns);
    return hash;
}
} // namespace

void CUnscrambleQA::Exchange(CXmlExchange& x)
{
    CItemQA::Exchange(x);
    x.EnterChild(QStringLiteral("unscramble"));
    x.ExchangeText(QStringLiteral("img"), picture);
    x.ExchangeUInt(QStringLiteral("rows"), rows, 0);
    x.ExchangeUInt(QStringLiteral("cols"), columns, 0);
}

void CUnscrambleQA::WriteSource(QString& out) const
{
    CItemQA::WriteSource(out);
    out += QLatin1String("@qaunscramble\r\n");
    const uint32_t r = std::min(rows, kMaxSide);
    const uint32_t c = std::min(columns, kMaxSide);
    const uint32_t n = r * c;
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 1u);
    // Fisher-Yates: every order equally likely, in one pass. Unless a test
    // sets the numbers, they come from the puzzle itself, so the same
    // database always gives the same page; a draw that left every piece in
    // place is turned by one, so the learner always has something to solve.
    QRandomGenerator seeded(seedOf(ident, picture, rows, columns));
    for (uint32_t i = n; i > 1; --i) {
        const uint32_t j = m_random ? m_random(i) % i : seeded.bounded(i);
        std::swap(order[i - 1], order[j]);
    }
    if (!m_random && n > 1 && std::is_sorted(order.begin(), order.end()))
        std::rotate(order.begin(), order.begin() + 1, order.end());
    // Each cell shows the item's picture and the number of its piece; the
    // page cuts that piece out of the picture.
    const QString cellStart = QLatin1String("@qaunscramblecell ") + QaSource::Text(picture, QaSource::Place::AfterTag)
        + QLatin1String(" | ");
    for (uint32_t row = 0; row < r; ++row) {
        out += QLatin1String("@qaunscramblerow\r\n");
        for (uint32_t col = 0; col < c; ++col)
            out += cellStart + QString::number(order[row * c + col]) + QLatin1String("\r\n");
    }
}
