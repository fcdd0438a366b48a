/*
 * Exercises SecretBox, which seals bytes under a key file it creates on demand (on Windows the
 * system keeps the key instead), and PasswordVault, which decides where an options password lives:
 * in a keyring, played here by FakeKeyring, or as a blob the box seals for the options store. Each
 * test builds a fresh box and vault over one key path inside a temporary folder, and init empties
 * that folder before every test and data row. The vault tests follow one run of the program: open
 * what the store held, hand the password to the keyring during the run, then keep at the end. The
 * action that keep returns tells the store to write a blob, drop it or leave it as it is.
 */
#include "PasswordVault.h"
#include "SecretBox.h"
#include "fakekeyring.h"
#include "testenv.h"

#include <QtTest>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

class tst_passwordvault : public QObject
{
    Q_OBJECT
public:
    // QTest runs initMain before the application object is built, so TestEnv's isolation comes
    // before the application and before every test.
    static void initMain() { TestEnv::isolate(); }

private slots:
    void init();
    void sealAndOpen_data();
    void sealAndOpen();
    void keyIsTheUsersAlone();
    void blobsThatDoNotOpen_data();
    void blobsThatDoNotOpen();
    void damagedKeyIsReplacedWhenSealing();
    void noKeyring();
    void keyringHoldsThePassword();
    void keyringRefuses();
    void unreadableBlobIsKeptUntilReplaced();
    void keyringHoldingItIsGone();
    void keyringNotNotedSaysNothing();
    void theEndOfTheRunNeverAsksTheKeyring_data();
    void theEndOfTheRunNeverAsksTheKeyring();
    void unsafeKeyIsReplaced_data();
    void unsafeKeyIsReplaced();
    void unsafeKeyIsReportedOnSealing();

private:
    // Every box in this file is built on this path; the box folder is made by sealing, never by
    // the test itself.
    QString keyFile() const { return m_dir.filePath("box/options.key"); }

    QTemporaryDir m_dir;
};

void tst_passwordvault::init()
{
    // QtTest calls init before each test function and each data row, so every case starts with no
    // key file and no leftover FIFO, folder or link at its place.
    QDir(m_dir.filePath("box")).removeRecursively();
}

void tst_passwordvault::sealAndOpen_data()
{
    QTest::addColumn<QString>("password");
    // An empty password still seals to 40 bytes on Unix, the nonce and tag alone.
    QTest::newRow("empty") << QString();
    QTest::newRow("latin") << "s3cret";
    QTest::newRow("cyrillic") << "пароль-Ё";
    // 2000 ASCII characters are 2000 UTF-8 bytes, so the sealed blob on Unix is 24 + 16 + 2000 =
    // 2040 bytes.
    QTest::newRow("long") << QString(2000, u'x');
}

void tst_passwordvault::sealAndOpen()
{
    QFETCH(QString, password);
    SecretBox box(keyFile());
    const auto first = box.seal(password.toUtf8());
    const auto second = box.seal(password.toUtf8());
    // Both seals must succeed; the first one's error is printed if either fails.
    QVERIFY2(first.bytes && second.bytes, qPrintable(first.error));
#ifndef Q_OS_WIN
    // Nonce, then the ciphertext with its tag; a fresh nonce each time.
    QCOMPARE(first.bytes->size(), 24 + 16 + password.toUtf8().size());
#endif
    // Two seals of the same bytes under the same key differ through the fresh nonce, and they must
    // differ even for the empty password.
    QVERIFY(*first.bytes != *second.bytes);
    // A very short plain text could turn up in random bytes by chance, and the empty one is
    // contained in every array, so the leak check runs only for passwords of four characters or
    // more.
    if (password.size() > 3)
        QVERIFY(!first.bytes->contains(password.toUtf8()));
    const auto opened = box.open(*first.bytes);
    QVERIFY2(opened.bytes, qPrintable(opened.error));
    // The round trip goes through UTF-8; the Cyrillic row checks that multi-byte characters come
    // back whole.
    QCOMPARE(QString::fromUtf8(*opened.bytes), password);
}

