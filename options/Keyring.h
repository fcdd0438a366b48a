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

    // Whether a keyring service answers at all.
    virtual bool available() = 0;
    virtual Result read(const QString &key) = 0;
    virtual Result write(const QString &key, const QString &secret) = 0;
};

// The desktop's keyring through QtKeychain (Secret Service on Linux, the
// system's own store elsewhere). Its jobs are asynchronous; each is waited for
// in a local event loop bounded by a timeout, so a keyring that hangs costs a
// few seconds at most, never a frozen program.
class DesktopKeyring : public Keyring
{
public:
    explicit DesktopKeyring(QString service, int timeoutMs = 15000);

    bool available() override;
    Result read(const QString &key) override;
    Result write(const QString &key, const QString &secret) override;

private:
    QString m_service;
    int m_timeoutMs;
    std::optional<bool> m_available;
};
