-- The voucher indexes, tally and register of a database that an earlier
-- version of the program made (user_version 3), as it made them.

CREATE INDEX IF NOT EXISTS ix_loadedpin_rows ON LoadedPin (tnetwork, indexrt, counta);
CREATE INDEX IF NOT EXISTS ix_suppl_rows ON LoadedPin_Suppl (tnetwork, indexrt, counta);
CREATE INDEX IF NOT EXISTS ix_suppl2_rows ON LoadedPin_Suppl_2 (tnetwork, indexrt, counta);
CREATE INDEX IF NOT EXISTS ix_loadedpin_batch ON LoadedPin (indexrt);
CREATE TABLE VoucherTally (
    tnetwork TEXT COLLATE NOCASE NOT NULL,
    indexrt TEXT COLLATE NOCASE NOT NULL,
    lstatus TEXT COLLATE NOCASE NOT NULL,
    unused INTEGER NOT NULL DEFAULT 0,
    printed INTEGER NOT NULL DEFAULT 0,
    hiprinted INTEGER,
    hiknown INTEGER NOT NULL DEFAULT 1,
    PRIMARY KEY (tnetwork, indexrt, lstatus)
) WITHOUT ROWID;

CREATE TRIGGER LoadedPin_tally_insert AFTER INSERT ON LoadedPin
BEGIN
    INSERT OR IGNORE INTO VoucherTally (tnetwork, indexrt, lstatus) VALUES (IFNULL(new.tnetwork, ''), IFNULL(new.indexrt, ''), IFNULL(new.lstatus, ''));
    UPDATE VoucherTally SET
        unused = unused + ((IFNULL(new.counta, 0) > 0 AND IFNULL(new.pstatus, '') = 'Unused' COLLATE NOCASE) + (IFNULL(new.counta1, 0) > 0 AND IFNULL(new.pstatus1, '') = 'Unused' COLLATE NOCASE)),
        printed = printed + ((IFNULL(new.counta, 0) > 0 AND IFNULL(new.pstatus, '') = 'Printed' COLLATE NOCASE) + (IFNULL(new.counta1, 0) > 0 AND IFNULL(new.pstatus1, '') = 'Printed' COLLATE NOCASE)),
        hiknown = CASE WHEN printed + ((IFNULL(new.counta, 0) > 0 AND IFNULL(new.pstatus, '') = 'Printed' COLLATE NOCASE) + (IFNULL(new.counta1, 0) > 0 AND IFNULL(new.pstatus1, '') = 'Printed' COLLATE NOCASE)) = 0 THEN 1 WHEN hiknown = 1 AND 0 THEN 0 ELSE hiknown END,
        hiprinted = CASE WHEN printed + ((IFNULL(new.counta, 0) > 0 AND IFNULL(new.pstatus, '') = 'Printed' COLLATE NOCASE) + (IFNULL(new.counta1, 0) > 0 AND IFNULL(new.pstatus1, '') = 'Printed' COLLATE NOCASE)) = 0 THEN NULL
            WHEN hiknown = 1 AND NOT 0 AND max(CASE WHEN (IFNULL(new.counta, 0) > 0 AND IFNULL(new.pstatus, '') = 'Printed' COLLATE NOCASE) THEN new.counta ELSE 0 END, CASE WHEN (IFNULL(new.counta1, 0) > 0 AND IFNULL(new.pstatus1, '') = 'Printed' COLLATE NOCASE) THEN new.counta1 ELSE 0 END) > IFNULL(hiprinted, 0) THEN max(CASE WHEN (IFNULL(new.counta, 0) > 0 AND IFNULL(new.pstatus, '') = 'Printed' COLLATE NOCASE) THEN new.counta ELSE 0 END, CASE WHEN (IFNULL(new.counta1, 0) > 0 AND IFNULL(new.pstatus1, '') = 'Printed' COLLATE NOCASE) THEN new.counta1 ELSE 0 END)
            ELSE hiprinted END
    WHERE tnetwork = IFNULL(new.tnetwork, '') AND indexrt = IFNULL(new.indexrt, '') AND lstatus = IFNULL(new.lstatus, '');
