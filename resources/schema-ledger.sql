-- The voucher ledger's part of the database: indexes of the voucher tables,
-- the per-batch tally of vouchers kept by triggers, and the PIN register.
-- A new database runs it after schema.sql; a database of an earlier version
-- runs it when it is brought up to date, after its tally and triggers were
-- dropped (the PIN register and the data stay).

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
-- number of a printed voucher, kept in step with LoadedPin by the triggers
-- below, so that counts and figures never scan the vouchers. A slot counts
-- when it holds a voucher (number above 0). hiprinted counts only while
-- printed is above 0; hiknown is 0 when a voucher that held the highest
-- printed number stopped being printed, until the number is read again from
-- the vouchers. Each trigger changes a batch's
-- row with one statement, computed from the row as it was. The counts carry
-- no NOT NULL constraint (the triggers never write a null): a constraint
-- that may abort would make every statement that writes LoadedPin keep a
-- statement journal of its own, which costs more than the write.
CREATE TABLE VoucherTally (
    tnetwork TEXT COLLATE NOCASE NOT NULL,
    indexrt TEXT COLLATE NOCASE NOT NULL,
    lstatus TEXT COLLATE NOCASE NOT NULL,
    unused INTEGER DEFAULT 0,
    printed INTEGER DEFAULT 0,
    hiprinted INTEGER,
    hiknown INTEGER DEFAULT 1,
    PRIMARY KEY (tnetwork, indexrt, lstatus)
) WITHOUT ROWID;

CREATE TRIGGER LoadedPin_tally_insert AFTER INSERT ON LoadedPin BEGIN
  INSERT OR IGNORE INTO VoucherTally (tnetwork,indexrt,lstatus) VALUES (IFNULL(new.tnetwork,''),IFNULL(new.indexrt,''),IFNULL(new.lstatus,''));
  UPDATE VoucherTally SET unused=unused+((new.counta>0 AND new.pstatus='Unused')IS 1)+((new.counta1>0 AND new.pstatus1='Unused')IS 1),
    printed=printed+((new.counta>0 AND new.pstatus='Printed')IS 1)+((new.counta1>0 AND new.pstatus1='Printed')IS 1),
    hiprinted=CASE WHEN printed=0 THEN NULLIF(max(CASE WHEN (new.counta>0 AND new.pstatus='Printed')IS 1 THEN new.counta ELSE 0 END,CASE WHEN (new.counta1>0 AND new.pstatus1='Printed')IS 1 THEN new.counta1 ELSE 0 END), 0) WHEN hiknown=1 AND max(CASE WHEN (new.counta>0 AND new.pstatus='Printed')IS 1 THEN new.counta ELSE 0 END,CASE WHEN (new.counta1>0 AND new.pstatus1='Printed')IS 1 THEN new.counta1 ELSE 0 END)>IFNULL(hiprinted,0) THEN max(CASE WHEN (new.counta>0 AND new.pstatus='Printed')IS 1 THEN new.counta ELSE 0 END,CASE WHEN (new.counta1>0 AND new.pstatus1='Printed')IS 1 THEN new.counta1 ELSE 0 END) ELSE hiprinted END,
    hiknown=CASE WHEN printed=0 THEN 1 ELSE hiknown END
  WHERE tnetwork=IFNULL(new.tnetwork,'') AND indexrt=IFNULL(new.indexrt,'') AND lstatus=IFNULL(new.lstatus,'');
END;

CREATE TRIGGER LoadedPin_tally_delete AFTER DELETE ON LoadedPin BEGIN
  UPDATE VoucherTally SET unused=unused+-(((old.counta>0 AND old.pstatus='Unused')IS 1)+((old.counta1>0 AND old.pstatus1='Unused')IS 1)),
    printed=printed+-(((old.counta>0 AND old.pstatus='Printed')IS 1)+((old.counta1>0 AND old.pstatus1='Printed')IS 1)),
    hiknown=CASE WHEN (((old.counta>0 AND old.pstatus='Printed')IS 1 AND old.counta>=IFNULL(hiprinted,0)) OR ((old.counta1>0 AND old.pstatus1='Printed')IS 1 AND old.counta1>=IFNULL(hiprinted,0))) THEN 0 ELSE hiknown END
  WHERE tnetwork=IFNULL(old.tnetwork,'') AND indexrt=IFNULL(old.indexrt,'') AND lstatus=IFNULL(old.lstatus,'');
  DELETE FROM VoucherTally WHERE tnetwork=IFNULL(old.tnetwork,'') AND indexrt=IFNULL(old.indexrt,'') AND lstatus=IFNULL(old.lstatus,'') AND unused=0 AND printed=0;
END;

