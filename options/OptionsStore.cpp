#include "OptionsStore.h"

#include "Keyring.h"
#include "SecretBox.h"
#include "fileio.h"

#include <QSettings>
#include <QStandardPaths>

#include <stdexcept>

#ifdef Q_OS_WIN
#include <string>

#include <windows.h>
#endif

namespace {

const QString organization = QStringLiteral("VX DodiRaderi");

// Beside the password's own key: the keyring holds a password, so one that
// does not answer has lost the user something.
QString keyringMark(const QString &passwordKey)
{
    return passwordKey + QStringLiteral("InKeyring");
}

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

#ifdef Q_OS_WIN
// The password is binary data of the registry's own type (REG_BINARY): the
// system's sealed blob as it stands. QSettings reads such a value as text and
// writes bytes as text of its own making, so this one value is read and
// written here. Below HKEY_CURRENT_USER, as QSettings places `key`.
struct RegistryValue
{
    std::wstring subkey;
    std::wstring name;
};

RegistryValue registryValue(const QString &store, const QString &key)
{
    QString subkey = store.section(u'\\', 1);
    if (key.contains(u'/'))
        subkey += u'\\' + key.section(u'/', 0, -2).replace(u'/', u'\\');
    return { subkey.toStdWString(), key.section(u'/', -1).toStdWString() };
}

// Nothing when the value is absent or of another type.
std::optional<QByteArray> readBinary(const QString &store, const QString &key)
{
    const RegistryValue v = registryValue(store, key);
    DWORD size = 0;
    if (::RegGetValueW(HKEY_CURRENT_USER, v.subkey.c_str(), v.name.c_str(), RRF_RT_REG_BINARY,
                       nullptr, nullptr, &size)
        != ERROR_SUCCESS)
        return std::nullopt;
    QByteArray bytes(qsizetype(size), '\0');
    if (::RegGetValueW(HKEY_CURRENT_USER, v.subkey.c_str(), v.name.c_str(), RRF_RT_REG_BINARY,
                       nullptr, bytes.data(), &size)
        != ERROR_SUCCESS)
        return std::nullopt;
    bytes.truncate(qsizetype(size));
    return bytes;
}

bool writeBinary(const QString &store, const QString &key, const QByteArray &bytes)
{
    const RegistryValue v = registryValue(store, key);
    HKEY h = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, v.subkey.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                          nullptr, &h, nullptr)
        != ERROR_SUCCESS)
        return false;
    const bool ok =
            ::RegSetValueExW(h, v.name.c_str(), 0, REG_BINARY,
                             reinterpret_cast<const BYTE *>(bytes.constData()), DWORD(bytes.size()))
            == ERROR_SUCCESS;
    ::RegCloseKey(h);
    return ok;
}
#endif

} // namespace

OptionsStore::OptionsStore(Keyring *keyring)
{
    if (!keyring) {
        m_ownKeyring = std::make_unique<DesktopKeyring>(organization);
        keyring = m_ownKeyring.get();
    }
    m_box = std::make_unique<SecretBox>();
    m_vault =
            std::make_unique<PasswordVault>(*keyring, *m_box, QStringLiteral("Options/Program/P"));
}

OptionsStore::~OptionsStore() = default;

QSettings *OptionsStore::settings()
{
    if (!m_settings && m_refused.isEmpty()) {
        // QSettings would wait forever for a writer to a FIFO and put a file
        // in place of a device: such a store reads as empty and is left alone.
        if (const auto reason = FileIO::specialNode(fileName()))
            m_refused = *reason;
        else
            m_settings = std::make_unique<QSettings>(fileName(), QSettings::NativeFormat);
    }
    return m_settings.get();
}

// Where QSettings(organization, "Options") keeps the options, named without
// making one: that would read the file at once, before it could be checked.
QString OptionsStore::fileName() const
{
#ifdef Q_OS_WIN
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\") + organization
            + QStringLiteral("\\Options");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'
            + organization + QStringLiteral("/Options.conf");
#endif
}

std::optional<QString> OptionsStore::readText(const QString &key)
{
    QSettings *s = settings();
    if (!s)
        return std::nullopt;
    const QVariant v = readValue(*s, key, { QMetaType::QString });
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

PasswordVault::Opened OptionsStore::readPassword(const QString &key)
{
    QSettings *s = settings();
    if (!s)
        return m_vault->open(QVariant(), false);
#ifdef Q_OS_WIN
    if (const auto blob = readBinary(fileName(), key))
        return m_vault->open(*blob, s->value(keyringMark(key)).toBool());
#endif
    const QVariant stored = readValue(*s, key, { QMetaType::QString, QMetaType::QByteArray });
    return m_vault->open(stored, s->value(keyringMark(key)).toBool());
}

void OptionsStore::writeText(const QString &key, const QString &value)
{
    m_written = true;
    if (QSettings *s = settings()) {
        s->setValue(key, value);
        m_values.insert(key, value);
    }
}

void OptionsStore::handPassword(const QString &password)
{
    m_vault->hand(password);
}

void OptionsStore::writePassword(const QString &key, const QString &password)
{
    m_written = true;
    QSettings *s = settings();
    const auto kept = m_vault->keep(password);
    m_notice = kept.notice;
    switch (kept.action) {
    case PasswordVault::Action::Store:
        if (s) {
#ifdef Q_OS_WIN
            if (!writeBinary(fileName(), key, kept.blob))
                m_unwritten = true;
#else
            s->setValue(key, kept.blob);
            m_values.insert(key, kept.blob);
#endif
            s->remove(keyringMark(key));
            m_values.insert(keyringMark(key), QVariant());
        }
        break;
    case PasswordVault::Action::Remove:
        if (s) {
            s->remove(key);
            m_values.insert(key, QVariant());
            // An empty password is no loss when the keyring is gone next time.
            if (password.isEmpty()) {
                s->remove(keyringMark(key));
                m_values.insert(keyringMark(key), QVariant());
            } else {
                s->setValue(keyringMark(key), QStringLiteral("1"));
                m_values.insert(keyringMark(key), QStringLiteral("1"));
            }
        }
        break;
    case PasswordVault::Action::Leave:
        if (!kept.error.isEmpty())
            throw std::runtime_error(kept.error.toStdString());
        break;
    }
}

QString OptionsStore::close()
{
    if (!m_refused.isEmpty()) {
        const QString message = m_written
                ? QStringLiteral("Unable to write to %1. %2").arg(fileName(), m_refused)
                : QString();
        m_refused.clear();
        m_written = false;
        return message;
    }
    if (!m_settings)
        return {};
    m_settings->sync();
    const QSettings::Status status = m_settings->status();
    const QString path = m_settings->fileName();
    m_settings.reset();
    // The status keeps a reading error from when the file was opened (a store
    // of garbage), and then hides a failed write: read back what was written.
    bool failed = false;
    if (m_written && status != QSettings::NoError) {
        QSettings check(path, QSettings::NativeFormat);
        failed = check.status() != QSettings::NoError;
        for (auto it = m_values.cbegin(); !failed && it != m_values.cend(); ++it)
            failed = check.value(it.key()) != it.value();
    }
    failed = failed || m_unwritten;
    m_unwritten = false;
    m_written = false;
    m_values.clear();
    return failed ? QStringLiteral("Unable to write to %1").arg(path) : QString();
}
