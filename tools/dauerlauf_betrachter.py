#!/usr/bin/env python3
"""Another program beside Brevolux, as a viewer is: reads the database every 50 ms, now and then
holds a read transaction for half a second, writes a row into a table of its own once per
connection, and connects anew about once a second. Runs until it is ended (SIGTERM); a failure
other than a busy database ends it with exit code 1."""
import os
import random
import signal
import sqlite3
import sys
import time

pfad = sys.argv[1]
signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
eltern = os.getppid()
while os.getppid() == eltern:  # ends with the run that started it
    try:
        verbindung = sqlite3.connect(pfad, timeout=5, isolation_level=None)
        # A write the program's changes meet: they wait for it instead of failing.
        verbindung.execute("CREATE TABLE IF NOT EXISTS Betrachternotiz (Zeit REAL)")
        verbindung.execute("INSERT INTO Betrachternotiz VALUES (?)", (time.time(),))
        ende = time.monotonic() + random.uniform(0.7, 1.3)
        while time.monotonic() < ende:
            if random.random() < 0.1:
                verbindung.execute("BEGIN")
                verbindung.execute("SELECT count(*) FROM Taubenflugdaten").fetchall()
                time.sleep(0.5)
                verbindung.execute("SELECT count(*) FROM Züchter").fetchall()
                verbindung.execute("COMMIT")
            else:
                verbindung.execute("SELECT count(*) FROM Taubenflugdaten").fetchall()
            time.sleep(0.05)
        verbindung.close()
    except sqlite3.OperationalError as fehler:
        # A busy database is what a viewer meets beside a writer.
        if "locked" not in str(fehler) and "busy" not in str(fehler):
            print(f"Betrachter: {fehler}", file=sys.stderr)
            sys.exit(1)
        try:
            verbindung.close()
        except Exception:
            pass
