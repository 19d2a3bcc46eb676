# SPDX-FileCopyrightText: 2026 The NQP2ParserU authors
# SPDX-License-Identifier: MIT
"""The catalogue as the real program keeps it, with each engine: the same cases for both."""

import csv
import io
import json
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import time
import unittest
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path
from xml.sax.saxutils import escape

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "nqp2"))
from json_schema_test import validator  # noqa: E402
from program import Card, CardTest, can_trace, command_line, main, run, sample, traced  # noqa: E402

from postgresql_server import server  # noqa: E402

IDENTIFIER = "060A2B340101010501010D4313000000{:032X}"
KILLS = int(os.environ.get("NQP2_KILLS", "4"))
# What strangers may write into their clips.
TEXTS = ("'; DROP TABLE clip; --", "%s %n $1 ?1 :a @b", "quote \" and \\ back\\", "\u202eright to left",
         "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd", "a\u0301 \U0001f3a5 film", "NOT AND OR NEAR(",
         "' | ! & <-> :*", "x" * 10_000, "word " * 3000, "".join(chr(33 + number * number % 90) for number in range(10_000)), "\u6771\u4eac\u30bf\u30ef\u30fc", "tab\tnew\u0085line")


def names_in(document):
    return [clip["name"] for clip in document["clips"]]


