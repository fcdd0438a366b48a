#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Colours the markup: delimiters red, keywords blue with a dotted orange
// underline, numbers green, other words black.
class MarkupHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit MarkupHighlighter(QTextDocument *document);

    static QColor delimiterColor() { return QColor(255, 0, 0); }
    static QColor keywordColor() { return QColor(0, 0, 255); }
    static QColor keywordUnderlineColor() { return QColor(255, 128, 0); }
    static QColor numberColor() { return QColor(0, 128, 0); }
    static QColor wordColor() { return QColor(0, 0, 0); }

protected:
    void highlightBlock(const QString &text) override;

private:
    QTextCharFormat m_delimiter, m_keyword, m_number, m_word;
};
