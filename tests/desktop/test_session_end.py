"""A logout ends orlith as an orderly exit does, and a first start joins nothing to the login."""

import os
import signal
import unittest

from orlith_desktop import DesktopTestCase, wait_until


class SessionEndTest(DesktopTestCase):
    def monitoring_word(self):
        """What the Monitoring switch of the left panel says: ON while it is checked."""
        switch = self.session.find("check box", name="Monitoring")
        return "ON" if "checked" in self.session.states(switch) else "OFF"

    def test_sigterm_keeps_monitoring_on_and_no_autostart_entry_is_written(self):
        self.add_connections("Alpha")
        self.session.start_orlith()
        entry = os.path.join(self.session.env["XDG_CONFIG_HOME"], "autostart", "orlith.desktop")
        self.assertFalse(os.path.exists(entry), "a first start wrote " + entry)

        self.assertTrue(wait_until(lambda: self.monitoring_word() == "OFF"))
        self.session.keys("ctrl+m")
        self.assertTrue(wait_until(lambda: self.monitoring_word() == "ON"),
                        "Ctrl+M did not turn monitoring on")

        self.session.orlith.send_signal(signal.SIGTERM)
        self.assertEqual(self.session.orlith.wait(20), 0)
        prefs = self.session.orlithctl("prefs")
        self.assertIn("ScanEnabled=1\n", prefs.stdout)

        self.session.start_orlith()
        self.assertTrue(wait_until(lambda: self.monitoring_word() == "ON"))
        self.assertFalse(os.path.exists(entry))


if __name__ == "__main__":
    unittest.main()
