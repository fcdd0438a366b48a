#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Seals small secrets with a key of the user's own: a random key kept in a
// file only the user can read (folder 0700, file 0600). A key file that is a
// link, belongs to someone else or is open to others is never used: sealing
// puts a new key in its place. A sealed blob is the random nonce followed by
// the authenticated ciphertext. On Windows the system's data protection seals
// for the user instead: its key lives with the user's account, the blob is the
// system's own, and no key file is made or read there.
class SecretBox
{
public:
    struct Result
    {
        std::optional<QByteArray> bytes;
        QString error; // set when bytes is empty
        QString notice; // something the user should know although it worked
    };

    explicit SecretBox(QString keyFile = defaultKeyFile());

    // <user data folder>/VX DodiRaderi/options.key; empty on Windows, where
    // the key is the system's and a key file given is not used.
    static QString defaultKeyFile();

    // Makes the key on first use.
    Result seal(const QByteArray &plain);
    // Makes a key only in place of an unsafe one: a blob sealed under a lost
    // key stays unreadable.
    Result open(const QByteArray &blob);

    QString keyFile() const { return m_keyFile; }

private:
    enum class KeyState { Ok, Missing, Damaged, Unsafe, Unreadable };
    std::optional<QByteArray> loadKey(QString *error, KeyState *state) const;
    void tightenFolder() const;
    std::optional<QByteArray> makeKey(QString *error);

    QString m_keyFile;
};