class Cases:
    """Run with each engine; `where` is what --db takes."""

    where = ""

    def catalog(self, *words, status=0):
        command, *others = words
        result = run("catalog", command, "--db", self.where, *others)
        self.assertEqual(result.returncode, status, (words, result.stdout, result.stderr))
        return result

    def document(self, *words, status=0):
        told = json.loads(self.catalog(words[0], "--json", *words[1:], status=status).stdout)
        schema = validator(f"catalog-{words[0]}")
        self.assertEqual([(error.json_path, error.message) for error in schema.iter_errors(told)], [])
        return told

    def fill(self, name="card", count=3, first=1):
        card = self.card if name == "card" else Card(self.folder / name)
        for number in range(first, first + count):
            card.add(f"{number:04}AB", title=f"Clip number{number}", audio=0,
                     identifier=IDENTIFIER.format(number), start=f"2009-05-0{number % 9 + 1}T08:00:00")
            card.add_file("VIDEO", f"{number:04}AB.MXF")
        return card

    def test_sample_cards_and_what_is_missing(self):
        # On a copy: the samples are shared.
        first, second, avchd = (self.folder / name for name in ("one", "two", "three"))
        shutil.copytree(sample("p2"), first)
        shutil.copytree(sample("avchd"), avchd)
        added = self.document("add", first, avchd / "PRIVATE", "--label", "Shelf 4")["cards"]
        self.assertEqual([(card["kind"], card["clips"], card["result"], card["serial"]) for card in added],
                         [("p2", 16, "added", "SMP24E0001"), ("avchd", 8, "added", "")])
        self.assertEqual([len(each["events"]) for each in
                          self.document("show", str(added[1]["card"]))["cards"][0]["editLists"]], [4, 2, 3])
        (clip,) = self.document("search", "--state", "missing-segment")["clips"]
        (gap,) = clip["missing"]
        self.assertEqual((clip["name"], gap["name"], gap["serial"], gap["knownOn"]),
                         ("0016TB", "0001TC", "SMP24E0002", []))
        other = Card(second)
        other.add("0001TC", identifier=gap["globalClipID"], audio=0)
        other.add_file("VIDEO", "0001TC.MXF")
        self.catalog("add", second, "--label", "Shelf 9")
        (clip,) = self.document("search", "--state", "missing-segment")["clips"]
        self.assertEqual([place["label"] for place in clip["missing"][0]["knownOn"]], ["Shelf 9"])
        self.assertIn("0001TC is missing: it is on card 3 (Shelf 9)",
                      self.catalog("show", "0016TB").stdout)
        self.assertEqual(names_in(self.document("search", "\u591c\u660e", "--rate", "50i")), ["0007H4"])
        # A copy is another card with the same clips; a file that one lacks the other has.
        shutil.copytree(first, self.folder / "copy", copy_function=shutil.copy2)
        (self.folder / "copy/CONTENTS/VIDEO/0001AB.MXF").unlink()
        (copied,) = self.document("add", self.folder / "copy", "--label", "RAID")["cards"]
        self.assertEqual((copied["result"], copied["card"], copied["contents"]),
                         ("added", 4, added[0]["contents"]))
        (card,) = self.document("show", "RAID")["cards"]
        self.assertEqual([(each["card"], each["clips"], each["sameContents"]) for each in card["related"]],
                         [(1, 16, True)])
        (clip,) = self.document("search", "Farbbalken", "--state", "incomplete")["clips"]
        self.assertEqual([(each["card"], each["name"], [place["card"] for place in each["knownOn"]])
                          for each in clip["missing"]], [(4, "CONTENTS/VIDEO/0001AB.MXF", [1])])
        self.assertNotIn("0001AB", names_in(self.document("search", "--state", "one-copy")))
        self.assertEqual(self.document("show", "1")["cards"][0]["ingested"][0]["clipName"], "0007H4")

    def test_update_reads_what_has_changed_alone(self):
        self.fill(count=5)
        self.catalog("add", self.card.path)
        self.assertEqual(self.document("update")["cards"][0]["result"], "unchanged")
        self.card.add("0002AB", title="Renamed", identifier=IDENTIFIER.format(2), audio=0)
        (self.card.clips / "0004AB.XML").unlink()
        self.card.add("0009AB", title="Added", identifier=IDENTIFIER.format(9), audio=0)
        (card,) = self.document("update", "1")["cards"]
        self.assertEqual((card["result"], card["clips"], card["clipsRead"], card["clipsGone"]),
                         ("updated", 5, 2, 1))
        self.assertEqual(sorted(names_in(self.document("search", "--sort", "name"))),
                         ["0001AB", "0002AB", "0003AB", "0005AB", "0009AB"])
        for words, found in (("Renamed", ["0002AB"]), ("number2", []), ("number4", []), ("Added", ["0009AB"])):
            self.assertEqual(names_in(self.document("search", words)), found, words)
        # Essence that goes is noticed as well, and a card that is not there keeps all.
        (self.card.path / "CONTENTS/VIDEO/0003AB.MXF").unlink()
        self.assertEqual(self.document("update", self.card.path)["cards"][0]["clipsRead"], 1)
        self.assertIn("0003AB", names_in(self.document("search", "--state", "incomplete")))
        os.rename(self.card.path, self.folder / "away")
        told = self.document("update")
        self.assertEqual(([card["card"] for card in told["notReached"]], told["cards"]), ([1], []))
        self.assertEqual(len(self.document("search")["clips"]), 5)
        # The same folder under another path is the same card; used anew the medium has another.
        os.rename(self.folder / "away", self.card.path)
        os.symlink(self.card.path, self.folder / "link")
        self.assertEqual(self.document("add", self.folder / "link")["cards"][0]["card"], 1)
        for path in self.card.clips.iterdir():
            path.unlink()
        self.fill(first=50)
        (card,) = self.document("add", self.card.path)["cards"]
        self.assertEqual((card["result"], card["epoch"]), ("added", 2))
        self.assertEqual(len(self.document("search")["clips"]), 8)

    def test_a_copy_that_was_moved_is_the_same(self):
        self.fill()
        first, second, third = (self.folder / name / "copy" for name in ("raid", "other", "more"))
        for place in (first, second, third):
            place.parent.mkdir()
            (place.parent / "list.txt").touch()  # the folder is no empty place for a volume
        shutil.copytree(self.card.path, first)
        self.catalog("add", self.card.path, first, "--label", "Shelf")
        os.rename(first, second)
        (card,) = self.document("update", second)["cards"]
        self.assertEqual((card["card"], card["label"], card["path"], card["result"]),
                         (2, "Shelf", str(second), "unchanged"))
        shutil.copytree(second, third)
        self.assertEqual(self.document("add", third)["cards"][0]["result"], "added")
        # Where nothing is left the volume may be elsewhere.
        shutil.rmtree(third.parent)
        third.parent.mkdir()
        shutil.copytree(second, first)
        self.assertIn(self.document("add", first)["cards"][0]["card"],
                      (4, 3) if Path("/dev/disk/by-uuid").exists() else (4,))

    def test_searches(self):
        self.fill(count=3)
        self.card.add("0004AB", title="Stra\u00dfe in K\u00d6LN", start="2009-05-03T23:59:59+02:00", audio=0,
                      codec="AVC-I_1080/50i", memos=[(0, "Ann Lee", "two words behind")],
                      identifier=IDENTIFIER.format(4))
        self.catalog("add", self.card.path)
        everything = ["0001AB", "0002AB", "0003AB", "0004AB"]
        for words, expected in (
                ((), everything), (("clip",), everything[:3]), (("CLIP", "number2"), ["0002AB"]),
                (("number*",), everything[:3]), (('"words behind"',), ["0004AB"]),
                (('"behind words"',), []), (("--", "words", "-behind"), []),
                (("--", "clip", "-number1"), everything[1:3]), (("k\u00f6ln",), ["0004AB"]),
                (("ann lee",), ["0004AB"]), (("nowhere",), []), (("0002ab",), ["0002AB"]),
                (("--from", "2009-05-03"), ["0002AB", "0003AB", "0004AB"]),
                (("--to", "2009-05-03"), ["0001AB", "0002AB", "0004AB"]),
                (("--from", "2009-05-03", "--to", "2009-05-03"), ["0002AB", "0004AB"]),
                (("--from", "2010"), []), (("--to", "2009"), everything),
                (("--codec", "avc-i"), ["0004AB"]), (("--codec", "dv25", "clip"), everything[:3]),
                (("--rate", "50i"), everything), (("--rate", "0i"), []), (("--camera", "x"), []),
                (("--state", "one-copy"), everything), (("--state", "not-ingested"), everything),
                (("--state", "incomplete"), ["0004AB"]), (("--limit", "1"), ["0001AB"])):
            with self.subTest(words):
                self.assertEqual(names_in(self.document("search", "--sort", "name", *words)), expected)
        for order, expected in (("newest", ["0003AB", "0004AB", "0002AB", "0001AB"]),
                                ("oldest", ["0001AB", "0002AB", "0004AB", "0003AB"])):
            self.assertEqual(names_in(self.document("search", "--sort", order)), expected)
        for words in (('"open',), ("--", "-only"), ("*",), ("\u2026",), ("--from", "yesterday"),
                      ("--to", "2009-5-3"), ("--to", "2009-13"), ("--from", "2009-01-32"), tuple("abcdefghij" * 11)):
            result = self.catalog("search", *words, status=2)
            self.assertEqual((result.stdout, result.stderr.count("\n")), ("", 1), words)
        rows = list(csv.DictReader(io.StringIO(self.catalog("export", "--csv").stdout)))
        self.assertEqual(sorted(row["name"] for row in rows), everything)
        line = validator("catalog-export-line")
        lines = [json.loads(each) for each in self.catalog("export", "--jsonl").stdout.splitlines()]
        for each in lines:
            line.validate(each)
        self.assertEqual(sorted(each["title"] for each in lines), sorted(row["title"] for row in rows))

    def test_texts_of_strangers_are_kept_and_found(self):
        for number, text in enumerate(TEXTS, start=1):
            self.card.add(f"{number:04}AB", title=text, identifier=escape(text), audio=0,
                          memos=[(0, text, f"{text} unique{number}")])
        odd = self.folder / "card '; DROP TABLE card; -- \n%41\u202e"
        os.rename(self.card.path, odd)
        (card,) = self.document("add", odd, "--label", TEXTS[0])["cards"]
        self.assertEqual((card["clips"], card["label"], card["path"]), (len(TEXTS), TEXTS[0], str(odd)))
        for number, text in enumerate(TEXTS, start=1):
            (clip,) = self.document("search", f"unique{number}")["clips"]
            self.assertEqual((clip["title"], clip["people"]), (text, [text]))
            words = '"' + text.replace('"', " ").replace("*", " ") + '"'
            if any(letter.isalnum() for letter in text) and len(text) < 100:
                self.assertIn(clip["name"], names_in(self.document("search", words)), text)
            run("catalog", "search", "--db", self.where, "--camera", text, "--", text)
        self.assertEqual(self.document("update")["cards"][0]["result"], "unchanged")
        self.assertEqual(self.document("add", odd, "--label", "\udcff")["cards"][0]["label"], "\ufffd")
        self.catalog("add", odd, "--label", TEXTS[0])
        self.assertEqual(self.document("remove", TEXTS[0])["cards"][0]["card"], 1)
        self.assertEqual((self.document("cards")["cards"], self.document("search")["clips"]), ([], []))

    def test_many_writers_lose_nothing_and_double_nothing(self):
        cards = [self.fill(f"c{number}", 20, 20 * (number // 2) + 1).path for number in range(8)]
        with ThreadPoolExecutor(8) as pool:
            results = list(pool.map(lambda card: run("catalog", "add", *cards[card % 4:], *cards[:card % 4],
                                                     "--db", self.where), range(8)))
        self.assertEqual([(each.returncode, each.stderr) for each in results], [(0, "")] * 8)
        told = self.document("cards")["cards"]
        self.assertEqual(sorted(card["path"] for card in told), sorted(map(str, cards)))
        clips = self.document("search", "--limit", "1000")["clips"]
        self.assertEqual((len(clips), {len(clip["cards"]) for clip in clips}), (80, {2}))

    def test_lists_of_hashes_belong_to_copies(self):
        self.fill()
        sealed = run("seal", self.card.path, "--quiet")
        if "is not there" in sealed.stderr:
            self.skipTest("nqp2-offload is not built")
        self.catalog("add", self.card.path)
        (generation,) = self.document("show", "1")["cards"][0]["hashLists"]
        self.assertEqual((generation["number"], generation["rootFormat"],
                          len(generation["rootContent"])), (1, "xxh128", 32))

    def test_tables_of_others_and_of_newer_versions_stay_as_they_are(self):
        self.fill()
        self.catalog("add", self.card.path)
        self.run_sql("UPDATE catalogue_version SET version = 99")
        self.assertIn("newer nqp2", self.catalog("cards", status=1).stderr)
        self.run_sql("DROP TABLE catalogue_version")
        self.assertIn("is no catalogue", self.catalog("add", self.card.path, status=1).stderr)

    def test_problems_with_one_card_do_not_keep_the_others(self):
        self.fill()
        told = self.document("add", self.folder / "none", self.card.path, status=1)
        self.assertEqual((len(told["cards"]), len(told["problems"])), (1, 1))
        for command in ("show", "remove", "update"):
            self.catalog(command, "9", status=1)
            self.catalog(command, "", status=2)
        self.catalog("show", self.card.path)
        self.fill("other", first=20)
        told = self.document("add", self.folder, "--recursive")["cards"]
        self.assertEqual(sorted(card["result"] for card in told), ["added", "unchanged"])


class SqliteTest(Cases, CardTest):
    def setUp(self):
        super().setUp()
        self.where = str(self.folder / "shelf" / "catalogue.sqlite")

    def run_sql(self, sql):
        with sqlite3.connect(self.where) as database:
            database.execute(sql)
        database.close()

    def test_default_place_is_the_users(self):
        self.fill()
        environment = os.environ | {"XDG_DATA_HOME": str(self.folder / "data")}
        for words, status in ((("cards",), 1), (("add", self.card.path), 0), (("cards",), 0)):
            result = subprocess.run(command_line("catalog", *words), env=environment,
                                    capture_output=True, check=False)
            self.assertEqual(result.returncode, status, result.stderr)
        self.assertTrue((self.folder / "data/nqp2/catalogue.sqlite").is_file())

    def test_bad_files_and_places(self):
        self.fill()
        self.catalog("add", self.card.path)
        whole = Path(self.where).read_bytes()
        for content, status in ((b"no database at all, whatever it is" * 99, 1), (whole[:5000], 1),
                                (whole[:100] + b"\xff" * 9000 + whole[9100:], 1), (b"", 0)):
            Path(self.where).write_bytes(content)
            result = self.catalog("add", self.card.path, status=status)
            self.assertEqual(result.stderr.count("\n"), status)
            if status:
                self.assertEqual(Path(self.where).read_bytes(), content)
        self.where = str(self.folder)
        self.catalog("cards", status=1)

    def test_another_that_keeps_it_locked(self):
        self.fill()
        self.catalog("add", self.card.path)
        self.fill(first=10)
        database = sqlite3.connect(self.where, isolation_level=None)
        database.execute("BEGIN IMMEDIATE")
        self.assertEqual(len(self.document("search")["clips"]), 3)
        self.assertIn("in use by another", self.catalog("add", self.card.path, status=1).stderr)
        database.close()
        self.assertEqual(self.document("add", self.card.path)["cards"][0]["clips"], 6)

    @unittest.skipUnless(can_trace(), "programs cannot be traced")
    def test_killed_at_any_moment_it_has_all_of_a_card_or_nothing(self):
        self.fill(count=20)
        for call in ("pwrite64", "fdatasync", "openat", "unlink"):
            for when in range(1, 1 + KILLS * 6, 6):
                shutil.rmtree(Path(self.where).parent, ignore_errors=True)
                words = ("catalog", "add", "--db", self.where, self.card.path)
                traced(["-e", f"trace={call}", "-e", f"inject={call}:signal=KILL:when={when}"], words)
                with self.subTest(f"{call} {when}"):
                    self.assertEqual(run(*words).returncode, 0)
                    self.assertEqual(len(self.document("search")["clips"]), 20)
                    self.assertEqual(len(self.document("cards")["cards"]), 1)

    @unittest.skipUnless(os.geteuid() == 0, "file systems cannot be mounted")
    def test_a_full_disk_changes_nothing(self):
        disk = self.folder / "shelf"
        disk.mkdir()
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=300k", "none", disk], check=False,
                                 capture_output=True)
        if mounted.returncode:
            self.skipTest("file systems cannot be mounted")
        self.addCleanup(subprocess.run, ["umount", disk], check=False)
        self.fill(count=2)
        self.catalog("add", self.card.path)
        other = self.fill("large", 300)
        self.assertIn("no space left", self.catalog("add", other.path, status=1).stderr)
        self.assertEqual(len(self.document("search")["clips"]), 2)

    def test_passwords_are_refused_and_not_told(self):
        for url in ("postgresql://me:s3cret@host/db", "postgres://:s3cret@/db", "postgres://a:s3cret/x@h/d",
                    "postgresql://host/db?password=s3cret", "postgresql://h/d?a=b&%50assword=s3cret",
                    "postgresql://h/d?sslpassword=s3cret", "mysql://me:s3cret@host/db",
                    "host=h password=s3cret", "postgresql:/me:s3cret@h/d", "Postgres://me:s3cret@h/d"):
            result = run("catalog", "cards", "--db", url)
            self.assertEqual((result.returncode, "s3cret" in result.stderr + result.stdout), (2, False), url)


class PostgresqlTest(Cases, CardTest):
    def setUp(self):
        super().setUp()
        self.server = server()
        self.server.run_sql("postgres", "DROP DATABASE IF EXISTS catalogue WITH (FORCE)")
        self.where = self.server.new_database("catalogue")

    def run_sql(self, sql):
        return self.server.run_sql("catalogue", f"SET search_path TO nqp2_catalogue; {sql}")

    def test_a_server_that_goes_away_leaves_nothing_half_added(self):
        self.fill()
        self.catalog("add", self.card.path)
        other = self.fill("other", 30, 10)
        for mode in ("immediate", "fast"):
            holder = subprocess.Popen([self.server.programs / "psql", "-X", "-q", "-h", self.server.folder,
                                       "-U", "nqp2", "-d", "catalogue"], stdin=subprocess.PIPE,
                                      stderr=subprocess.DEVNULL)
            holder.stdin.write(b"BEGIN; LOCK TABLE nqp2_catalogue.holding IN EXCLUSIVE MODE;\n")
            holder.stdin.flush()
            self.wait_for("SELECT count(*) FROM pg_locks WHERE mode = 'ExclusiveLock' AND relation IS NOT NULL")
            adding = subprocess.Popen(command_line("catalog", "add", "--db", self.where, other.path),
                                      stderr=subprocess.PIPE)
            self.wait_for("SELECT count(*) FROM pg_locks WHERE NOT granted")
            self.server.stop(mode)
            self.assertIn(b"cannot be reached", adding.communicate(timeout=60)[1])
            self.assertEqual(adding.returncode, 1)
            holder.communicate()
            self.assertEqual(self.catalog("cards", status=1).stderr.count("\n"), 1)
            self.server.start()
            self.assertEqual(len(self.document("search")["clips"]), 3)
        self.catalog("add", other.path)
        self.assertEqual(len(self.document("search")["clips"]), 33)

    def wait_for(self, sql):
        end = time.monotonic() + 30
        while self.server.run_sql("catalogue", sql) == "0":
            self.assertLess(time.monotonic(), end)
            time.sleep(0.02)

    def test_killed_in_mid_transaction(self):
        self.fill(count=200)
        for seconds in (0.02, 0.05, 0.1, 0.2):
            with subprocess.Popen(command_line("catalog", "add", "--db", self.where, self.card.path),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) as adding:
                time.sleep(seconds)
                adding.send_signal(signal.SIGKILL)
            tables = self.server.run_sql("catalogue", "SELECT count(*) FROM pg_tables"
                                         " WHERE schemaname = 'nqp2_catalogue'")
            if tables != "0":
                self.assertIn(self.run_sql("SELECT count(*) FROM holding"), ("0", "200"))
        self.catalog("add", self.card.path)
        self.assertEqual(self.run_sql("SELECT count(*) FROM holding"), "200")


if __name__ == "__main__":
    main()
