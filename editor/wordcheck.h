#pragma once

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

    // Pending: not known yet; changed() follows once it is.
    virtual Verdict verdict(const QString &word) = 0;
    virtual QStringList suggestions(const QString &word, int max) = 0;
    virtual void addWord(const QString &word) = 0;

signals:
    // Verdicts came in or changed; what shows should be painted again.
    void changed();
};
