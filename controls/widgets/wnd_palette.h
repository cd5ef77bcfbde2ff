#pragma once

// The character palette: ten by ten cells of the characters a font can
// show, optionally limited to Unicode ranges an XML element lists; the user
// picks one by mouse or keyboard and the dialog reads it as an HTML
// character reference "&#X%04X;". Only code points up to U+FFFF are shown.

#include <QList>
#include <QString>
#include <QWidget>

#include <bitset>
#include <optional>

class CDialog;
class XmlNode;
class QScrollBar;

// One flag per code point 0 to 65535.
class CCharSet
{
public:
    static constexpr int kSize = 0x10000;

    // Sets the flags of first..last (clipped to U+FFFF; nothing when first > last).
    void SetRange(int first, int last);
    void Set(int codePoint) { if (codePoint >= 0 && codePoint < kSize) m_bits.set(size_t(codePoint)); }
    bool Test(int codePoint) const { return codePoint >= 0 && codePoint < kSize && m_bits.test(size_t(codePoint)); }
    static void Intersect(const CCharSet& a, const CCharSet& b, CCharSet& result);
    // The next set (clear) flag at or after the position; -1 when none.
    int NextSet(int from) const;
    int NextClear(int from) const;
    size_t Count() const { return m_bits.count(); }

private:
    std::bitset<kSize> m_bits;
};

struct CCharRange
{
    int first = 0;
    int last = 0;
};

class CWndPalette : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kColumns = 10;
    static constexpr int kRows = 10;

    explicit CWndPalette(QWidget* parent = nullptr);

    // Takes the place, style and id of the dialog's placeholder control,
    // which goes. False when the dialog has no such control.
    bool CreateFromDlgItem(uint32_t controlId, CDialog& dialog);

    // A different face: its coverage is computed again. Call LoadRanges or
    // SetRanges afterwards to rebuild the table.
    void SetFaceName(const QString& face);
    const QString& GetFaceName() const { return m_faceName; }
    // The "range" children ("first", "last": hexadecimal) of the element.
    void LoadRanges(const XmlNode& element);
    // With ranges: the characters of the ranges the font covers; without:
    // every character the font covers.
    void SetRanges(const std::optional<QList<CCharRange>>& ranges);

    // "&#X%04X;" of the selected cell; empty when nothing is selected.
    QString GetSelectedCharRef() const;

    int GetCharCount() const { return m_total; }
    // The character number n of the table (0 past its end).
    int CharAt(int n) const;
    int GetRunCount() const { return int(m_runs.size()); }
    int GetFirst() const { return m_first; }
    int GetSelected() const { return m_selected; }
    QRect CellRect(int cell) const;
    QScrollBar* ScrollBar() const { return m_scroll; }

signals:
    // The selection changed by key or click, or Space was released (the
    // parent's command with code 0).
    void selectionChanged();

protected:
    // The code points the face covers; the default asks the font.
    virtual void ComputeCoverage(const QString& face, CCharSet& coverage) const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Run
    {
        int first;
        int count;
    };
    void BuildRuns(const CCharSet& set);
    int MaxScroll() const;
    void ScrollToRow(int row);
    void Select(int cell, bool notify);
    int CellAt(QPoint point) const;
    int CellWidth() const;
    int CellHeight() const;
    QString RefOf(int codePoint) const;

    QScrollBar* m_scroll;
    QString m_faceName = QStringLiteral("Arial Unicode MS");
    CCharSet m_coverage;
    QList<Run> m_runs;
    int m_total = 0;
    int m_first = 0;
    int m_selected = -1;
    bool m_spacePressed = false;
    bool m_tracking = false;
    int m_pressedCell = -1;
    int m_selectedBeforePress = -1;
};
