/*
 * An in-memory Keyring for tests. Its flags make it report itself absent or refuse reads or writes
 * with an "access denied" failure; entries holds the stored secrets, and the counters record
 * calls.
 */
#pragma once

#include "Keyring.h"

#include <QHash>

// A keyring held in memory that can be told to be absent or to refuse.
class FakeKeyring : public Keyring
{
public:
    bool answers = true;
    bool refuseRead = false;
    bool refuseWrite = false;
    QHash<QString, QString> entries;
    int writes = 0;
    int calls = 0; // of any kind

    bool available() override
    {
        ++calls;
        return answers;
    }

    Result read(const QString &key) override
    {
        ++calls;
        // A refusal is checked before the lookup, so even a stored key fails.
        if (refuseRead)
            return { Status::Failed, {}, QStringLiteral("access denied") };
        if (!entries.contains(key))
            return { Status::NotFound, {}, {} };
        return { Status::Ok, entries.value(key), {} };
    }

    Result write(const QString &key, const QString &secret) override
    {
        ++calls;
        // A refused write still counts.
        ++writes;
        if (refuseWrite)
            return { Status::Failed, {}, QStringLiteral("access denied") };
        entries.insert(key, secret);
        return { Status::Ok, {}, {} };
    }
};
