-- The voucher indexes, tally and register of a database that an earlier
-- version of the program made (user_version 0), as it made them.
CREATE INDEX ix_loadedpin_stock0 ON LoadedPin (tnetwork, pstatus, lstatus, counta);
CREATE INDEX ix_loadedpin_stock1 ON LoadedPin (tnetwork, pstatus, lstatus, counta1);
CREATE INDEX ix_loadedpin_batch ON LoadedPin (indexrt, pstatus);
CREATE INDEX ix_loadedpin_net_batch ON LoadedPin (tnetwork, indexrt);
CREATE INDEX ix_loadedpin_print ON LoadedPin (tnetwork, pstatus, counta);
CREATE INDEX ix_suppl_print ON LoadedPin_Suppl (tnetwork, pstatus, counta);
CREATE INDEX ix_suppl_batch ON LoadedPin_Suppl (indexrt, tnetwork);
CREATE INDEX ix_suppl2_print ON LoadedPin_Suppl_2 (tnetwork, pstatus, counta);
CREATE INDEX ix_suppl2_batch ON LoadedPin_Suppl_2 (indexrt, tnetwork);
PRAGMA user_version = 0;
