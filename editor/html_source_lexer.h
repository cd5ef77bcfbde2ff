#pragma once

// The colouring of the HTML source view: each line coloured by
// ParseHtmlLine from the state the line before it ended with, which the
// editor keeps as the line's state. With colouring off, all is normal text.

#include <Qsci/qscilexercustom.h>

class CHtmlSourceLexer : public QsciLexerCustom
{
    Q_OBJECT
public:
    explicit CHtmlSourceLexer(QObject* parent = nullptr);

    const char* language() const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    void styleText(int start, int end) override;

    bool IsColouring() const { return m_colouring; }
    // Restyles the whole text when the setting changes.
    void SetColouring(bool colouring);

private:
    bool m_colouring = true;
};
