#pragma once

#include "VXDialog.h"

#include <QPointer>
#include <QTextCursor>

#include <memory>

namespace Ui {
class TSpellingF;
}

class SpellChecker;
class TMemo;

// The walk through the page's misspelt words, from the caret round to it
// again, each selected in the page as it comes.
class TSpellingF : public VXDialog
{
    Q_OBJECT
public:
    TSpellingF(TMemo *page, SpellChecker *checker, QWidget *parent = nullptr);
    ~TSpellingF() override;

    // Shows the dialog at the first misspelt word; with none, says so at once.
    void start();
    // The word being shown, selected in the page; null once the walk is over.
    QTextCursor currentWord() const { return m_word; }

    static constexpr int MaxSuggestions = 10;

    static QString finishedText();

public slots:
    void ButtonReplaceClick();
    void ButtonSkipClick();
    void ButtonSkipAllClick();
    void ButtonAddClick();
    void ButtonCloseClick();
    void ListSuggestionsClick();

private:
    // Goes to the first misspelt word from position on; false at the end of the walk.
    bool findFrom(int position);
    void show(const QTextCursor &word);
    void suggested(const QString &word);
    void showSuggestions(const QStringList &suggestions);
    QString replacement() const;
    void next(int position);

    std::unique_ptr<Ui::TSpellingF> ui;
    QPointer<TMemo> m_page;
    SpellChecker *m_checker;
    QTextCursor m_word;
    QTextCursor m_start; // where the walk began; moves with edits
    bool m_wrapped = false;
};
