#pragma once

#include <QString>

#include <optional>

// Somewhere outside the program's own files to keep a secret: the desktop's
// keyring. Tests put a stand-in in its place.
class Keyring
{
public:
    enum class Status { Ok, NotFound, Failed };
    struct Result
    {
        Status status = Status::Failed;
        QString secret;
        QString error; // why it failed
    };

    virtual ~Keyring() = default;

    // Whether a keyring answers without asking the user anything: one that
    // could only answer through a prompt (no keyring set up yet, or a locked
    // one) counts as absent.
    virtual bool available() = 0;
    virtual Result read(const QString &key) = 0;
    virtual Result write(const QString &key, const QString &secret) = 0;
};

// The desktop's keyring through QtKeychain (Secret Service on Linux, the
// system's own store elsewhere). On Windows none is asked: it is never
// available there, and the secret box keeps the password. Its jobs are asynchronous; each is waited
// for in a local event loop bounded by a timeout, so a keyring that hangs costs two seconds at
// most, never a frozen program; the secret box takes over then.
class DesktopKeyring : public Keyring
{
public:
    explicit DesktopKeyring(QString service, int timeoutMs = 2000);

    bool available() override;
    Result read(const QString &key) override;
    Result write(const QString &key, const QString &secret) override;

private:
    QString m_service;
    int m_timeoutMs;
    std::optional<bool> m_available;
};
