#include "SecretBox.h"

#include "fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <sodium.h>

namespace {

constexpr auto ownerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

bool sodiumReady(QString *error)
{
    if (sodium_init() >= 0)
        return true;
    *error = QStringLiteral("The encryption library could not be started.");
    return false;
}

} // namespace

SecretBox::SecretBox(QString keyFile) : m_keyFile(std::move(keyFile)) {}

QString SecretBox::defaultKeyFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/VX DodiRaderi/options.key");
}

std::optional<QByteArray> SecretBox::loadKey(QString *error) const
{
    if (!QFileInfo::exists(m_keyFile)) {
        *error = QStringLiteral("The key file \"%1\" is missing.").arg(m_keyFile);
        return std::nullopt;
    }
    // Regular files only: a FIFO in the key's place must not stop the program.
    QByteArray key;
    if (const auto reason = FileIO::readRegular(m_keyFile, 1 << 20, key)) {
        *error = QStringLiteral("Cannot open file \"%1\". %2").arg(m_keyFile, *reason);
        return std::nullopt;
    }
    if (key.size() != int(crypto_secretbox_KEYBYTES)) {
        sodium_memzero(key.data(), key.size());
        *error = QStringLiteral("The key file \"%1\" is damaged.").arg(m_keyFile);
        return std::nullopt;
    }
    return key;
}

std::optional<QByteArray> SecretBox::makeKey(QString *error)
{
    const QString folder = QFileInfo(m_keyFile).absolutePath();
    QDir dir;
    if (!dir.exists(folder)) {
        dir.mkpath(QFileInfo(folder).absolutePath());
        dir.mkdir(folder, ownerOnlyFolder);
    }
    // A folder made by someone else is closed to others all the same.
    QFile::setPermissions(folder, ownerOnlyFolder);

    // Written beside the final name (QTemporaryFile makes it 0600) and renamed
    // into place, so no reader ever sees half a key.
    QTemporaryFile tmp(m_keyFile + QStringLiteral(".XXXXXX"));
    if (!tmp.open()) {
        *error = QStringLiteral("Cannot create file \"%1\". %2").arg(m_keyFile, tmp.errorString());
        return std::nullopt;
    }
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(key.data()));
    if (tmp.write(key) != key.size() || !tmp.flush()) {
        *error = QStringLiteral("Cannot create file \"%1\". %2").arg(m_keyFile, tmp.errorString());
        return std::nullopt;
    }
    tmp.close();
    QFile::remove(m_keyFile); // a damaged key opens nothing; a fresh one takes its place
    tmp.setAutoRemove(false);
    if (!tmp.rename(m_keyFile)) {
        tmp.remove();
        // Another copy of the program may have made it a moment ago.
        return loadKey(error);
    }
    return key;
}

SecretBox::Result SecretBox::seal(const QByteArray &plain)
{
    Result r;
    if (!sodiumReady(&r.error))
        return r;
    auto key = loadKey(&r.error);
    // Only a missing or damaged key is replaced; one we may not read is reported.
    const QFileInfo file(m_keyFile);
    if (!key && (!file.exists() || file.size() != qint64(crypto_secretbox_KEYBYTES)))
        key = makeKey(&r.error);
    if (!key)
        return r;
    r.error.clear();

    QByteArray blob(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(blob.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(plain.constData()),
                          plain.size(), nonce,
                          reinterpret_cast<const unsigned char *>(key->constData()));
    sodium_memzero(key->data(), key->size());
    r.bytes = blob;
    return r;
}

SecretBox::Result SecretBox::open(const QByteArray &blob) const
{
    Result r;
    if (!sodiumReady(&r.error))
        return r;
    if (blob.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) {
        r.error = QStringLiteral("The sealed data is too short.");
        return r;
    }
    auto key = loadKey(&r.error);
    if (!key)
        return r;
    const auto *nonce = reinterpret_cast<const unsigned char *>(blob.constData());
    const auto *cipher = nonce + crypto_secretbox_NONCEBYTES;
    const qsizetype cipherSize = blob.size() - qsizetype(crypto_secretbox_NONCEBYTES);
    QByteArray plain(cipherSize - qsizetype(crypto_secretbox_MACBYTES), '\0');
    const int failed = crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char *>(plain.data()), cipher, cipherSize, nonce,
            reinterpret_cast<const unsigned char *>(key->constData()));
    sodium_memzero(key->data(), key->size());
    if (failed) {
        r.error = QStringLiteral("The sealed data does not open with this user's key.");
        return r;
    }
    r.bytes = plain;
    return r;
}
