#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>

class QAction;
class QMenu;
class SpellChecker;
class TMemo;

// The page editor's context menu over a misspelt word: up to five
// suggestions and the add-to-dictionary item above the menu's own items,
// for as long as this object lives. Suggestions not made yet show as a
// disabled item until they come.
class SpellingMenu
{
public:
    static constexpr int MaxSuggestions = 5;

    // Adds nothing without a checker or where the point is on no misspelt word.
    SpellingMenu(QMenu *menu, TMemo *memo, SpellChecker *checker, const QPoint &point,
                 QAction *addWord);
    ~SpellingMenu(); // takes the items out again

    SpellingMenu(const SpellingMenu &) = delete;
    SpellingMenu &operator=(const SpellingMenu &) = delete;

private:
    QPointer<QMenu> m_menu;
    QList<QAction *> m_added; // owned here
    QPointer<QAction> m_addWord;
    QList<QMetaObject::Connection> m_connections;
};
