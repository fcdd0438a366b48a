#pragma once

#include <QStatusBar>

class MarkupCheck;
class QLabel;
class TMemo;

// The main window's status bar: the page's name, the caret's line and
// column, the count of markup problems and the one where the caret stands,
// and the length of the ready text. Its counts follow the interface language.
class StatusPanels : public QStatusBar
{
    Q_OBJECT
public:
    explicit StatusPanels(QWidget *parent = nullptr);

    // Follows the page: its caret, its length and the problems its check holds.
    void watch(TMemo *page, MarkupCheck *check);

    // Panels 0 to 3: the page's name, the caret's line and column, an empty one.
    QLabel *panel(int index) const { return m_panels[index]; }
    // Hidden; the page editor keeps its caret's place in it.
    QLabel *caretLabel() const { return m_caretLabel; }

    void showFileName(const QString &name);
    // The problems' count, and what is wrong where the caret stands; none while
    // the page has no check.
    void showProblems();

protected:
    void changeEvent(QEvent *event) override;

private:
    // Panels 0 to 3, as wide as they were designed, the name's as wide as it needs.
    void addPanels();
    void showCaret(int line, int column);
    // "Символов: N", the ready text's length.
    void showPageLength();

    QLabel *m_panels[4] = {};
    QLabel *m_caretLabel = nullptr;
    QLabel *m_problemCount = nullptr;
    QLabel *m_problemHere = nullptr;
    QLabel *m_lengthLabel = nullptr;
    TMemo *m_page = nullptr;
    MarkupCheck *m_check = nullptr;
    int m_shownLength = -1;
};
