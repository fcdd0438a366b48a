#include "PasswordVault.h"

#include "Keyring.h"
#include "SecretBox.h"

namespace {

QString unreadable(const QString &reason)
{
    return QStringLiteral("The saved password could not be read (%1) and is left empty; "
                          "type it again in the options.")
            .arg(reason);
}

} // namespace

PasswordVault::PasswordVault(Keyring &keyring, SecretBox &box, QString keyringKey)
    : m_keyring(keyring), m_box(box), m_key(std::move(keyringKey))
{
}

PasswordVault::Opened PasswordVault::open(const QVariant &stored, bool savedBefore)
{
    Opened o;
    if (stored.typeId() == QMetaType::QString) {
        o.password = stored.toString();
    } else if (stored.typeId() == QMetaType::QByteArray) {
        const auto plain = m_box.open(stored.toByteArray());
        if (plain.bytes)
            o.password = QString::fromUtf8(*plain.bytes);
        else
            o.error = unreadable(plain.error);
    } else if (m_keyring.available()) {
        const auto r = m_keyring.read(m_key);
        if (r.status == Keyring::Status::Ok)
            o.password = r.secret;
        else if (r.status == Keyring::Status::Failed)
            o.error = unreadable(r.error);
    } else if (savedBefore) {
        o.error = unreadable(QStringLiteral("no keyring answers"));
    }
    m_unreadable = !o.error.isEmpty();
    m_opened = o.password;
    return o;
}

PasswordVault::Kept PasswordVault::keep(const QString &password)
{
    Kept k;
    if (m_unreadable && password == m_opened)
        return k;
    if (m_keyring.available()) {
        const auto r = m_keyring.write(m_key, password);
        if (r.status == Keyring::Status::Ok) {
            k.action = Action::Remove;
            return k;
        }
        // A keyring that refuses this time: the secret box still keeps it safe.
    }
    const auto sealed = m_box.seal(password.toUtf8());
    if (sealed.bytes) {
        k.action = Action::Store;
        k.blob = *sealed.bytes;
    } else {
        k.error = QStringLiteral("The password could not be saved: %1").arg(sealed.error);
    }
    return k;
}
