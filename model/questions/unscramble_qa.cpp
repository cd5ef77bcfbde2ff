#include "model/questions/unscramble_qa.h"

#include "framework/xml/xml_exchange.h"

#include <QRandomGenerator>

#include <algorithm>
#include <numeric>
#include <vector>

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
    // Fisher-Yates: every order equally likely, in one pass.
    for (uint32_t i = n; i > 1; --i) {
        const uint32_t j = m_random ? m_random(i) % i : QRandomGenerator::global()->bounded(i);
        std::swap(order[i - 1], order[j]);
    }
    for (uint32_t row = 0; row < r; ++row) {
        out += QLatin1String("@qaunscramblerow\r\n");
        for (uint32_t col = 0; col < c; ++col)
            out += QLatin1String("@qaunscramblecell ") + QString::number(order[row * c + col])
                + QLatin1String(".jpg\r\n");
    }
}
