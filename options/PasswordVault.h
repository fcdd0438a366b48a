#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

class Keyring;
class SecretBox;

// Keeps a password protected at rest: in the desktop keyring when one answers
// (the caller's store then holds no copy), otherwise sealed in a secret box
// whose blob the caller's store holds. A password that cannot be read back
// gives an empty password and a message, and what was saved stays where it is
// until a new password is typed, so a keyring that is locked for one run does
// not lose it. A new password goes to the keyring when the user is done with
// it (hand()); the end of the run never waits on the keyring (keep()).
class PasswordVault
{
public:
    PasswordVault(Keyring &keyring, SecretBox &box, QString keyringKey);

    struct Opened
    {
        QString password;
        QString error; // shown to the user; the password is then empty
    };
    // `stored` is the store's value: text is a plain password, bytes a sealed
    // blob; an invalid variant (nothing stored) sends us to the keyring.
    // `inKeyring`: the store says a password was put in the keyring, which
    // must answer to give it back; without it a keyring that does not answer
    // is no loss to tell of.
    Opened open(const QVariant &stored, bool inKeyring);

    enum class Action {
        Store, // the store keeps `blob`
        Remove, // the keyring holds it; the store keeps no copy
        Leave // an unreadable password, not replaced: leave everything as it is
    };
    struct Kept
    {
        Action action = Action::Leave;
        QByteArray blob;
        QString error;  // nothing could keep it
        QString notice; // kept, but the user should hear how
    };
    // Offers a changed password to the keyring; an unchanged one, or a
    // keyring that does not take it, costs nothing here.
    void hand(const QString &password);

    // What the store does with the password at the end of the run. Only the
    // secret box is used here, never the keyring: a password the keyring
    // already holds is left there, any other one is sealed.
    Kept keep(const QString &password);

private:
    Keyring &m_keyring;
    SecretBox &m_box;
    QString m_key;
    bool m_unreadable = false;
    QString m_opened;
    bool m_inKeyring = false; // m_held is what the keyring holds
    QString m_held;
};