void tst_passwordvault::keyIsTheUsersAlone()
{
#ifdef Q_OS_WIN
    QSKIP("the system keeps the key with the user's account: there is no key file");
#else
    SecretBox box(keyFile());
    // A fresh box asked to open a blob must fail with the no-key-file message rather than make a
    // key the blob was never sealed with.
    QVERIFY(box.open(QByteArray(64, 'x'))
                    .error.contains("нет файла ключа")); // opening makes no key
    QVERIFY(!QFileInfo::exists(keyFile()));
    QVERIFY(box.seal("x").bytes);
    struct stat file
    {
    }, folder{};
    QCOMPARE(::stat(QFile::encodeName(keyFile()).constData(), &file), 0);
    QCOMPARE(::stat(QFile::encodeName(m_dir.filePath("box")).constData(), &folder), 0);
    // Only the permission bits are compared: the key is read and written by its owner alone, and
    // the folder is closed to everyone else.
    QCOMPARE(file.st_mode & 0777, 0600u);
    QCOMPARE(folder.st_mode & 0777, 0700u);
    QCOMPARE(QFileInfo(keyFile()).size(), 32);
    // Hidden files are listed too, so a temporary file left behind while writing the key would
    // also break this count of one.
    QCOMPARE(QDir(m_dir.filePath("box")).entryList(QDir::Files | QDir::Hidden).size(), 1);
#endif
}

void tst_passwordvault::blobsThatDoNotOpen_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("one byte changed") << "flip";
    QTest::newRow("cut short") << "short";
    QTest::newRow("empty") << "empty";
#ifndef Q_OS_WIN // the system keeps the key there
    QTest::newRow("key lost") << "lose key";
    QTest::newRow("another key") << "new key";
    QTest::newRow("key is a FIFO") << "fifo";
    QTest::newRow("key is a folder") << "folder";
#endif
}

void tst_passwordvault::blobsThatDoNotOpen()
{
    // In the cut row, 39 bytes is one less than nonce plus tag, the shortest blob any seal yields.
    // The last four rows all start by deleting the key file.
    QFETCH(QString, damage);
    SecretBox box(keyFile());
    // The blob is sealed before any damage is done, so every row first has a valid key.
    QByteArray blob = *box.seal("s3cret").bytes;
    // Changing one bit of the last byte must make opening fail rather than return altered text.
    if (damage == "flip")
        blob[blob.size() - 1] = char(blob.at(blob.size() - 1) ^ 1);
    else if (damage == "short")
        blob.truncate(39);
    else if (damage == "empty")
        blob.clear();
    else
        QVERIFY(QFile::remove(keyFile()));
    // With the key gone, sealing again makes a new key, so the old blob meets a key it was not
    // sealed under.
    if (damage == "new key")
        QVERIFY(box.seal("other").bytes);
#ifndef Q_OS_WIN
    // Neither may stop the program waiting for a writer.
    if (damage == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(keyFile()).constData(), 0600), 0);
#endif
    // A directory stands where the key file should be; opening must fail with an error instead of
    // reading it.
    if (damage == "folder")
        QVERIFY(QDir().mkpath(keyFile()));
    const auto opened = box.open(blob);
    // A failure shows on both sides: no bytes and a non-empty error.
    QVERIFY(!opened.bytes);
    QVERIFY(!opened.error.isEmpty());
}

void tst_passwordvault::damagedKeyIsReplacedWhenSealing()
{
#ifdef Q_OS_WIN
    QSKIP("the system keeps the key with the user's account: there is no key file");
#else
    SecretBox box(keyFile());
    QVERIFY(box.seal("x").bytes);
    // Five bytes where 32 are expected: the file exists, so the error must be something other than
    // a missing key.
    QVERIFY(TestEnv::writeAll(keyFile(), "short"));
    QVERIFY(!box.open(QByteArray(64, 'x')).error.contains("нет файла ключа"));
    const auto sealed = box.seal("y");
    QVERIFY2(sealed.bytes, qPrintable(sealed.error));
    // Sealing replaced the damaged key with a full 32-byte one, and the new blob opens under it.
    QCOMPARE(QFileInfo(keyFile()).size(), 32);
    QCOMPARE(*box.open(*sealed.bytes).bytes, "y");
#endif
}

