#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QStringList>

// What the memo asks a spell checker: it answers at once from what it knows
// and checks the rest later, so painting never waits on a dictionary.
class WordCheck : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    enum class Verdict { Right, Wrong, Pending };

    // Pending: not known yet; judged() follows once it is.
    virtual Verdict verdict(const QString &word) = 0;
    // Asked while painting: a checker may judge a new word at once while the
    // deadline allows, so what is typed is underlined in the same paint.
    virtual Verdict verdictWithin(const QString &word, const QDeadlineTimer &deadline)
    {
        Q_UNUSED(deadline);
        return verdict(word);
    }
    virtual void addWord(const QString &word) = 0;

signals:
    // Verdicts changed (other dictionaries, a word added): paint everything again.
    void changed();
    // Words that were pending have verdicts now: paint again where they show.
    void judged();
};
