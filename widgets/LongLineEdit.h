#pragma once

#include <QWidget>

// A one-line editable field for texts of any length: it lays out and paints
// only the part in view, so a line of megabytes shows and edits at once,
// where QLineEdit lays out the whole line on every change.
class LongLineEdit : public QWidget
{
    Q_OBJECT
public:
    explicit LongLineEdit(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void clear() { setText(QString()); }

    int cursorPosition() const { return int(m_cursor); }
    void setCursorPosition(int position);
    bool hasSelectedText() const { return m_anchor != m_cursor; }
    QString selectedText() const;
    int selectionStart() const { return int(qMin(m_anchor, m_cursor)); }
    int selectionEnd() const { return int(qMax(m_anchor, m_cursor)); }
    // Selects from anchor to cursor, each clamped to the text.
    void setSelection(int anchor, int cursor);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void selectAll();
    void deselect();
    void copy() const;
    void cut();
    void paste();
    void insert(const QString &text);

signals:
    void textChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    QRect textArea() const;
    QString visibleSlice() const;
    qsizetype positionAt(int x) const;
    void moveCursor(qsizetype position, bool keepAnchor);
    void removeSelection();
    void ensureCursorVisible();

    QString m_text;
    qsizetype m_cursor = 0;
    qsizetype m_anchor = 0;
    qsizetype m_first = 0; // first character in view
};
