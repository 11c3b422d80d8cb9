// The floors' own way to the database: the SQLite C API alone, with none of
// our connection layer, so that a ratio to a floor can show what our code
// costs.
#pragma once

#include "Database.h"

#include <sqlite3.h>

#include <openssl/evp.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace bench_bare {

[[noreturn]] inline void fail(const char *what, sqlite3 *handle)
{
    std::fprintf(stderr, "%s: %s\n", what, handle ? sqlite3_errmsg(handle) : "out of memory");
    std::exit(1);
}

inline void exec(sqlite3 *handle, const char *sql)
{
    if (sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sql, handle);
}

// The first value a statement gives, as text; empty when it gives none.
inline QByteArray value(sqlite3 *handle, const QByteArray &sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        fail(sql.constData(), handle);
    QByteArray text;
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
        text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return text;
}

// The raw key of a database file made with passphrase: the cipher's
// PBKDF2-HMAC-SHA1 (64000 rounds, 32 bytes) over the salt in the file's
// first 16 bytes, as "x'hex'" for sqlite3_key. Read it before any
// connection of the process has the file open: closing the descriptor it
// reads with would drop that connection's locks.
inline QByteArray rawKey(const QString &databaseFile, const QString &passphrase)
{
    QFile file(databaseFile);
    if (!file.open(QIODevice::ReadOnly))
        fail("read the salt", nullptr);
    const QByteArray salt = file.read(16);
    const QByteArray pass = passphrase.toUtf8();
    unsigned char key[32];
    if (salt.size() != 16
        || PKCS5_PBKDF2_HMAC_SHA1(pass.constData(), int(pass.size()),
                                  reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), 64000,
                                  int(sizeof key), key)
               != 1)
        fail("derive the key", nullptr);
    return "x'" + QByteArray(reinterpret_cast<const char *>(key), int(sizeof key)).toHex() + "'";
}

// A connection opened with sqlite3_open_v2 and keyed with sqlite3_key (a
// passphrase, which the cipher derives the key from, or a raw key), with
// the program's cipher page size and the settings the program's connection
// gives itself.
inline sqlite3 *open(const QString &path, const QByteArray &key)
{
    sqlite3 *handle = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail("open", handle);
    if (sqlite3_key(handle, key.constData(), int(key.size())) != SQLITE_OK)
        fail("key", handle);
    exec(handle, "PRAGMA cipher_page_size = 16384;");
    exec(handle, "SELECT count(*) FROM sqlite_master;");
    sqlite3_busy_timeout(handle, 5000);
    exec(handle, "PRAGMA cache_size = -65536;");
    exec(handle, "PRAGMA temp_store = MEMORY;");
    exec(handle, "PRAGMA journal_size_limit = 67108864;");
    exec(handle, "PRAGMA synchronous = FULL;");
    if (value(handle, "PRAGMA journal_mode = WAL") != "wal")
        fail("write-ahead log", handle);
    return handle;
}

// Every setting that bears on the speed of a write, on each connection:
// the floor is only a floor if none of them differs. Prints those that do;
// true when none does.
inline bool sameSettings(db::Connection &connection, sqlite3 *bare)
{
    const char *const pragmas[] = {"page_size",          "cipher_page_size", "cipher",          "kdf_iter",
                                   "cipher_use_hmac",    "cache_size",       "cache_spill",     "temp_store",
                                   "journal_mode",       "synchronous",      "journal_size_limit",
                                   "wal_autocheckpoint", "mmap_size",        "locking_mode",    "secure_delete",
                                   "auto_vacuum",        "foreign_keys",     "recursive_triggers"};
    bool same = true;
    for (const char *pragma : pragmas) {
        const QByteArray sql = QByteArray("PRAGMA ") + pragma;
        const QByteArray ours = connection.scalar(QString::fromLatin1(sql)).toString().toUtf8();
        const QByteArray theirs = value(bare, sql);
        if (ours != theirs) {
            std::printf("setting %s differs: %s through db::Connection, %s on the bare connection\n", pragma,
                        ours.constData(), theirs.constData());
            same = false;
        }
    }
    return same;
}

} // namespace bench_bare
