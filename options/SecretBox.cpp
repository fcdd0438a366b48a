/*
 * Seals and opens small secrets with libsodium's secretbox under a key read from a per-user file.
 * seal() and open() each start the library, then get the key through loadKey(), which checks the
 * file's kind, owner, permission bits and exact length and reports a KeyState. seal() replaces a
 * key found missing, damaged or unsafe through makeKey(), while open() replaces only an unsafe
 * one, since a new key cannot open an old blob. Each loaded key is wiped from memory after use.
 */
#include "SecretBox.h"

#include "catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <sodium.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr auto ownerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

bool sodiumReady(QString *error)
{
    // sodium_init returns 1 when already started, so calling it on every seal and open is
    // harmless; only a negative value means no crypto.
    if (sodium_init() >= 0)
        return true;
    *error = Catalogue::text("SecretBoxNoCrypto");
    return false;
}

} // namespace

SecretBox::SecretBox(QString keyFile) : m_keyFile(std::move(keyFile)) { }

QString SecretBox::defaultKeyFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/VX DodiRaderi/options.key");
}

void SecretBox::tightenFolder() const
{
    // Only a folder of our own; the key's folder is closed to others each time.
    const QByteArray folder = QFile::encodeName(QFileInfo(m_keyFile).absolutePath());
    struct stat st;
    // The folder is changed only when it is a real directory, not a link, owned by the effective
    // user and with some group or other bits set.
    if (::lstat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 077) != 0)
        ::chmod(folder.constData(), 0700);
}