-- A change of print state or number within the same batch and load state.
CREATE TRIGGER LoadedPin_tally_update AFTER UPDATE OF counta,counta1,pstatus,pstatus1 ON LoadedPin
WHEN IFNULL(old.tnetwork,'')=IFNULL(new.tnetwork,'') AND IFNULL(old.indexrt,'')=IFNULL(new.indexrt,'')
 AND IFNULL(old.lstatus,'')=IFNULL(new.lstatus,'')
 AND (old.counta IS NOT new.counta OR old.counta1 IS NOT new.counta1
      OR old.pstatus IS NOT new.pstatus OR old.pstatus1 IS NOT new.pstatus1) BEGIN
  UPDATE VoucherTally SET unused=unused+((new.counta>0 AND new.pstatus='Unused')IS 1)+((new.counta1>0 AND new.pstatus1='Unused')IS 1)-(((old.counta>0 AND old.pstatus='Unused')IS 1)+((old.counta1>0 AND old.pstatus1='Unused')IS 1)),
    printed=printed+((new.counta>0 AND new.pstatus='Printed')IS 1)+((new.counta1>0 AND new.pstatus1='Printed')IS 1)-(((old.counta>0 AND old.pstatus='Printed')IS 1)+((old.counta1>0 AND old.pstatus1='Printed')IS 1)),
    hiprinted=CASE WHEN printed=0 THEN NULLIF(max(CASE WHEN (new.counta>0 AND new.pstatus='Printed')IS 1 THEN new.counta ELSE 0 END,CASE WHEN (new.counta1>0 AND new.pstatus1='Printed')IS 1 THEN new.counta1 ELSE 0 END), 0) WHEN hiknown=1 AND max(CASE WHEN (new.counta>0 AND new.pstatus='Printed')IS 1 THEN new.counta ELSE 0 END,CASE WHEN (new.counta1>0 AND new.pstatus1='Printed')IS 1 THEN new.counta1 ELSE 0 END)>IFNULL(hiprinted,0) THEN max(CASE WHEN (new.counta>0 AND new.pstatus='Printed')IS 1 THEN new.counta ELSE 0 END,CASE WHEN (new.counta1>0 AND new.pstatus1='Printed')IS 1 THEN new.counta1 ELSE 0 END) ELSE hiprinted END,
    hiknown=CASE WHEN printed=0 THEN 1 WHEN (((old.counta>0 AND old.pstatus='Printed')IS 1 AND old.counta>=IFNULL(hiprinted,0) AND (new.pstatus IS NOT old.pstatus OR new.counta IS NOT old.counta)) OR ((old.counta1>0 AND old.pstatus1='Printed')IS 1 AND old.counta1>=IFNULL(hiprinted,0) AND (new.pstatus1 IS NOT old.pstatus1 OR new.counta1 IS NOT old.counta1))) THEN 0 ELSE hiknown END
  WHERE tnetwork=IFNULL(new.tnetwork,'') AND indexrt=IFNULL(new.indexrt,'') AND lstatus=IFNULL(new.lstatus,'');
END;

-- A row that moves to another network, batch or load state ("Older").
CREATE TRIGGER LoadedPin_tally_move AFTER UPDATE OF tnetwork,indexrt,lstatus,counta,counta1,pstatus,pstatus1 ON LoadedPin
WHEN IFNULL(old.tnetwork,'')<>IFNULL(new.tnetwork,'') OR IFNULL(old.indexrt,'')<>IFNULL(new.indexrt,'')
  OR IFNULL(old.lstatus,'')<>IFNULL(new.lstatus,'') BEGIN
  UPDATE VoucherTally SET unused=unused+-(((old.counta>0 AND old.pstatus='Unused')IS 1)+((old.counta1>0 AND old.pstatus1='Unused')IS 1)),
    printed=printed+-(((old.counta>0 AND old.pstatus='Printed')IS 1)+((old.counta1>0 AND old.pstatus1='Printed')IS 1)),
    hiknown=CASE WHEN (((old.counta>0 AND old.pstatus='Printed')IS 1 AND old.counta>=IFNULL(hiprinted,0)) OR ((old.counta1>0 AND old.pstatus1='Printed')IS 1 AND old.counta1>=IFNULL(hiprinted,0))) THEN 0 ELSE hiknown END
  WHERE tnetwork=IFNULL(old.tnetwork,'') AND indexrt=IFNULL(old.indexrt,'') AND lstatus=IFNULL(old.lstatus,'');
  DELETE FROM VoucherTally WHERE tnetwork=IFNULL(old.tnetwork,'') AND indexrt=IFNULL(old.indexrt,'') AND lstatus=IFNULL(old.lstatus,'') AND unused=0 AND printed=0;
  INSERT OR IGNORE INTO VoucherTally (tnetwork,indexrt,lstatus) VALUES (IFNULL(new.tnetwork,''),IFNULL(new.indexrt,''),IFNULL(new.lstatus,''));
  UPDATE VoucherTally SET unused=unused+((new.counta>0 AND new.pstatus='Unused')IS 1)+((new.counta1>0 AND new.pstatus1='Unused')IS 1),
    printed=printed+((new.counta>0 AND new.pstatus='Printed')IS 1)+((new.counta1>0 AND new.pstatus1='Printed')IS 1),
    hiprinted=CASE WHEN printed=0 THEN NULLIF(max(CASE WHEN (new.counta>0 AND new.pstatus='Printed')IS 1 THEN new.counta ELSE 0 END,CASE WHEN (new.counta1>0 AND new.pstatus1='Printed')IS 1 THEN new.counta1 ELSE 0 END), 0) WHEN hiknown=1 AND max(CASE WHEN (new.counta>0 AND new.pstatus='Printed')IS 1 THEN new.counta ELSE 0 END,CASE WHEN (new.counta1>0 AND new.pstatus1='Printed')IS 1 THEN new.counta1 ELSE 0 END)>IFNULL(hiprinted,0) THEN max(CASE WHEN (new.counta>0 AND new.pstatus='Printed')IS 1 THEN new.counta ELSE 0 END,CASE WHEN (new.counta1>0 AND new.pstatus1='Printed')IS 1 THEN new.counta1 ELSE 0 END) ELSE hiprinted END,
    hiknown=CASE WHEN printed=0 THEN 1 ELSE hiknown END
  WHERE tnetwork=IFNULL(new.tnetwork,'') AND indexrt=IFNULL(new.indexrt,'') AND lstatus=IFNULL(new.lstatus,'');
END;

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

PRAGMA user_version = 5;
