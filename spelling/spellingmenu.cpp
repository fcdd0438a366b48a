#include "spellingmenu.h"

#include "Memo.h"
#include "SpellChecker.h"
#include "messages.h"

#include <QAction>
#include <QMenu>

SpellingMenu::SpellingMenu(QMenu *menu, TMemo *memo, SpellChecker *checker, const QPoint &point,
                           QAction *addWord)
    : m_menu(menu), m_addWord(addWord)
{
    if (!menu || !memo || !checker)
        return;
    const QTextCursor word = memo->checkableWordAt(point);
    if (word.isNull() || checker->isRight(word.selectedText()))
        return;
    QAction *before = menu->actions().value(0);
    for (const QString &s : checker->suggestions(word.selectedText(), MaxSuggestions)) {
        auto action = new QAction(s);
        QObject::connect(action, &QAction::triggered, memo,
                         [memo, word, s] { memo->replaceRange(word, s); });
        m_added << action;
    }
    if (addWord) {
        const QString text = word.selectedText();
        m_connections << QObject::connect(
                addWord, &QAction::triggered, memo, [memo, checker, text] {
                    if (const std::optional<QString> failure = checker->addWordToFile(text))
                        Messages::error(memo,
                                        QStringLiteral("Unable to write to %1\n%2")
                                                .arg(checker->userWordsFile(), *failure));
                });
    }
    auto separator = new QAction;
    separator->setSeparator(true);
    menu->insertActions(before, m_added);
    if (addWord)
        menu->insertAction(before, addWord);
    menu->insertAction(before, separator);
    m_added << separator;
}

SpellingMenu::~SpellingMenu()
{
    for (const auto &c : std::as_const(m_connections))
        QObject::disconnect(c);
    if (m_menu && m_addWord && !m_added.isEmpty())
        m_menu->removeAction(m_addWord);
    qDeleteAll(m_added);
}