END;

CREATE TRIGGER LoadedPin_tally_delete AFTER DELETE ON LoadedPin
BEGIN
    UPDATE VoucherTally SET
        unused = unused + -((IFNULL(old.counta, 0) > 0 AND IFNULL(old.pstatus, '') = 'Unused' COLLATE NOCASE) + (IFNULL(old.counta1, 0) > 0 AND IFNULL(old.pstatus1, '') = 'Unused' COLLATE NOCASE)),
        printed = printed + -((IFNULL(old.counta, 0) > 0 AND IFNULL(old.pstatus, '') = 'Printed' COLLATE NOCASE) + (IFNULL(old.counta1, 0) > 0 AND IFNULL(old.pstatus1, '') = 'Printed' COLLATE NOCASE)),
        hiknown = CASE WHEN printed + -((IFNULL(old.counta, 0) > 0 AND IFNULL(old.pstatus, '') = 'Printed' COLLATE NOCASE) + (IFNULL(old.counta1, 0) > 0 AND IFNULL(old.pstatus1, '') = 'Printed' COLLATE NOCASE)) = 0 THEN 1 WHEN hiknown = 1 AND (((IFNULL(old.counta, 0) > 0 AND IFNULL(old.pstatus, '') = 'Printed' COLLATE NOCASE) AND old.counta >= IFNULL(hiprinted, 0) AND NOT 0) OR ((IFNULL(old.counta1, 0) > 0 AND IFNULL(old.pstatus1, '') = 'Printed' COLLATE NOCASE) AND old.counta1 >= IFNULL(hiprinted, 0) AND NOT 0)) THEN 0 ELSE hiknown END,
        hiprinted = CASE WHEN printed + -((IFNULL(old.counta, 0) > 0 AND IFNULL(old.pstatus, '') = 'Printed' COLLATE NOCASE) + (IFNULL(old.counta1, 0) > 0 AND IFNULL(old.pstatus1, '') = 'Printed' COLLATE NOCASE)) = 0 THEN NULL
            WHEN hiknown = 1 AND NOT (((IFNULL(old.counta, 0) > 0 AND IFNULL(old.pstatus, '') = 'Printed' COLLATE NOCASE) AND old.counta >= IFNULL(hiprinted, 0) AND NOT 0) OR ((IFNULL(old.counta1, 0) > 0 AND IFNULL(old.pstatus1, '') = 'Printed' COLLATE NOCASE) AND old.counta1 >= IFNULL(hiprinted, 0) AND NOT 0)) AND 0 > IFNULL(hiprinted, 0) THEN 0
            ELSE hiprinted END
    WHERE tnetwork = IFNULL(old.tnetwork, '') AND indexrt = IFNULL(old.indexrt, '') AND lstatus = IFNULL(old.lstatus, '');
    DELETE FROM VoucherTally WHERE tnetwork = IFNULL(old.tnetwork, '') AND indexrt = IFNULL(old.indexrt, '') AND lstatus = IFNULL(old.lstatus, '') AND unused = 0 AND printed = 0;
END;

CREATE TRIGGER LoadedPin_tally_update AFTER UPDATE OF counta, counta1, pstatus, pstatus1 ON LoadedPin
WHEN IFNULL(old.tnetwork, '') = IFNULL(new.tnetwork, '') AND IFNULL(old.indexrt, '') = IFNULL(new.indexrt, '')
 AND IFNULL(old.lstatus, '') = IFNULL(new.lstatus, '')
 AND (old.counta IS NOT new.counta OR old.counta1 IS NOT new.counta1
      OR old.pstatus IS NOT new.pstatus OR old.pstatus1 IS NOT new.pstatus1)