void tst_passwordvault::noKeyring()
{
    FakeKeyring keyring;
    // With answers off, the fake keyring stands for one that does not respond at all.
    keyring.answers = false;
    SecretBox box(keyFile());
    PasswordVault vault(keyring, box, "P");

    // The false flag means the store does not note that a keyring holds the password, so an empty
    // result carries no error.
    const auto nothing = vault.open(QVariant(), false);
    QCOMPARE(nothing.password, QString());
    QCOMPARE(nothing.error, QString());

    // A plain password from an older store is read as it stands and sealed at exit.
    QCOMPARE(vault.open(QVariant(QStringLiteral("plain")), true).password, "plain");
    const auto kept = vault.keep("plain");
    // Store: keep hands back a sealed blob for the options store to write, and the plain text does
    // not appear in it.
    QCOMPARE(kept.action, PasswordVault::Action::Store);
    QVERIFY(!kept.blob.contains("plain"));
    QCOMPARE(vault.open(QVariant(kept.blob), true).password, "plain");
    // The keyring's write count stays zero throughout.
    QCOMPARE(keyring.writes, 0);
}

void tst_passwordvault::keyringHoldsThePassword()
{
    FakeKeyring keyring;
    SecretBox box(keyFile());
    PasswordVault vault(keyring, box, "P");
    QCOMPARE(vault.open(QVariant(), false).password, QString()); // nothing saved yet
    // hand writes to the keyring under the name the vault was given, P.
    vault.hand("s3cret");
    QCOMPARE(keyring.entries.value("P"), "s3cret");
    // Remove: with the keyring holding the password, the store drops any blob it had.
    QCOMPARE(vault.keep("s3cret").action, PasswordVault::Action::Remove);
    // The true flag says the keyring holds the password, so with no blob the vault reads it from
    // there.
    QCOMPARE(vault.open(QVariant(), true).password, "s3cret");
    // Handing the same password again asks nothing.
    const int writes = keyring.writes;
    vault.hand("s3cret");
    QCOMPARE(keyring.writes, writes);

    // A password sealed while no keyring answered stays sealed until it changes.
    const QByteArray blob = *box.seal("older").bytes;
    QCOMPARE(vault.open(QVariant(blob), true).password, "older");
    // A blob opened this run is where the password lives, so handing back the same text leaves the
    // keyring untouched.
    vault.hand("older");
    QCOMPARE(keyring.writes, writes);
    QCOMPARE(vault.keep("older").action, PasswordVault::Action::Store);
    // A changed password moves to the keyring, and keep then asks the store to drop its blob.
    vault.hand("newer");
    QCOMPARE(keyring.entries.value("P"), "newer");
    QCOMPARE(vault.keep("newer").action, PasswordVault::Action::Remove);

    // One that refuses to take it: the secret box keeps it instead.
    keyring.refuseWrite = true;
    // The refused write leaves the keyring without the new password, so keep seals it into the
    // store.
    vault.hand("newest");
    const auto kept = vault.keep("newest");
    QCOMPARE(kept.action, PasswordVault::Action::Store);
    QCOMPARE(vault.open(QVariant(kept.blob), true).password, "newest");
}

void tst_passwordvault::keyringRefuses()
{
    FakeKeyring keyring;
    keyring.entries.insert("P", "s3cret");
    keyring.refuseRead = true;
    SecretBox box(keyFile());
    PasswordVault vault(keyring, box, "P");
    // The entry exists but cannot be read; the fake's refusal text reaches the caller as the
    // error.
    const auto opened = vault.open(QVariant(), true);
    QCOMPARE(opened.password, QString());
    QVERIFY(opened.error.contains("access denied"));
    // Left alone, the saved password survives the run ...
    vault.hand(QString());
    // Leave: nothing is written, so the unread entry is not replaced by an empty password.
    QCOMPARE(vault.keep(QString()).action, PasswordVault::Action::Leave);
    QCOMPARE(keyring.writes, 0);
    // ... and a new one typed in takes its place.
    vault.hand("typed");
    QCOMPARE(vault.keep("typed").action, PasswordVault::Action::Remove);
    QCOMPARE(keyring.entries.value("P"), "typed");
}

