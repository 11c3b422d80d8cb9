-- The voucher indexes, tally and register of a database that an earlier
-- version of the program made (user_version 5), as it made them.

CREATE INDEX IF NOT EXISTS ix_loadedpin_rows ON LoadedPin (tnetwork, indexrt, counta);
CREATE INDEX IF NOT EXISTS ix_suppl_rows ON LoadedPin_Suppl (tnetwork, indexrt, counta);
CREATE INDEX IF NOT EXISTS ix_suppl2_rows ON LoadedPin_Suppl_2 (tnetwork, indexrt, counta);
CREATE INDEX IF NOT EXISTS ix_loadedpin_batch ON LoadedPin (indexrt);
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

CREATE TABLE IF NOT EXISTS PinRegister (
    tnetwork TEXT COLLATE NOCASE NOT NULL,
    pinkey BLOB NOT NULL,
    PRIMARY KEY (tnetwork, pinkey)
) WITHOUT ROWID;

CREATE TABLE IF NOT EXISTS PinReleased (
    tnetwork TEXT COLLATE NOCASE NOT NULL,
    pinkey BLOB NOT NULL,
    PRIMARY KEY (tnetwork, pinkey)
) WITHOUT ROWID;

PRAGMA user_version = 5;