BEGIN
    UPDATE VoucherTally SET
        unused = unused + ((IFNULL(new.counta, 0) > 0 AND IFNULL(new.pstatus, '') = 'Unused' COLLATE NOCASE) + (IFNULL(new.counta1, 0) > 0 AND IFNULL(new.pstatus1, '') = 'Unused' COLLATE NOCASE)) - ((IFNULL(old.counta, 0) > 0 AND IFNULL(old.pstatus, '') = 'Unused' COLLATE NOCASE) + (IFNULL(old.counta1, 0) > 0 AND IFNULL(old.pstatus1, '') = 'Unused' COLLATE NOCASE)),
        printed = printed + ((IFNULL(new.counta, 0) > 0 AND IFNULL(new.pstatus, '') = 'Printed' COLLATE NOCASE) + (IFNULL(new.counta1, 0) > 0 AND IFNULL(new.pstatus1, '') = 'Printed' COLLATE NOCASE)) - ((IFNULL(old.counta, 0) > 0 AND IFNULL(old.pstatus, '') = 'Printed' COLLATE NOCASE) + (IFNULL(old.counta1, 0) > 0 AND IFNULL(old.pstatus1, '') = 'Printed' COLLATE NOCASE)),
        hiknown = CASE WHEN printed + ((IFNULL(new.counta, 0) > 0 AND IFNULL(new.pstatus, '') = 'Printed' COLLATE NOCASE) + (IFNULL(new.counta1, 0) > 0 AND IFNULL(new.pstatus1, '') = 'Printed' COLLATE NOCASE)) - ((IFNULL(old.counta, 0) > 0 AND IFNULL(old.pstatus, '') = 'Printed' COLLATE NOCASE) + (IFNULL(old.counta1, 0) > 0 AND IFNULL(old.pstatus1, '') = 'Printed' COLLATE NOCASE)) = 0 THEN 1 WHEN hiknown = 1 AND (((IFNULL(old.counta, 0) > 0 AND IFNULL(old.pstatus, '') = 'Printed' COLLATE NOCASE) AND old.counta >= IFNULL(hiprinted, 0) AND NOT (new.counta IS old.counta AND (IFNULL(new.counta, 0) > 0 AND IFNULL(new.pstatus, '') = 'Printed' COLLATE NOCASE))) OR ((IFNULL(old.counta1, 0) > 0 AND IFNULL(old.pstatus1, '') = 'Printed' COLLATE NOCASE) AND old.counta1 >= IFNULL(hiprinted, 0) AND NOT (new.counta1 IS old.counta1 AND (IFNULL(new.counta1, 0) > 0 AND IFNULL(new.pstatus1, '') = 'Printed' COLLATE NOCASE)))) THEN 0 ELSE hiknown END,
        hiprinted = CASE WHEN printed + ((IFNULL(new.counta, 0) > 0 AND IFNULL(new.pstatus, '') = 'Printed' COLLATE NOCASE) + (IFNULL(new.counta1, 0) > 0 AND IFNULL(new.pstatus1, '') = 'Printed' COLLATE NOCASE)) - ((IFNULL(old.counta, 0) > 0 AND IFNULL(old.pstatus, '') = 'Printed' COLLATE NOCASE) + (IFNULL(old.counta1, 0) > 0 AND IFNULL(old.pstatus1, '') = 'Printed' COLLATE NOCASE)) = 0 THEN NULL
            WHEN hiknown = 1 AND NOT (((IFNULL(old.counta, 0) > 0 AND IFNULL(old.pstatus, '') = 'Printed' COLLATE NOCASE) AND old.counta >= IFNULL(hiprinted, 0) AND NOT (new.counta IS old.counta AND (IFNULL(new.counta, 0) > 0 AND IFNULL(new.pstatus, '') = 'Printed' COLLATE NOCASE))) OR ((IFNULL(old.counta1, 0) > 0 AND IFNULL(old.pstatus1, '') = 'Printed' COLLATE NOCASE) AND old.counta1 >= IFNULL(hiprinted, 0) AND NOT (new.counta1 IS old.counta1 AND (IFNULL(new.counta1, 0) > 0 AND IFNULL(new.pstatus1, '') = 'Printed' COLLATE NOCASE)))) AND max(CASE WHEN (IFNULL(new.counta, 0) > 0 AND IFNULL(new.pstatus, '') = 'Printed' COLLATE NOCASE) THEN new.counta ELSE 0 END, CASE WHEN (IFNULL(new.counta1, 0) > 0 AND IFNULL(new.pstatus1, '') = 'Printed' COLLATE NOCASE) THEN new.counta1 ELSE 0 END) > IFNULL(hiprinted, 0) THEN max(CASE WHEN (IFNULL(new.counta, 0) > 0 AND IFNULL(new.pstatus, '') = 'Printed' COLLATE NOCASE) THEN new.counta ELSE 0 END, CASE WHEN (IFNULL(new.counta1, 0) > 0 AND IFNULL(new.pstatus1, '') = 'Printed' COLLATE NOCASE) THEN new.counta1 ELSE 0 END)
            ELSE hiprinted END
    WHERE tnetwork = IFNULL(new.tnetwork, '') AND indexrt = IFNULL(new.indexrt, '') AND lstatus = IFNULL(new.lstatus, '');
