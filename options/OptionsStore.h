#pragma once

#include "PasswordVault.h"

#include <QString>
#include <QVariantHash>

#include <memory>
#include <optional>

class Keyring;
class QSettings;
class SecretBox;

// The options store: QSettings("VX DodiRaderi", "Options") in the native
// format (the current user's registry key on Windows,
// ~/.config/VX DodiRaderi/Options.conf here, read without the organization's
// fallback files). Text values are strings; the
// password goes through a PasswordVault. Open on first use, closed by close().
class OptionsStore
{
public:
    // `keyring`: where the password goes when it answers; the desktop's when null.
    explicit OptionsStore(Keyring *keyring = nullptr);
    ~OptionsStore();

    // Reads throw std::runtime_error for a value of the wrong kind; an absent value is nullopt.
    std::optional<QString> readText(const QString &key);
    PasswordVault::Opened readPassword(const QString &key);

    void writeText(const QString &key, const QString &value);
    // Throws std::runtime_error when nothing can keep the password. Never
    // waits on the keyring: a password it does not hold yet is sealed.
    void writePassword(const QString &key, const QString &password);
    // Offers a changed password to the keyring now, while the user is there to wait.
    void handPassword(const QString &password);
    // What the user should hear about the last password written, or nothing.
    QString notice() const { return m_notice; }

    // Writes out what was set; returns the error to show, empty when all went well.
    QString close();

    QString fileName() const;

private:
    // Null while the store file is something QSettings cannot use.
    QSettings *settings();

    std::unique_ptr<Keyring> m_ownKeyring;
    std::unique_ptr<SecretBox> m_box;
    std::unique_ptr<PasswordVault> m_vault;
    std::unique_ptr<QSettings> m_settings;
    QString m_refused; // why the store file cannot be used, until close()
    bool m_written = false;
    QVariantHash m_values; // what was set since the store was opened; invalid: removed
    bool m_unwritten = false; // a value written past QSettings failed
    QString m_notice;
};