void tst_passwordvault::unreadableBlobIsKeptUntilReplaced()
{
    FakeKeyring keyring;
    keyring.answers = false;
    SecretBox box(keyFile());
    PasswordVault vault(keyring, box, "P");
    // 60 bytes of filler cannot be opened, so the password is empty and an error explains why.
    const auto opened = vault.open(QVariant(QByteArray(60, 'x')), true);
    QCOMPARE(opened.password, QString());
    QVERIFY(!opened.error.isEmpty());
    // The unreadable blob stays in the store while nothing is typed; a typed password replaces it
    // with a fresh seal.
    QCOMPARE(vault.keep(QString()).action, PasswordVault::Action::Leave);
    const auto kept = vault.keep("typed");
    QCOMPARE(kept.action, PasswordVault::Action::Store);
    QCOMPARE(vault.open(QVariant(kept.blob), true).password, "typed");
}

void tst_passwordvault::keyringHoldingItIsGone()
{
    // Options saved before, no password beside them: it went to a keyring that
    // does not answer this time (another session, a daemon that did not start).
    FakeKeyring keyring;
    keyring.answers = false;
    SecretBox box(keyFile());
    PasswordVault vault(keyring, box, "P");
    // The true flag with no blob says the password went to the keyring, so that keyring's silence
    // is reported as the error.
    const auto opened = vault.open(QVariant(), true);
    QCOMPARE(opened.password, QString());
    QVERIFY(opened.error.contains("связка ключей не отвечает"));
    QCOMPARE(vault.keep(QString()).action, PasswordVault::Action::Leave);
    // With the keyring silent, a typed password is sealed into the store.
    QCOMPARE(vault.keep("typed").action, PasswordVault::Action::Store);
}

void tst_passwordvault::keyringNotNotedSaysNothing()
{
    // The store does not say the keyring holds a password: none is claimed lost.
    FakeKeyring keyring;
    keyring.answers = false;
    SecretBox box(keyFile());
    PasswordVault vault(keyring, box, "P");
    QCOMPARE(vault.open(QVariant(), false).error, QString());
    keyring.answers = true;
    keyring.refuseRead = true;
    keyring.entries.insert("P", "from an older store");
    // Even an entry that exists but refuses reading goes unmentioned, because the store never said
    // the keyring held one.
    const auto opened = vault.open(QVariant(), false);
    QCOMPARE(opened.password, QString());
    QCOMPARE(opened.error, QString());
    // What the keyring may still hold is not replaced by nothing.
    QCOMPARE(vault.keep(QString()).action, PasswordVault::Action::Leave);
    QCOMPARE(keyring.entries.value("P"), "from an older store");
}

void tst_passwordvault::theEndOfTheRunNeverAsksTheKeyring_data()
{
    // What was stored, and the password at the end; none of them may wait on the keyring.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("action");
    const auto store = int(PasswordVault::Action::Store);
    const auto remove = int(PasswordVault::Action::Remove);
    QTest::newRow("first run, unchanged") << QVariant() << QString() << remove;
    // Typed but never handed, the password never reached the keyring, so keep seals it.
    QTest::newRow("first run, typed and never handed") << QVariant() << "typed" << store;
    QTest::newRow("plain, unchanged") << QVariant("plain") << "plain" << store;
    // The keyring holds "held" and the password did not change, so the store drops its blob.
    QTest::newRow("held by the keyring, unchanged") << QVariant() << "held" << remove;
    // The password changed after the keyring read "held", and no hand followed, so keep seals it.
    QTest::newRow("held by the keyring, changed") << QVariant() << "changed" << store;
}

void tst_passwordvault::theEndOfTheRunNeverAsksTheKeyring()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, password);
    QFETCH(int, action);
    FakeKeyring keyring;
    // The data tag picks the rows where the keyring starts out holding "held".
    if (QByteArray(QTest::currentDataTag()).startsWith("held"))
        keyring.entries.insert("P", "held");
    SecretBox box(keyFile());
    PasswordVault vault(keyring, box, "P");
    vault.open(stored, true);
    // Only the calls made by keep are counted: open may ask the keyring, keep may not.
    keyring.calls = 0;
    const auto kept = vault.keep(password);
    QCOMPARE(keyring.calls, 0);
    QCOMPARE(int(kept.action), action);
    if (kept.action == PasswordVault::Action::Store)
        QCOMPARE(vault.open(QVariant(kept.blob), true).password, password);
}