std::optional<QByteArray> SecretBox::loadKey(QString *error, KeyState *state) const
{
    tightenFolder();
    // Never through a link, and non-blocking: a FIFO in the key's place must
    // not stop the program.
    const int fd = ::open(QFile::encodeName(m_keyFile).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        // A missing file can be made, a link (ELOOP under O_NOFOLLOW) is unsafe, and any other
        // error, such as a denied permission, is Unreadable, which seal() reports instead of
        // replacing.
        if (e == ENOENT) {
            *state = KeyState::Missing;
            *error = Catalogue::text("SecretBoxKeyMissing").arg(m_keyFile);
        } else if (e == ELOOP) {
            *state = KeyState::Unsafe;
            *error = Catalogue::text("SecretBoxKeyLink").arg(m_keyFile);
        } else {
            *state = KeyState::Unreadable;
            *error = Catalogue::text("SecretBoxKeyUnopened")
                             .arg(m_keyFile, QString::fromLocal8Bit(std::strerror(e)));
        }
        return std::nullopt;
    }
    const auto fail = [&](KeyState kind, const QString &why) {
        ::close(fd);
        *state = kind;
        *error = why;
        return std::optional<QByteArray>();
    };
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return fail(KeyState::Damaged, Catalogue::text("SecretBoxKeyDamaged").arg(m_keyFile));
    // A key owned by another user or open to group or others counts as unsafe, so callers replace
    // it.
    if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return fail(KeyState::Unsafe, Catalogue::text("SecretBoxKeyExposed").arg(m_keyFile));
    // One byte more than a key is read so an overlong file shows: with a 32-byte key, a 32-byte
    // file gives 32, a 40-byte file stops at 33 and a 20-byte file at 20, the last two being
    // damaged.
    QByteArray key(crypto_secretbox_KEYBYTES + 1, '\0');
    qsizetype got = 0;
    while (got < key.size()) {
        const ssize_t n = ::read(fd, key.data() + got, size_t(key.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    if (got != qsizetype(crypto_secretbox_KEYBYTES)) {
        sodium_memzero(key.data(), key.size());
        *state = KeyState::Damaged;
        *error = Catalogue::text("SecretBoxKeyDamaged").arg(m_keyFile);
        return std::nullopt;
    }
    key.truncate(got);
    *state = KeyState::Ok;
    return key;
}

std::optional<QByteArray> SecretBox::makeKey(QString *error)
{
    const QString folder = QFileInfo(m_keyFile).absolutePath();
    QDir dir;
    // Only the last folder gets owner-only bits; an existing one is left to tightenFolder().
    if (!dir.exists(folder)) {
        dir.mkpath(QFileInfo(folder).absolutePath());
        dir.mkdir(folder, ownerOnlyFolder);
    }
    tightenFolder();

    // Written beside the final name (QTemporaryFile makes it 0600) and renamed
    // into place, so no reader ever sees half a key.
    QTemporaryFile tmp(m_keyFile + QStringLiteral(".XXXXXX"));
    if (!tmp.open()) {
        *error = Catalogue::text("SecretBoxKeyNotMade").arg(m_keyFile, tmp.errorString());
        return std::nullopt;
    }
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(key.data()));
    if (tmp.write(key) != key.size() || !tmp.flush()) {
        *error = Catalogue::text("SecretBoxKeyNotMade").arg(m_keyFile, tmp.errorString());
        return std::nullopt;
    }
    tmp.close();
    QFile::remove(m_keyFile); // a damaged key opens nothing; a fresh one takes its place
    tmp.setAutoRemove(false);
    if (!tmp.rename(m_keyFile)) {
        tmp.remove();
        // Another copy of the program may have made it a moment ago.
        KeyState state;
        return loadKey(error, &state);
    }
    return key;
}

SecretBox::Result SecretBox::seal(const QByteArray &plain)
{
    Result r;
    if (!sodiumReady(&r.error))
        return r;
    KeyState state;
    auto key = loadKey(&r.error, &state);
    // A missing, damaged or unsafe key is replaced; one we may not read is reported.
    if (state == KeyState::Unsafe)
        r.notice = Catalogue::text("SecretBoxNewKeySealed").arg(r.error);
    // Unreadable is not in this list, so a key that exists but cannot be read is never replaced
    // and its error is returned.
    if (state == KeyState::Missing || state == KeyState::Damaged || state == KeyState::Unsafe)
        key = makeKey(&r.error);
    if (!key)
        return r;
    // A replacement key succeeded, so the loading error no longer applies.
    r.error.clear();

    // With libsodium's 24-byte nonce and 16-byte MAC, a 10-byte password gives a 50-byte blob.
    QByteArray blob(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(blob.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(plain.constData()), plain.size(),
                          nonce, reinterpret_cast<const unsigned char *>(key->constData()));
    sodium_memzero(key->data(), key->size());
    r.bytes = blob;
    return r;
}

SecretBox::Result SecretBox::open(const QByteArray &blob)
{
    Result r;
    if (!sodiumReady(&r.error))
        return r;
    // Shorter than nonce plus MAC (40 bytes) cannot hold even an empty secret.
    if (blob.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) {
        r.error = Catalogue::text("SecretBoxDataCut");
        return r;
    }
    KeyState state;
    auto key = loadKey(&r.error, &state);
    if (!key) {
        // What was sealed with it is lost either way; the next seal must not use it.
        QString why;
        if (state == KeyState::Unsafe && makeKey(&why))
            r.error = Catalogue::text("SecretBoxNewKeyMade").arg(r.error);
        return r;
    }
    const auto *nonce = reinterpret_cast<const unsigned char *>(blob.constData());
    const auto *cipher = nonce + crypto_secretbox_NONCEBYTES;
    // Continuing the example, a 50-byte blob gives a cipherSize of 26 and a 10-byte plaintext.
    const qsizetype cipherSize = blob.size() - qsizetype(crypto_secretbox_NONCEBYTES);
    QByteArray plain(cipherSize - qsizetype(crypto_secretbox_MACBYTES), '\0');
    const int failed = crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char *>(plain.data()), cipher, cipherSize, nonce,
            reinterpret_cast<const unsigned char *>(key->constData()));
    sodium_memzero(key->data(), key->size());
    // A nonzero result means the MAC did not verify, from a wrong key or an altered blob, and no
    // plaintext is returned.
    if (failed) {
        r.error = Catalogue::text("SecretBoxWrongKey");
        return r;
    }
    r.bytes = plain;
    return r;
}
