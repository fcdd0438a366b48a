/*
 * Adds spelling items to an existing context menu for as long as a `SpellingMenu` lives. The
 * constructor puts a separator at the top of the menu, the caller's add-word action above it and
 * suggestion actions above that. When suggestions are not ready yet, a disabled placeholder stands
 * in until the checker's `suggested` signal brings them. The destructor drops the connections,
 * takes the add-word action back out of the menu and deletes what it created.
 */
#include "spellingmenu.h"

#include "Memo.h"
#include "SpellChecker.h"
#include "catalogue.h"
#include "messages.h"

#include <QAction>
#include <QMenu>

SpellingMenu::SpellingMenu(QMenu *menu, TMemo *memo, SpellChecker *checker, const QPoint &point,
                           QAction *addWord)
    : m_menu(menu), m_addWord(addWord)
{
    // With any of these null nothing is added, and the destructor finds `m_added` empty.
    if (!menu || !memo || !checker)
        return;
    const QTextCursor word = memo->checkableWordAt(point);
    // A word the checker accepts gets no items.
    if (word.isNull() || checker->isRight(word.selectedText()))
        return;
    const QString text = word.selectedText();
    // `value(0)` is null for an empty menu, and inserting before a null action appends.
    QAction *before = menu->actions().value(0);
    auto separator = new QAction;
    separator->setSeparator(true);
    m_added << separator;
    menu->insertAction(before, separator);
    if (addWord) {
        // The add-word action belongs to the caller; it is not put in `m_added`, and the
        // destructor removes it from the menu instead of deleting it.
        menu->insertAction(separator, addWord);
        m_connections << QObject::connect(
                addWord, &QAction::triggered, memo, [memo, checker, text] {
                    // `addWordToFile` returns a failure text; the error names the user words file
                    // and that text.
                    if (const std::optional<QString> failure = checker->addWordToFile(text))
                        Messages::error(
                                memo,
                                (Catalogue::text("UserWordsNotWritten") + QStringLiteral("\n%2"))
                                        .arg(checker->userWordsFile(), *failure));
                });
    }
    // Suggestions go above the add-word item when there is one, otherwise above the separator.
    QAction *first = addWord ? addWord : separator;
    const auto addSuggestions = [this, memo, word, first](const QStringList &suggestions) {
        QList<QAction *> actions;
        for (const QString &s : suggestions) {
            auto action = new QAction(s);
            // The memo is the context object, so the connection ends if the memo is destroyed.
            QObject::connect(action, &QAction::triggered, memo,
                             [memo, word, s] { memo->replaceRange(word, s); });
            actions << action;
        }
        m_added << actions;
        m_menu->insertActions(first, actions);
    };
    if (const std::optional<QStringList> made = checker->suggestions(text, MaxSuggestions)) {
        addSuggestions(*made);
        return;
    }
    // They come while the menu is open; the key and the menu never wait for them.
    auto waiting = new QAction(Catalogue::text("SpellingSuggesting"));
    waiting->setEnabled(false);
    m_added << waiting;
    menu->insertAction(first, waiting);
    m_connections << QObject::connect(
            checker, &SpellChecker::suggested, menu,
            [this, checker, text, waiting, addSuggestions](const QString &made) {
                // The placeholder is deleted after the first fill, so a later signal for the same
                // word adds nothing twice.
                if (made != text || !m_added.contains(waiting))
                    return;
                if (const std::optional<QStringList> s = checker->suggestions(text, MaxSuggestions))
                    addSuggestions(*s);
                m_added.removeOne(waiting);
                // Deleting the action also takes it out of the menu.
                delete waiting;
            });
}

SpellingMenu::~SpellingMenu()
{
    // Disconnecting first keeps the lambdas that capture this object from running after it is
    // gone.
    for (const auto &c : std::as_const(m_connections))
        QObject::disconnect(c);
    // A non-empty `m_added` shows the constructor got past its early returns and so inserted the
    // add-word action.
    if (m_menu && m_addWord && !m_added.isEmpty())
        m_menu->removeAction(m_addWord);
    qDeleteAll(m_added);
}
