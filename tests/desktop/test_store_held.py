"""orlith started while orlithctl holds the data waits for it, then says in a message who
holds it and how to stop that, and ends once the message is answered."""

import select
import subprocess
import unittest

from orlith_desktop import WAIT_SECONDS, DesktopTestCase


class StoreHeldTest(DesktopTestCase):
    def start_watch(self):
        """orlithctl watch, once it holds the data: it says so in its first line."""
        watch = self.session._spawn([self.session.orlithctl_path, "watch"],
                                    stderr=subprocess.PIPE)
        ready, _, _ = select.select([watch.stderr], [], [], WAIT_SECONDS)
        self.assertTrue(ready, "orlithctl watch said nothing")
        self.assertTrue(watch.stderr.readline().startswith(b"orlithctl: watching"))
        return watch

    def test_the_message_names_the_watch_that_holds_the_data(self):
        watch = self.start_watch()
        self.session.orlith = self.session._spawn([self.session.orlith_path])
        # It waits a few seconds for the data before it says anything.
        dialog = self.session.find("dialog", name="Orlith Is Running", seconds=30)
        self.assertIsNotNone(dialog, "no message came")
        holder = "orlithctl watch (process %d) holds your data" % watch.pid
        self.assertIsNotNone(self.session.find(name_contains=holder, root=dialog),
                             "the message does not name " + holder)
        self.assertIsNotNone(self.session.find(name_contains="kill %d" % watch.pid,
                                               root=dialog))
        self.session.keys("Return")
        self.assertEqual(self.session.orlith.wait(WAIT_SECONDS), 1)


if __name__ == "__main__":
    unittest.main()