void tst_passwordvault::unsafeKeyIsReplaced_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a link to another file") << "link";
    QTest::newRow("readable by the group") << "group";
    QTest::newRow("writable by others") << "others";
    QTest::newRow("another user's") << "owner";
}

// A key file that is not the user's alone is never used: opening reports
// it, sealing makes a new key and says so; the folder is closed each time.
void tst_passwordvault::unsafeKeyIsReplaced()
{
#ifdef Q_OS_WIN
    QSKIP("the system keeps the key with the user's account: there is no key file");
#else
    QFETCH(QString, how);
    SecretBox box(keyFile());
    const QByteArray blob = *box.seal("s3cret").bytes;
    const QString folder = QFileInfo(keyFile()).path();
    const QString elsewhere = m_dir.filePath("elsewhere.key");
    if (how == "link") {
        // Someone's own key (a file of the right size) where ours was.
        QVERIFY(QFile::rename(keyFile(), elsewhere));
        QVERIFY(QFile::link(elsewhere, keyFile()));
    } else if (how == "group") {
        // 0640 lets the group read the key; the next row's 0602 lets others write it.
        QVERIFY(::chmod(QFile::encodeName(keyFile()).constData(), 0640) == 0);
    } else if (how == "others") {
        QVERIFY(::chmod(QFile::encodeName(keyFile()).constData(), 0602) == 0);
    } else {
        // Giving the file away needs root, so without it this row is skipped after the data is
        // fetched.
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        QVERIFY(::chown(QFile::encodeName(keyFile()).constData(), 65534, 65534) == 0);
    }
    // The folder is opened to everyone so the test can check that sealing closes it again to 0700.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);

    const auto opened = box.open(blob);
    QVERIFY(!opened.bytes);
    QVERIFY2(opened.error.contains("не используется"), qPrintable(opened.error));
    const auto sealed = box.seal("new");
    QVERIFY2(sealed.bytes, qPrintable(sealed.error));
    QCOMPARE(*box.open(*sealed.bytes).bytes, "new");

    struct stat file
    {
    }, dir{};
    // lstat rather than stat, so a link left in place would show as a link and fail the
    // regular-file check.
    QCOMPARE(::lstat(QFile::encodeName(keyFile()).constData(), &file), 0);
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &dir), 0);
    QVERIFY(S_ISREG(file.st_mode));
    QCOMPARE(file.st_mode & 0777, 0600u);
    // The new key belongs to the user the test runs as.
    QCOMPARE(file.st_uid, ::geteuid());
    QCOMPARE(dir.st_mode & 0777, 0700u);
    if (how == "link")
        QVERIFY(QFileInfo(elsewhere).size() == 32); // the file the link pointed to is untouched
#endif
}

void tst_passwordvault::unsafeKeyIsReportedOnSealing()
{
#ifdef Q_OS_WIN
    QSKIP("the system keeps the key with the user's account: there is no key file");
#else
    // No blob to open this run, so sealing is the first to meet the bad key.
    SecretBox box(keyFile());
    QVERIFY(box.seal("x").bytes);
    // 0644 lets every user read the key.
    QVERIFY(::chmod(QFile::encodeName(keyFile()).constData(), 0644) == 0);
    const auto sealed = box.seal("y");
    QVERIFY(sealed.bytes);
    // The notice is separate from the error: sealing succeeded and still reports that a new key
    // was made.
    QVERIFY2(sealed.notice.contains("создан новый ключ"), qPrintable(sealed.notice));
    QCOMPARE(*box.open(*sealed.bytes).bytes, "y");
    // The replacement key belongs to the user alone, so the next seal reports nothing.
    QVERIFY(box.seal("z").notice.isEmpty());
#endif
}

QTEST_MAIN(tst_passwordvault)
#include "tst_passwordvault.moc"
