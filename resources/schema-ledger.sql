-- The voucher ledger's part of the database: the three voucher tables,
-- their indexes, the per-batch tally of vouchers, and the PIN register. A
-- new database runs it after schema.sql; a database of an earlier version
-- runs it when it is brought up to date, after its old indexes and
-- triggers were dropped (and, older than version 5, its tally), so that it
-- ends with the schema of a new one. The data and the PIN register stay.

-- The voucher tables hold the same vouchers, two, three and four to a row.
-- A voucher's columns carry the slot's number (counta, counta1, ...);
-- voucher numbers are integers, other text compares without regard to
-- letter case.
CREATE TABLE IF NOT EXISTS LoadedPin (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    tnetwork TEXT COLLATE NOCASE,
    indexrt TEXT COLLATE NOCASE,
    lstatus TEXT COLLATE NOCASE,
    printedby TEXT COLLATE NOCASE,
    printedby1 TEXT COLLATE NOCASE,
    RPrintedby TEXT COLLATE NOCASE,
    RPrintedby1 TEXT COLLATE NOCASE,
    indexno TEXT COLLATE NOCASE,
    RPin TEXT COLLATE NOCASE,
    serial TEXT COLLATE NOCASE,
    ldate TEXT COLLATE NOCASE,
    ltime TEXT COLLATE NOCASE,
    denom TEXT COLLATE NOCASE,
    loadby TEXT COLLATE NOCASE,
    counta INTEGER,
    pstatus TEXT COLLATE NOCASE,
    indexno1 TEXT COLLATE NOCASE,
    RPin1 TEXT COLLATE NOCASE,
    serial1 TEXT COLLATE NOCASE,
    ldate1 TEXT COLLATE NOCASE,
    ltime1 TEXT COLLATE NOCASE,
    denom1 TEXT COLLATE NOCASE,
    loadby1 TEXT COLLATE NOCASE,
    counta1 INTEGER,
    pstatus1 TEXT COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS LoadedPin_Suppl (
    tnetwork TEXT COLLATE NOCASE,
    indexrt TEXT COLLATE NOCASE,
    lstatus TEXT COLLATE NOCASE,
    printedby TEXT COLLATE NOCASE,
    printedby1 TEXT COLLATE NOCASE,
    RPrintedby TEXT COLLATE NOCASE,
    indexno TEXT COLLATE NOCASE,
    RPin TEXT COLLATE NOCASE,
    serial TEXT COLLATE NOCASE,
    ldate TEXT COLLATE NOCASE,
    ltime TEXT COLLATE NOCASE,
    denom TEXT COLLATE NOCASE,
    loadby TEXT COLLATE NOCASE,
    counta INTEGER,
    pstatus TEXT COLLATE NOCASE,
    indexno1 TEXT COLLATE NOCASE,
    RPin1 TEXT COLLATE NOCASE,
    serial1 TEXT COLLATE NOCASE,
    ldate1 TEXT COLLATE NOCASE,
    ltime1 TEXT COLLATE NOCASE,
    denom1 TEXT COLLATE NOCASE,
    loadby1 TEXT COLLATE NOCASE,
    counta1 INTEGER,
    pstatus1 TEXT COLLATE NOCASE,
    indexno2 TEXT COLLATE NOCASE,
    RPin2 TEXT COLLATE NOCASE,
    serial2 TEXT COLLATE NOCASE,
    ldate2 TEXT COLLATE NOCASE,
    ltime2 TEXT COLLATE NOCASE,
    denom2 TEXT COLLATE NOCASE,
    loadby2 TEXT COLLATE NOCASE,
    counta2 INTEGER,
    pstatus2 TEXT COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS LoadedPin_Suppl_2 (
    tnetwork TEXT COLLATE NOCASE,
    indexrt TEXT COLLATE NOCASE,
    lstatus TEXT COLLATE NOCASE,
    printedby TEXT COLLATE NOCASE,
    printedby1 TEXT COLLATE NOCASE,
    RPrintedby TEXT COLLATE NOCASE,
    indexno TEXT COLLATE NOCASE,
    RPin TEXT COLLATE NOCASE,
    serial TEXT COLLATE NOCASE,
    ldate TEXT COLLATE NOCASE,
    ltime TEXT COLLATE NOCASE,
    denom TEXT COLLATE NOCASE,
    loadby TEXT COLLATE NOCASE,
    counta INTEGER,
    pstatus TEXT COLLATE NOCASE,
    indexno1 TEXT COLLATE NOCASE,
    RPin1 TEXT COLLATE NOCASE,
    serial1 TEXT COLLATE NOCASE,
    ldate1 TEXT COLLATE NOCASE,
    ltime1 TEXT COLLATE NOCASE,
    denom1 TEXT COLLATE NOCASE,
    loadby1 TEXT COLLATE NOCASE,
    counta1 INTEGER,
    pstatus1 TEXT COLLATE NOCASE,
    indexno2 TEXT COLLATE NOCASE,
    RPin2 TEXT COLLATE NOCASE,
    serial2 TEXT COLLATE NOCASE,
    ldate2 TEXT COLLATE NOCASE,
    ltime2 TEXT COLLATE NOCASE,
    denom2 TEXT COLLATE NOCASE,
    loadby2 TEXT COLLATE NOCASE,
    counta2 INTEGER,
    pstatus2 TEXT COLLATE NOCASE,
    indexno3 TEXT COLLATE NOCASE,
    RPin3 TEXT COLLATE NOCASE,
    serial3 TEXT COLLATE NOCASE,
    ldate3 TEXT COLLATE NOCASE,
    ltime3 TEXT COLLATE NOCASE,
    denom3 TEXT COLLATE NOCASE,
    loadby3 TEXT COLLATE NOCASE,
    counta3 INTEGER,
    pstatus3 TEXT COLLATE NOCASE
);

-- Rows of a batch by voucher number: the print, re-print and flush
-- selections and the printed marks find a batch's rows by the number of
-- their first slot (a row holds consecutive numbers of one load pass; a slot
-- emptied by a flush holds 0).
CREATE INDEX IF NOT EXISTS ix_loadedpin_rows ON LoadedPin (tnetwork, indexrt, counta);
CREATE INDEX IF NOT EXISTS ix_suppl_rows ON LoadedPin_Suppl (tnetwork, indexrt, counta);
CREATE INDEX IF NOT EXISTS ix_suppl2_rows ON LoadedPin_Suppl_2 (tnetwork, indexrt, counta);
-- The load's test that a batch reference is in use, in any letter case.
CREATE INDEX IF NOT EXISTS ix_loadedpin_batch ON LoadedPin (indexrt);
-- The vouchers of each batch counted by print state, and the highest
-- number of a printed voucher, so that counts and figures never scan the
-- vouchers. The ledger keeps it in step with LoadedPin in the transaction of
-- each of its writes (loads, "Older" marking, printed marks, flushes). A
-- slot counts when it holds a voucher (number above 0). hiprinted counts
-- only while printed is above 0; hiknown is 0 when a voucher that held the
-- highest printed number stopped being printed, until the number is read
-- again from the vouchers.
CREATE TABLE IF NOT EXISTS VoucherTally (
    tnetwork TEXT COLLATE NOCASE NOT NULL,
    indexrt TEXT COLLATE NOCASE NOT NULL,
    lstatus TEXT COLLATE NOCASE NOT NULL,
    unused INTEGER DEFAULT 0,
    printed INTEGER DEFAULT 0,
    hiprinted INTEGER,
    hiknown INTEGER DEFAULT 1,
    PRIMARY KEY (tnetwork, indexrt, lstatus)
) WITHOUT ROWID;

-- Every PIN a network has stored, as a keyed hash (never the PIN itself),
-- so that a PIN file loaded twice stores its PINs once. A flush of printed
-- stock leaves its PINs here, so that they are never loaded (and sold) again.
CREATE TABLE IF NOT EXISTS PinRegister (
    tnetwork TEXT COLLATE NOCASE NOT NULL,
    pinkey BLOB NOT NULL,
    PRIMARY KEY (tnetwork, pinkey)
) WITHOUT ROWID;

-- The keys of PINs that a flush of loaded (unprinted) stock removed: they
-- count as not registered, so those PINs can be loaded again; loading one
-- takes its key out of here. Adding the few keys of a flush here costs far
-- less than taking them out of the whole register.
CREATE TABLE IF NOT EXISTS PinReleased (
    tnetwork TEXT COLLATE NOCASE NOT NULL,
    pinkey BLOB NOT NULL,
    PRIMARY KEY (tnetwork, pinkey)
) WITHOUT ROWID;
