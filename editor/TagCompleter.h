#pragma once

#include <QObject>

class QCompleter;
class QStandardItemModel;
class TMemo;

// The list of tag words a typed caret opens in the page editor: filtered as
// the word is typed, Enter or Tab writes the whole tag, Escape, a blank, a
// second caret or a click elsewhere closes it and leaves the text as typed.
class TagCompleter : public QObject
{
    Q_OBJECT
public:
    explicit TagCompleter(TMemo *memo);

    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    QCompleter *completer() const { return m_completer; }

protected:
    // The list takes every key while it shows (the toolkit hands the rest to
    // the memo): here the keys that choose or close it, and the command keys
    // it would otherwise keep from the menus.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void typed(const QString &text);
    void follow();
    // Filters the list by what was typed after the caret, shows it or closes it.
    void refresh();
    void take(const QString &word);
    void close();
    // Each word's note in the interface language.
    void retranslate();

    TMemo *m_memo;
    QCompleter *m_completer;
    QStandardItemModel *m_words;
    bool m_enabled = true;
    int m_open = -1; // where the caret that opened the list stands; -1 while none is open
                     // (a list closed by the toolkit leaves it until the next key)
};
