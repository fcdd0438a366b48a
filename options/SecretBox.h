#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Seals small secrets with a key of the user's own: a random key kept in a
// file only the user can read (folder 0700, file 0600). A sealed blob is the
// random nonce followed by the authenticated ciphertext.
class SecretBox
{
public:
    struct Result
    {
        std::optional<QByteArray> bytes;
        QString error; // set when bytes is empty
    };

    explicit SecretBox(QString keyFile = defaultKeyFile());

    static QString defaultKeyFile(); // <user data folder>/VX DodiRaderi/options.key

    // Makes the key on first use.
    Result seal(const QByteArray &plain);
    // Never makes a key: a blob sealed under a lost key stays unreadable.
    Result open(const QByteArray &blob) const;

    QString keyFile() const { return m_keyFile; }

private:
    std::optional<QByteArray> loadKey(QString *error) const;
    std::optional<QByteArray> makeKey(QString *error);

    QString m_keyFile;
};