END;

CREATE TRIGGER LoadedPin_tally_move AFTER UPDATE OF tnetwork, indexrt, lstatus, counta, counta1, pstatus, pstatus1
ON LoadedPin
WHEN IFNULL(old.tnetwork, '') <> IFNULL(new.tnetwork, '') OR IFNULL(old.indexrt, '') <> IFNULL(new.indexrt, '')
  OR IFNULL(old.lstatus, '') <> IFNULL(new.lstatus, '')
BEGIN
    UPDATE VoucherTally SET
        unused = unused + -((IFNULL(old.counta, 0) > 0 AND IFNULL(old.pstatus, '') = 'Unused' COLLATE NOCASE) + (IFNULL(old.counta1, 0) > 0 AND IFNULL(old.pstatus1, '') = 'Unused' COLLATE NOCASE)),
        printed = printed + -((IFNULL(old.counta, 0) > 0 AND IFNULL(old.pstatus, '') = 'Printed' COLLATE NOCASE) + (IFNULL(old.counta1, 0) > 0 AND IFNULL(old.pstatus1, '') = 'Printed' COLLATE NOCASE)),
        hiknown = CASE WHEN printed + -((IFNULL(old.counta, 0) > 0 AND IFNULL(old.pstatus, '') = 'Printed' COLLATE NOCASE) + (IFNULL(old.counta1, 0) > 0 AND IFNULL(old.pstatus1, '') = 'Printed' COLLATE NOCASE)) = 0 THEN 1 WHEN hiknown = 1 AND (((IFNULL(old.counta, 0) > 0 AND IFNULL(old.pstatus, '') = 'Printed' COLLATE NOCASE) AND old.counta >= IFNULL(hiprinted, 0) AND NOT 0) OR ((IFNULL(old.counta1, 0) > 0 AND IFNULL(old.pstatus1, '') = 'Printed' COLLATE NOCASE) AND old.counta1 >= IFNULL(hiprinted, 0) AND NOT 0)) THEN 0 ELSE hiknown END,
        hiprinted = CASE WHEN printed + -((IFNULL(old.counta, 0) > 0 AND IFNULL(old.pstatus, '') = 'Printed' COLLATE NOCASE) + (IFNULL(old.counta1, 0) > 0 AND IFNULL(old.pstatus1, '') = 'Printed' COLLATE NOCASE)) = 0 THEN NULL
            WHEN hiknown = 1 AND NOT (((IFNULL(old.counta, 0) > 0 AND IFNULL(old.pstatus, '') = 'Printed' COLLATE NOCASE) AND old.counta >= IFNULL(hiprinted, 0) AND NOT 0) OR ((IFNULL(old.counta1, 0) > 0 AND IFNULL(old.pstatus1, '') = 'Printed' COLLATE NOCASE) AND old.counta1 >= IFNULL(hiprinted, 0) AND NOT 0)) AND 0 > IFNULL(hiprinted, 0) THEN 0
            ELSE hiprinted END
    WHERE tnetwork = IFNULL(old.tnetwork, '') AND indexrt = IFNULL(old.indexrt, '') AND lstatus = IFNULL(old.lstatus, '');
    DELETE FROM VoucherTally WHERE tnetwork = IFNULL(old.tnetwork, '') AND indexrt = IFNULL(old.indexrt, '') AND lstatus = IFNULL(old.lstatus, '') AND unused = 0 AND printed = 0;
    INSERT OR IGNORE INTO VoucherTally (tnetwork, indexrt, lstatus) VALUES (IFNULL(new.tnetwork, ''), IFNULL(new.indexrt, ''), IFNULL(new.lstatus, ''));
    UPDATE VoucherTally SET
        unused = unused + ((IFNULL(new.counta, 0) > 0 AND IFNULL(new.pstatus, '') = 'Unused' COLLATE NOCASE) + (IFNULL(new.counta1, 0) > 0 AND IFNULL(new.pstatus1, '') = 'Unused' COLLATE NOCASE)),
        printed = printed + ((IFNULL(new.counta, 0) > 0 AND IFNULL(new.pstatus, '') = 'Printed' COLLATE NOCASE) + (IFNULL(new.counta1, 0) > 0 AND IFNULL(new.pstatus1, '') = 'Printed' COLLATE NOCASE)),
        hiknown = CASE WHEN printed + ((IFNULL(new.counta, 0) > 0 AND IFNULL(new.pstatus, '') = 'Printed' COLLATE NOCASE) + (IFNULL(new.counta1, 0) > 0 AND IFNULL(new.pstatus1, '') = 'Printed' COLLATE NOCASE)) = 0 THEN 1 WHEN hiknown = 1 AND 0 THEN 0 ELSE hiknown END,
        hiprinted = CASE WHEN printed + ((IFNULL(new.counta, 0) > 0 AND IFNULL(new.pstatus, '') = 'Printed' COLLATE NOCASE) + (IFNULL(new.counta1, 0) > 0 AND IFNULL(new.pstatus1, '') = 'Printed' COLLATE NOCASE)) = 0 THEN NULL
            WHEN hiknown = 1 AND NOT 0 AND max(CASE WHEN (IFNULL(new.counta, 0) > 0 AND IFNULL(new.pstatus, '') = 'Printed' COLLATE NOCASE) THEN new.counta ELSE 0 END, CASE WHEN (IFNULL(new.counta1, 0) > 0 AND IFNULL(new.pstatus1, '') = 'Printed' COLLATE NOCASE) THEN new.counta1 ELSE 0 END) > IFNULL(hiprinted, 0) THEN max(CASE WHEN (IFNULL(new.counta, 0) > 0 AND IFNULL(new.pstatus, '') = 'Printed' COLLATE NOCASE) THEN new.counta ELSE 0 END, CASE WHEN (IFNULL(new.counta1, 0) > 0 AND IFNULL(new.pstatus1, '') = 'Printed' COLLATE NOCASE) THEN new.counta1 ELSE 0 END)
            ELSE hiprinted END
    WHERE tnetwork = IFNULL(new.tnetwork, '') AND indexrt = IFNULL(new.indexrt, '') AND lstatus = IFNULL(new.lstatus, '');
END;

CREATE TABLE IF NOT EXISTS PinRegister (
    tnetwork TEXT COLLATE NOCASE NOT NULL,
    pinkey BLOB NOT NULL,
    PRIMARY KEY (tnetwork, pinkey)
) WITHOUT ROWID;

PRAGMA user_version = 3;
