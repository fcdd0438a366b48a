#include "SecretBox.h"

#include "catalogue.h"
#include "systemreason.h"

#include <windows.h>

#include <dpapi.h>

// The system's data protection keeps the key with the user's account: there
// is no key file to make, check or lose, and a blob opens for the user who
// sealed it, on the machine (or with the roaming profile) it was sealed on.

namespace {

const wchar_t *const description = L"VX DodiRaderi";

DATA_BLOB blobOf(const QByteArray &bytes)
{
    DATA_BLOB b;
    b.cbData = DWORD(bytes.size());
    b.pbData = reinterpret_cast<BYTE *>(const_cast<char *>(bytes.constData()));
    return b;
}

// Takes the system's buffer, wiped before it goes back.
QByteArray take(DATA_BLOB &out)
{
    QByteArray bytes(reinterpret_cast<const char *>(out.pbData), qsizetype(out.cbData));
    ::SecureZeroMemory(out.pbData, out.cbData);
    ::LocalFree(out.pbData);
    return bytes;
}

} // namespace

SecretBox::SecretBox(QString keyFile) : m_keyFile(std::move(keyFile)) { }

QString SecretBox::defaultKeyFile()
{
    return {};
}

SecretBox::Result SecretBox::seal(const QByteArray &plain)
{
    Result r;
    DATA_BLOB in = blobOf(plain);
    DATA_BLOB out{};
    // Never a prompt: the program's own options are sealed at the end of a run.
    if (!::CryptProtectData(&in, description, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &out)) {
        r.error = Catalogue::text("SecretBoxNotSealed")
                          .arg(SystemReason::fromWindows(quint32(::GetLastError())));
        return r;
    }
    r.bytes = take(out);
    return r;
}

SecretBox::Result SecretBox::open(const QByteArray &blob)
{
    Result r;
    if (blob.isEmpty()) {
        r.error = Catalogue::text("SecretBoxDataCut");
        return r;
    }
    DATA_BLOB in = blobOf(blob);
    DATA_BLOB out{};
    if (!::CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                              &out)) {
        // Another user's, another machine's, or damaged: the same to the user.
        r.error = Catalogue::text("SecretBoxWrongKey");
        return r;
    }
    r.bytes = take(out);
    return r;
}
