"""F1 on a desktop without a browser shows the help in the program's own window."""

import unittest

from orlith_desktop import DesktopTestCase


class HelpWindowTest(DesktopTestCase):
    def test_f1_without_a_browser_opens_the_help_window(self):
        # The desktop's opener then has nothing to try: no browser is named or found.
        self.session.env["BROWSER"] = "/bin/false"
        self.add_connections("Alpha")
        self.session.start_orlith()
        self.session.keys("F1")
        window = self.session.find("frame", name="Orlith Help", seconds=20)
        self.assertIsNotNone(window, "no help window after F1")
        page = self.session.find(name="Help page", root=window)
        self.assertIsNotNone(page)


if __name__ == "__main__":
    unittest.main()
