#include "systemreason.h"

#include "catalogue.h"

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#endif

namespace SystemReason {

#ifndef Q_OS_WIN
// The system's own words follow its locale, not the member's language.
QString fromErrno(int error)
{
    switch (error) {
    case ENOENT: return Catalogue::text("ReasonNoEntry");
    case EACCES:
    case EPERM: return Catalogue::text("ReasonNoAccess");
    case EROFS: return Catalogue::text("ReasonReadOnly");
    case ENOSPC:
    case EDQUOT: return Catalogue::text("ReasonNoSpace");
    case EISDIR: return Catalogue::text("ReasonIsFolder");
    case ENXIO:
    case ENODEV: return Catalogue::text("ReasonNotRegular");
    case ENOTDIR: return Catalogue::text("ReasonNotFolder");
    case ENAMETOOLONG: return Catalogue::text("ReasonNameTooLong");
    case ELOOP: return Catalogue::text("ReasonLinkLoop");
    case EBUSY:
    case ETXTBSY: return Catalogue::text("ReasonBusy");
    case EIO: return Catalogue::text("ReasonInputOutput");
    case EMFILE:
    case ENFILE: return Catalogue::text("ReasonTooManyFiles");
    default: break;
    }
    const char *name = ::strerrorname_np(error);
    return Catalogue::text("ReasonOther")
            .arg(name ? QString::fromLatin1(name) : QString::number(error));
}
#endif

QString fromWindows(quint32 code)
{
    // The values of winerror.h; the Windows build checks them against it.
    switch (code) {
    case 2: // ERROR_FILE_NOT_FOUND
    case 3: // ERROR_PATH_NOT_FOUND
    case 15: // ERROR_INVALID_DRIVE
    case 53: // ERROR_BAD_NETPATH
    case 67: // ERROR_BAD_NET_NAME
        return Catalogue::text("ReasonNoEntry");
    case 5: // ERROR_ACCESS_DENIED
    case 1314: // ERROR_PRIVILEGE_NOT_HELD
        return Catalogue::text("ReasonNoAccess");
    case 19: // ERROR_WRITE_PROTECT
        return Catalogue::text("ReasonReadOnly");
    case 39: // ERROR_HANDLE_DISK_FULL
    case 112: // ERROR_DISK_FULL
    case 1295: // ERROR_DISK_QUOTA_EXCEEDED
        return Catalogue::text("ReasonNoSpace");
    case 267: // ERROR_DIRECTORY: a name that should be a folder is not one
        return Catalogue::text("ReasonNotFolder");
    case 111: // ERROR_BUFFER_OVERFLOW: the name is too long
    case 206: // ERROR_FILENAME_EXCED_RANGE
        return Catalogue::text("ReasonNameTooLong");
    case 1921: // ERROR_CANT_RESOLVE_FILENAME
        return Catalogue::text("ReasonLinkLoop");
    case 32: // ERROR_SHARING_VIOLATION: another program has it open
    case 33: // ERROR_LOCK_VIOLATION
    case 1224: // ERROR_USER_MAPPED_FILE
        return Catalogue::text("ReasonBusy");
    case 21: // ERROR_NOT_READY
    case 23: // ERROR_CRC
    case 25: // ERROR_SEEK
    case 29: // ERROR_WRITE_FAULT
    case 30: // ERROR_READ_FAULT
    case 1117: // ERROR_IO_DEVICE
        return Catalogue::text("ReasonInputOutput");
    case 4: // ERROR_TOO_MANY_OPEN_FILES
        return Catalogue::text("ReasonTooManyFiles");
    default: break;
    }
    return Catalogue::text("ReasonOther").arg(code);
}

} // namespace SystemReason
