/*
 * Keeps the program's options in QSettings under a fixed organization and application name.
 * Passwords go through a PasswordVault built on a SecretBox and a keyring. The settings object
 * opens on first use, and close() syncs it and drops it, so any read or write after close() opens
 * it again. Writes set a flag, so close() reports a failed save only when something was written. A
 * value of an unexpected type, and a vault error on keeping a password, are raised as
 * std::runtime_error.
 */
#include "OptionsStore.h"

#include "Keyring.h"
#include "SecretBox.h"

#include <QSettings>

#include <stdexcept>

namespace {

const QString organization = QStringLiteral("VX DodiRaderi");

// A missing key gives back the invalid variant. A value whose type is in kinds is returned as it
// is. Any other type throws, naming only the key's last section, so 'a/b/c' is reported as 'c'.
QVariant readValue(QSettings &s, const QString &key, std::initializer_list<QMetaType::Type> kinds)
{
    const QVariant v = s.value(key);
    if (!v.isValid())
        return v;
    for (auto kind : kinds)
        if (v.typeId() == kind)
            return v;
    const QString name = key.section(u'/', -1);
    throw std::runtime_error(QStringLiteral("Invalid data type for '%1'").arg(name).toStdString());
}

} // namespace

// When no keyring is passed in, the store makes a desktop keyring and owns it. The vault is then
// built on whichever keyring is in use.
OptionsStore::OptionsStore(Keyring *keyring)
{
    if (!keyring) {
        m_ownKeyring = std::make_unique<DesktopKeyring>(organization);
        keyring = m_ownKeyring.get();
    }
    m_box = std::make_unique<SecretBox>();
    m_vault
        = std::make_unique<PasswordVault>(*keyring, *m_box, QStringLiteral("Options/Program/P"));
}

OptionsStore::~OptionsStore() = default;

QSettings &OptionsStore::settings()
{
    if (!m_settings)
        m_settings = std::make_unique<QSettings>(organization, QStringLiteral("Options"));
    return *m_settings;
}

// A temporary QSettings gives the path without opening the store's own settings or keeping one
// open.
QString OptionsStore::fileName() const
{
    return QSettings(organization, QStringLiteral("Options")).fileName();
}

std::optional<QString> OptionsStore::readText(const QString &key)
{
    const QVariant v = readValue(settings(), key, { QMetaType::QString });
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

PasswordVault::Opened OptionsStore::readPassword(const QString &key)
{
    const QVariant stored = readValue(settings(), key, { QMetaType::QString, QMetaType::QByteArray });
    // The second argument tells the vault whether the settings hold any key at all.
    return m_vault->open(stored, !settings().allKeys().isEmpty());
}

void OptionsStore::writeText(const QString &key, const QString &value)
{
    m_written = true;
    settings().setValue(key, value);
}

void OptionsStore::writePassword(const QString &key, const QString &password)
{
    m_written = true;
    const auto kept = m_vault->keep(password);
    switch (kept.action) {
    case PasswordVault::Action::Store:
        settings().setValue(key, kept.blob);
        break;
    case PasswordVault::Action::Remove:
        settings().remove(key);
        break;
    // Leave keeps whatever is stored under the key. The call throws only when an error text comes
    // with it.
    case PasswordVault::Action::Leave:
        if (!kept.error.isEmpty())
            throw std::runtime_error(kept.error.toStdString());
        break;
    }
}

QString OptionsStore::close()
{
    if (!m_settings)
        return {};
    m_settings->sync();
    // A status error counts only after a write since the last close(), so a session that only
    // reads never reports one. The flag is then cleared for the next session.
    const bool failed = m_written && m_settings->status() != QSettings::NoError;
    m_written = false;
    const QString path = m_settings->fileName();
    m_settings.reset();
    return failed ? QStringLiteral("Unable to write to %1").arg(path) : QString();
}
