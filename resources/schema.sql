-- The application database. Text compares without regard to letter case;
-- voucher numbers are integers. Provisioning and the test fixtures both
-- build from this file.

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

CREATE TABLE LoadedPin (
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

CREATE TABLE LoadedPin_Suppl (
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

CREATE TABLE LoadedPin_Suppl_2 (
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

-- Stock counts: maxima of voucher numbers by network, print state and load
-- state answer from these covering indexes without reading the table.
CREATE INDEX ix_loadedpin_stock0 ON LoadedPin (tnetwork, pstatus, lstatus, counta);
CREATE INDEX ix_loadedpin_stock1 ON LoadedPin (tnetwork, pstatus, lstatus, counta1);
-- Batch look-ups (the load's duplicate test, re-print, flushing).
CREATE INDEX ix_loadedpin_batch ON LoadedPin (indexrt, pstatus);
CREATE INDEX ix_loadedpin_net_batch ON LoadedPin (tnetwork, indexrt);
-- Print selections ordered by voucher number.
CREATE INDEX ix_loadedpin_print ON LoadedPin (tnetwork, pstatus, counta);
CREATE INDEX ix_suppl_print ON LoadedPin_Suppl (tnetwork, pstatus, counta);
CREATE INDEX ix_suppl_batch ON LoadedPin_Suppl (indexrt, tnetwork);
CREATE INDEX ix_suppl2_print ON LoadedPin_Suppl_2 (tnetwork, pstatus, counta);
CREATE INDEX ix_suppl2_batch ON LoadedPin_Suppl_2 (indexrt, tnetwork);
