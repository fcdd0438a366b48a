#include "Keyring.h"

#include "catalogue.h"

// No keyring is asked on Windows: the secret box seals with the system's own
// data protection there, which is the store the user's account already has.
DesktopKeyring::DesktopKeyring(QString service, int timeoutMs)
    : m_service(std::move(service)), m_timeoutMs(timeoutMs)
{
}

bool DesktopKeyring::available()
{
    return false;
}

Keyring::Result DesktopKeyring::read(const QString &)
{
    return { Status::Failed, {}, Catalogue::text("KeyringNoAnswer") };
}

Keyring::Result DesktopKeyring::write(const QString &, const QString &)
{
    return { Status::Failed, {}, Catalogue::text("KeyringNoAnswer") };
}
