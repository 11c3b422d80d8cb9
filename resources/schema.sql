-- The application database's own tables: the operators, the company
-- details, the administrators' sign-in log and the discipline list. Text
-- compares without regard to letter case. A new database runs it, then the
-- voucher ledger's schema (schema-ledger.sql); provisioning and the test
-- fixtures both build from these two files.

CREATE TABLE tblusers (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    username TEXT COLLATE NOCASE,
    pasword TEXT COLLATE NOCASE,
    desig TEXT COLLATE NOCASE,
    surname TEXT COLLATE NOCASE,
    othernames TEXT COLLATE NOCASE,
    "mobile no" TEXT COLLATE NOCASE,
    sex TEXT COLLATE NOCASE,
    state_of_duty TEXT COLLATE NOCASE,
    status TEXT COLLATE NOCASE,
    designation TEXT COLLATE NOCASE
);

CREATE TABLE institution (
    cname TEXT COLLATE NOCASE,
    clocation TEXT COLLATE NOCASE,
    name TEXT COLLATE NOCASE
);

CREATE TABLE usertrack (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    username TEXT COLLATE NOCASE,
    pasword TEXT COLLATE NOCASE,
    login_time TEXT COLLATE NOCASE,
    user_level TEXT COLLATE NOCASE,
    logout_time TEXT COLLATE NOCASE,
    logout_mode TEXT COLLATE NOCASE
);

CREATE TABLE discipline (
    name TEXT COLLATE NOCASE
);
