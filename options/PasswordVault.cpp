#include "PasswordVault.h"

#include "Keyring.h"
#include "SecretBox.h"
#include "catalogue.h"

namespace {

QString unreadable(const QString &reason)
{
    return Catalogue::text("PasswordUnreadable").arg(reason);
}

} // namespace

PasswordVault::PasswordVault(Keyring &keyring, SecretBox &box, QString keyringKey)
    : m_keyring(keyring), m_box(box), m_key(std::move(keyringKey))
{
}

PasswordVault::Opened PasswordVault::open(const QVariant &stored, bool inKeyring)
{
    Opened o;
    m_inKeyring = false;
    m_unreadable = false;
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
        else if (r.status == Keyring::Status::Failed && inKeyring)
            o.error = unreadable(r.error);
        // Nothing in it reads back as the empty password too.
        m_inKeyring = r.status != Keyring::Status::Failed;
        // A store written before the keyring was noted in it may still have a
        // password there: left as it is, though nobody is told.
        m_unreadable = r.status == Keyring::Status::Failed;
    } else if (inKeyring) {
        o.error = unreadable(Catalogue::text("KeyringNoAnswer"));
    }
    m_unreadable = m_unreadable || !o.error.isEmpty();
    m_opened = o.password;
    m_held = o.password;
    return o;
}

void PasswordVault::hand(const QString &password)
{
    if (password == m_held)
        return;
    if (!m_keyring.available())
        return;
    if (m_keyring.write(m_key, password).status != Keyring::Status::Ok)
        return; // the secret box keeps it at the end of the run
    m_inKeyring = true;
    m_held = password;
    m_unreadable = false;
}

PasswordVault::Kept PasswordVault::keep(const QString &password)
{
    Kept k;
    if (m_unreadable && password == m_opened)
        return k;
    if (m_inKeyring && password == m_held) {
        k.action = Action::Remove;
        return k;
    }
    const auto sealed = m_box.seal(password.toUtf8());
    k.notice = sealed.notice;
    if (sealed.bytes) {
        k.action = Action::Store;
        k.blob = *sealed.bytes;
    } else {
        k.error = Catalogue::text("PasswordNotSaved").arg(sealed.error);
    }
    return k;
}
